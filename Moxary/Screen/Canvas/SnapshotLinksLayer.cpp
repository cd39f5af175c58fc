/*
 * Places one clickable hotspot button per link over the snapshot and shows them only while Shift
 * alone is held in the active window. setLinks stores the links and the snapshot's document
 * origin, then rebuildButtons deletes the old buttons, attaches to the canvas on first use and
 * makes one button per link that emits linkClicked with its link. layoutButtons maps each link
 * frame from snapshot points through the canvas's document mapping into viewport pixels, and runs
 * again on scroll, zoom and viewport resize. Modifier key events and window deactivation feed
 * applyModifiers, which relayouts and emits linksShownChanged only when the shown state flips.
 */
#include "SnapshotLinksLayer.h"

#include "CanvasScrollView.h"

#include <Moxary/Views/Kit/NamedColors.h>

#include <Quendle/Link.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace Moxary {

namespace {

// A transparent accent-framed hotspot; a little more opaque while pressed.
class LinkButton : public QAbstractButton
{
public:
    explicit LinkButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor accent = Colors::controlAccent().resolve();
        QColor fill = accent;
        fill.setAlphaF(isDown() ? 0.6 : 0.4);
        painter.fillRect(rect(), fill);
        painter.setPen(QPen(accent, 1));
        // Inset by half a pixel so the 1-pixel pen falls inside the widget's rect instead of being
        // clipped at the right and bottom edges.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

SnapshotLinksLayer::SnapshotLinksLayer(QObject* parent)
    : CanvasLayer(parent)
{
}

SnapshotLinksLayer::~SnapshotLinksLayer()
{
    // The buttons are children of the viewport, not of this object, so they are deleted here; a
    // QPointer already cleared by the viewport's destruction yields null, and deleting null does
    // nothing.
    for (const auto& button : m_buttons)
        delete button.data();
}

bool SnapshotLinksLayer::showsLinks(Qt::KeyboardModifiers modifiers, bool isWindowActive)
{
    // Masking to the four modifiers ignores others such as the keypad flag; Shift together with
    // Alt gives a value other than ShiftModifier and hides the links.
    const auto held = modifiers
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return isWindowActive && held == Qt::ShiftModifier;
}

void SnapshotLinksLayer::setLinks(
    std::vector<std::shared_ptr<Quendle::Link>> links, const QPointF& snapshotOrigin)
{
    m_links = std::move(links);
    m_snapshotOrigin = snapshotOrigin;
    rebuildButtons();
}

std::vector<QAbstractButton*> SnapshotLinksLayer::buttons() const
{
    std::vector<QAbstractButton*> buttons;
    for (const auto& button : m_buttons) {
        if (button)
            buttons.push_back(button.data());
    }
    return buttons;
}

void SnapshotLinksLayer::attachToCanvas()
{
    // The equality check keeps repeated rebuilds on the same viewport from installing the filter
    // and the connections again.
    if (!canvas() || m_viewport == canvas()->viewport())
        return;
    m_viewport = canvas()->viewport();
    m_viewport->installEventFilter(this);
    connect(canvas(), &CanvasScrollView::magnificationChanged, this, &SnapshotLinksLayer::layoutButtons);
    connect(canvas()->horizontalScrollBar(), &QScrollBar::valueChanged, this,
        &SnapshotLinksLayer::layoutButtons);
    connect(canvas()->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &SnapshotLinksLayer::layoutButtons);
}

void SnapshotLinksLayer::rebuildButtons()
{
    for (const auto& button : m_buttons)
        delete button.data();
    m_buttons.clear();
    // With no canvas there is no viewport, so the button list stays empty until a later rebuild.
    attachToCanvas();
    if (!m_viewport)
        return;
    for (const auto& link : m_links) {
        auto* button = new LinkButton(m_viewport);
        // The lambda holds its own shared_ptr to the link, so the signal carries that link even
        // after m_links is replaced.
        connect(button, &QAbstractButton::clicked, this, [this, link] { Q_EMIT linkClicked(link); });
        m_buttons.emplace_back(button);
    }
    layoutButtons();
}

void SnapshotLinksLayer::layoutButtons()
{
    if (!canvas())
        return;
    const bool shows = m_areLinksShown && !isHidden();
    // Buttons and links pair by index; bounding by both sizes keeps a mismatch from reading past
    // either list.
    for (std::size_t i = 0; i < m_buttons.size() && i < m_links.size(); ++i) {
        QAbstractButton* button = m_buttons[i];
        if (!button)
            continue;
        const auto& frame = m_links[i]->frame;
        // Example: a link at (10, 20) sized 30×40 on a snapshot at (100, 50) gives the document
        // rect (110, 70, 30, 40), whose two corners are mapped separately into viewport pixels.
        const QRectF documentRect(m_snapshotOrigin + QPointF(frame.origin.x, frame.origin.y),
            QSizeF(frame.size.width, frame.size.height));
        const QRectF viewRect(canvas()->mapFromDocument(documentRect.topLeft()),
            canvas()->mapFromDocument(documentRect.bottomRight()));
        // Frames from the service may be anything: only a finite, non-empty one gets a button.
        const bool usable = std::isfinite(viewRect.width()) && std::isfinite(viewRect.height())
            && std::isfinite(viewRect.x()) && std::isfinite(viewRect.y())
            && viewRect.width() >= 1 && viewRect.height() >= 1
            && std::abs(viewRect.x()) < 1e6 && std::abs(viewRect.y()) < 1e6
            && viewRect.width() < 1e6 && viewRect.height() < 1e6;
        // An unusable frame leaves the old geometry in place, but the button is hidden below.
        if (usable)
            button->setGeometry(viewRect.toAlignedRect());
        button->setVisible(shows && usable);
    }
}

void SnapshotLinksLayer::applyModifiers(Qt::KeyboardModifiers modifiers)
{
    const QWidget* window = m_viewport ? m_viewport->window() : nullptr;
    const bool shows = showsLinks(modifiers, window && window->isActiveWindow());
    if (shows == m_areLinksShown)
        return;
    m_areLinksShown = shows;
    layoutButtons();
    Q_EMIT linksShownChanged(shows);
}

bool SnapshotLinksLayer::key(QKeyEvent* event)
{
    // Only the modifier keys themselves re-evaluate the state; returning false leaves every key to
    // the other layers.
    if (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control
        || event->key() == Qt::Key_Alt || event->key() == Qt::Key_Meta)
        applyModifiers(event->modifiers());
    return false;
}

bool SnapshotLinksLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport) {
        if (event->type() == QEvent::Resize)
            layoutButtons();
        else if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)
            applyModifiers(Qt::NoModifier);
    }
    return CanvasLayer::eventFilter(watched, event);
}

} // namespace Moxary
