/*
 * A top-level `ContentWindow` that paints its whole area in the application's background colour,
 * keeps an observer collection created on first use on the default centre, and posts
 * `didBecomeKeyNotification` when it becomes active.
 */
#include "Window.h"

#include "NamedColors.h"

#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>

#include <QEvent>
#include <QPainter>

namespace Moxary {

const QString Window::didBecomeKeyNotification = QStringLiteral("WindowDidBecomeKey");
const QString Window::isMainWindowKey = QStringLiteral("isMainWindow");

Window::Window(QWidget* parent)
    : ContentWindow(parent, Qt::Window)
{
}

Window::~Window() = default;

NotificationObserverCollection& Window::notificationObservers()
{
    if (!m_observers)
        m_observers = std::make_unique<NotificationObserverCollection>(NotificationCenter::defaultCenter());
    return *m_observers;
}

void Window::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Activation changes arrive on both gaining and losing focus; only gaining posts, with the
    // main-window flag in the user info.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        NotificationCenter::defaultCenter().post(didBecomeKeyNotification, this, { { isMainWindowKey, m_mainWindow } });
}

void Window::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colors::backgroundColor().resolve());
}

} // namespace Moxary
