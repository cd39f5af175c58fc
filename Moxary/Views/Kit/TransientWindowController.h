#pragma once

#include <QObject>
#include <QPointer>
#include <QSizeF>

#include <memory>

class QWidget;

namespace Moxary {

class Box;
class NotificationObserverCollection;

// A borderless, shadowed, rounded panel that takes keyboard focus and goes away as soon as the user
// returns to a main window (`Window::isMainWindow`) or switches to another application. The search
// and tag windows are its subclasses; they put their views into `contentBox()`, place the window and
// handle Escape and outside clicks themselves. It can be dragged by its background.
class TransientWindowController : public QObject
{
    Q_OBJECT
public:
    explicit TransientWindowController(QSizeF size, QObject* parent = nullptr);
    ~TransientWindowController() override;

    QWidget* window() const { return m_window; }
    Box* contentBox() const { return m_contentBox; }

    void showWindow();
    // Closes the window when it shows; nothing otherwise.
    virtual void dismiss();

protected:
    NotificationObserverCollection& notificationObservers() { return *m_observers; }

private:
    QPointer<QWidget> m_window;
    Box* m_contentBox;
    std::unique_ptr<NotificationObserverCollection> m_observers;
};

} // namespace Moxary
