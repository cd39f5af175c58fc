/*
 * Builds a frameless tool window around a rounded Box and closes it when a main window becomes key
 * or the application stops being active. The window has no parent: the controller holds it through
 * a QPointer and deletes it in its destructor. The observers live in a collection the controller
 * owns. showWindow shows, raises and activates the window; dismiss closes it only while it is
 * visible.
 */
#include "TransientWindowController.h"

#include "Box.h"
#include "LayerBacking.h"
#include "NamedColors.h"
#include "Points.h"
#include "Window.h"

#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// Borderless but able to take the keyboard, moved by dragging its background.
class TransientWindow : public QWidget
{
public:
    TransientWindow(QWidget* content, QSizeF size)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    {
        // Outside the box's rounded corners the window stays transparent.
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        resize(ptSize(size.width(), size.height()));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The offset from the window's corner to the press stays fixed while dragging: a press at
        // (500, 300) on a window at (400, 250) keeps (100, 50), so the pointer at (520, 310) moves
        // the window to (420, 260).
        m_dragStart = event->globalPosition().toPoint() - pos();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The window moves only while the left button is held.
        if (event->buttons() & Qt::LeftButton)
            move(event->globalPosition().toPoint() - m_dragStart);
    }

private:
    QPoint m_dragStart;
};

} // namespace

TransientWindowController::TransientWindowController(QSizeF size, QObject* parent)
    : QObject(parent)
    , m_observers(std::make_unique<NotificationObserverCollection>(NotificationCenter::defaultCenter()))
{
    Box::Style style;
    style.fillColor = Colors::secondaryBackgroundColor();
    style.hasContentView = true;
    m_contentBox = makeBox(style);
    m_contentBox->setCornerRadius(3);
    m_window = new TransientWindow(m_contentBox, size);

    // The callback checks self, so a notification arriving after the controller is destroyed does
    // nothing.
    QPointer<TransientWindowController> self(this);
    m_observers->addObservers({ Window::didBecomeKeyNotification }, nullptr, this, [self](const Notification& notification) {
        // Only a main window becoming key dismisses; other windows becoming key leave the panel
        // shown.
        if (self && notification.userInfo.value(Window::isMainWindowKey).toBool())
            self->dismiss();
    });
    // With the controller as context object, the connection ends when the controller is destroyed.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            dismiss();
    });
}

TransientWindowController::~TransientWindowController()
{
    // A window already deleted elsewhere leaves the QPointer null, and deleting null does nothing.
    delete m_window.data();
}

void TransientWindowController::showWindow()
{
    // Once the window has been deleted, showing does nothing.
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void TransientWindowController::dismiss()
{
    if (m_window && m_window->isVisible())
        m_window->close();
}

} // namespace Moxary
