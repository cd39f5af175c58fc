#pragma once

#include "ViewControllerPresenting.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QWidget;

namespace Moxary {

class Error;
class NotificationCenterInterface;
class NotificationObserverCollection;
class ViewControllerLifeCycleObserver;

// The controller of one screen area: it owns a view that it builds only when first asked for, the
// notification observers it registers, the requests it starts, its child controllers and what it
// presents. Subclasses override the hooks of the template method `view()`:
//
//     QWidget* loadView() override;   // build the view (a plain widget by default)
//     void viewDidLoad() override;    // once, right after loading
//     void viewDidLayout() override;  // every time the view gets a new size
//
// Requests: pass `this` (or `outcomeOwner()`) as the context object of every asynchronous call, so
// that no reply reaches a controller that is gone. A request whose outcome the user must still learn
// after a sheet or popover has closed is started with `outcomeOwner()`, the controller of the window
// that outlives the sheet, which shows its failure with `presentError`.
class ViewController : public QObject
{
    Q_OBJECT
public:
    enum class Presentation { none, sheet, popover, window };

    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // Loads the view on first use.
    QWidget* view();
    QWidget* viewIfLoaded() const { return m_view; }
    bool isViewLoaded() const { return m_view != nullptr; }
    void loadViewIfNeeded() { (void)view(); }

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    // Children: owned by their parent (as QObjects), in order.
    void addChild(ViewController* child);
    void insertChild(ViewController* child, qsizetype index);
    // Leaves the parent; the caller owns the controller afterwards.
    void removeFromParent();
    QList<ViewController*> childViewControllers() const;
    ViewController* parentViewController() const { return m_parent; }
    // The nearest ancestor of a class (never the controller itself).
    template<class T>
    T* ancestor() const
    {
        for (auto* parent = m_parent.data(); parent; parent = parent->m_parent) {
            if (auto* match = dynamic_cast<T*>(parent))
                return match;
        }
        return nullptr;
    }

    // The observers of this controller, unregistered when it goes. On the default notification
    // center unless another was given before first use.
    NotificationObserverCollection& notificationObservers();
    void setNotificationCenter(NotificationCenterInterface& center);

    // Presenting. The presenting controller owns what it presents until it is dismissed; dismissing
    // deletes the presented controller once control returns to the event loop.
    void presentAsSheet(ViewController* controller);
    void presentAsPopover(ViewController* controller, QWidget* anchor, Qt::Edge preferredEdge = Qt::BottomEdge);
    void presentAsWindow(ViewController* controller);
    void dismiss(ViewController* presented);
    // Dismisses this controller from its presenting controller; nothing when it was not presented.
    void dismiss();
    ViewController* presentingViewController() const { return m_presenting; }
    QList<ViewController*> presentedViewControllers() const;
    Presentation presentation() const { return m_presentation; }
    // None uses the parent's or presenting controller's presenter, and at the top the shared one.
    void setPresenter(ViewControllerPresenting* presenter) { m_presenter = presenter; }
    ViewControllerPresenting& presenter() const;

    // The controller that will still be there when this one's sheet or popover has closed: this
    // controller unless it lies in a sheet or popover, else (repeatedly) the controller that
    // presented it.
    ViewController* outcomeOwner();
    // Shows an error as an alert on this controller's window through the `Dialogs` seam.
    void presentError(const Error& error);

    static void setLifeCycleObserver(ViewControllerLifeCycleObserver* observer);

Q_SIGNALS:
    void titleChanged(const QString& title);
    void viewLoaded();
    // After a presentation of this controller ended.
    void dismissed();

protected:
    virtual QWidget* loadView();
    virtual void viewDidLoad() { }
    virtual void viewDidLayout() { }
    virtual void viewDidAppear() { }
    virtual void viewDidDisappear() { }
    // Whether the performance monitor measures this controller; cells of collection views say no.
    virtual bool isMeasured() const { return true; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void present(ViewController* controller, ViewControllerPresenting::Style style, QWidget* anchor,
        Qt::Edge edge);
    QString className() const;

    QPointer<QWidget> m_view;
    QString m_title;
    QPointer<ViewController> m_parent;
    QList<QPointer<ViewController>> m_children;
    QPointer<ViewController> m_presenting;
    QList<QPointer<ViewController>> m_presented;
    Presentation m_presentation = Presentation::none;
    ViewControllerPresenting* m_presenter = nullptr;
    NotificationCenterInterface* m_center = nullptr;
    std::unique_ptr<NotificationObserverCollection> m_observers;
    bool m_loading = false;
    bool m_laidOut = false;
};

} // namespace Moxary
