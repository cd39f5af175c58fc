#include "Window.h"

#include "NamedColors.h"

#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>

#include <QCloseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace Moxary {

const QString Window::didBecomeKeyNotification = QStringLiteral("WindowDidBecomeKey");
const QString Window::isMainWindowKey = QStringLiteral("isMainWindow");

Window::Window(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

Window::~Window() = default;

void Window::setContentView(QWidget* content)
{
    if (m_content)
        layout()->removeWidget(m_content);
    m_content = content;
    if (content) {
        layout()->addWidget(content);
        content->show();
    }
}

NotificationObserverCollection& Window::notificationObservers()
{
    if (!m_observers)
        m_observers = std::make_unique<NotificationObserverCollection>(NotificationCenter::defaultCenter());
    return *m_observers;
}

void Window::dismiss()
{
    m_dismissing = true;
    close();
    m_dismissing = false;
}

void Window::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!m_dismissing && event->isAccepted())
        Q_EMIT closedByUser();
}

void Window::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        NotificationCenter::defaultCenter().post(didBecomeKeyNotification, this, { { isMainWindowKey, m_mainWindow } });
}

void Window::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colors::backgroundColor().resolve());
}

} // namespace Moxary
