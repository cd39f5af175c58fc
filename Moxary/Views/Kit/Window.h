#pragma once

#include "ContentWindow.h"

#include <memory>

namespace Moxary {

class NotificationObserverCollection;

// The application's document-style window: a top-level window whose content is one widget that
// fills it, painted on the application's background colour, with a collection for the window's own
// notification observers. The main, login, members, extensions, plug-in, attachment and crash
// feedback windows are made of it.
//
// The window's frame and buttons are the window manager's here, so the content starts below them
// and no room is kept for a title bar of our own.
class Window : public ContentWindow
{
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    // Observers of the window itself, unregistered with it, on the default notification center.
    NotificationObserverCollection& notificationObservers();

    // Posted on the default notification center, with the window as object, whenever a window
    // becomes the active one; the user info tells whether it is a main window (the object is only an
    // identity: the window may be gone when the notification arrives).
    static const QString didBecomeKeyNotification;
    static const QString isMainWindowKey;

    // Windows that count as main windows: a transient window goes away when one becomes active.
    bool isMainWindow() const { return m_mainWindow; }
    void setMainWindow(bool main) { m_mainWindow = main; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<NotificationObserverCollection> m_observers;
    bool m_mainWindow = false;
};

} // namespace Moxary
