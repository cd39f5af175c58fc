/*
 * Builds a controller's widget on first request through the `view()` template method, then watches
 * that widget with an event filter to drive the load, layout, appear and disappear hooks. It
 * reports each load and first layout to one process-wide observer. Children and presented
 * controllers are kept in `QPointer` lists and parented as QObjects, so a deleted controller
 * simply drops out of what `living` returns. Presenting marks the presented controller's style and
 * hands a request to the presenter found by walking parent and presenting links; dismissing
 * reverses this and deletes the controller later. `outcomeOwner` climbs out of sheets and popovers
 * along the same links.
 */
#include "ViewController.h"

#include "Dialogs.h"
#include "ViewControllerLifeCycleObserver.h"

#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>

#include <QEvent>

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <QWidget>

namespace Moxary {

namespace {

// A function-local static gives one zero-initialised slot for the whole process, returned by
// reference so `setLifeCycleObserver` can assign it.
ViewControllerLifeCycleObserver*& lifeCycleObserver()
{
    static ViewControllerLifeCycleObserver* observer = nullptr;
    return observer;
}

// The controllers of a list that still exist.
QList<ViewController*> living(const QList<QPointer<ViewController>>& controllers)
{
    QList<ViewController*> result;
    for (const auto& controller : controllers) {
        // A `QPointer` turns null when its controller is deleted, so deleted entries are skipped
        // instead of returned dangling.
        if (controller)
            result.append(controller);
    }
    return result;
}

} // namespace

ViewController::ViewController(QObject* parent)
    : QObject(parent)
{
}

ViewController::~ViewController()
{
    // The view belongs to its controller, wherever it was put.
    if (m_view) {
        // Removing the filter first keeps events sent while the widget is destroyed from reaching
        // the hooks of a controller that is itself being destroyed.
        m_view->removeEventFilter(this);
        // Deleted even when a container has reparented it; the `QPointer` check above ensures it
        // was not already deleted.
        delete m_view.data();
    }
}

void ViewController::setLifeCycleObserver(ViewControllerLifeCycleObserver* observer)
{
    lifeCycleObserver() = observer;
}

QString ViewController::className() const
{
    // The dynamic type, so that a subclass without a meta-object of its own still reports itself.
    int status = 0;
    // `__cxa_demangle` allocates with malloc, hence `std::free` as deleter; a failure status or
    // null result falls back to the meta-object's name.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    const QString name = status == 0 && demangled ? QString::fromLatin1(demangled.get())
                                                  : QString::fromLatin1(metaObject()->className());
    // Keeps what follows the last colon, e.g. "Moxary::Foo" gives "Foo"; with no colon
    // `lastIndexOf` gives -1 and `mid(0)` keeps the whole name.
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

QWidget* ViewController::view()
{
    if (m_view)
        return m_view;
    // Stops `loadView`, or anything it calls, from re-entering `view()` and building a second
    // view.
    if (m_loading)
        qFatal("A view controller asked for its view while loading it");
    m_loading = true;
    QWidget* view = loadView();
    m_loading = false;
    if (!view)
        qFatal("Loading the view of a view controller gave no view");
    m_view = view;
    // Reset so the first resize after this load is the one reported to the observer.
    m_laidOut = false;
    view->installEventFilter(this);
    // Runs after `m_view` is set, so a call to `view()` inside the hook returns this widget
    // instead of aborting.
    viewDidLoad();
    // Subclasses can opt out through `isMeasured`, and no report is made while no observer is
    // installed.
    if (isMeasured() && lifeCycleObserver())
        lifeCycleObserver()->viewControllerDidLoad(className(), this);
    Q_EMIT viewLoaded();
    return view;
}

QWidget* ViewController::loadView()
{
    return new QWidget;
}

bool ViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::Resize:
            viewDidLayout();
            // `viewDidLayout` runs on every resize, but the observer hears only the first one
            // after each load.
            if (!m_laidOut) {
                m_laidOut = true;
                if (isMeasured() && lifeCycleObserver())
                    lifeCycleObserver()->viewControllerDidLayout(className(), this);
            }
            break;
        case QEvent::Show:
            viewDidAppear();
            break;
        case QEvent::Hide:
            viewDidDisappear();
            break;
        default:
            break;
        }
    }
    // The event is never consumed here; the base filter lets the view handle it as usual.
    return QObject::eventFilter(watched, event);
}

void ViewController::setTitle(const QString& title)
{
    // An unchanged title emits nothing, so listeners such as a window title are not updated in
    // vain.
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged(title);
}

void ViewController::addChild(ViewController* child)
{
    insertChild(child, m_children.size());
}

void ViewController::insertChild(ViewController* child, qsizetype index)
{
    if (!child || child == this)
        return;
    // Detaching first takes the child out of any earlier parent's list, so adding it again to the
    // same parent moves it rather than duplicating it.
    child->removeFromParent();
    // Dead entries are purged before clamping, so the index counts only living children: index 5
    // with 3 living children inserts at 3, and a negative index inserts at 0.
    m_children.removeAll(nullptr);
    m_children.insert(qBound<qsizetype>(0, index, m_children.size()), child);
    child->m_parent = this;
    // QObject parenting makes the parent delete the child with itself.
    child->setParent(this);
}

void ViewController::removeFromParent()
{
    if (!m_parent)
        return;
    m_parent->m_children.removeAll(this);
    m_parent = nullptr;
    // Clearing the QObject parent leaves the controller to the caller, who must delete it.
    setParent(nullptr);
}

QList<ViewController*> ViewController::childViewControllers() const
{
    return living(m_children);
}

NotificationObserverCollection& ViewController::notificationObservers()
{
    // Created on first use and bound to the centre current at that moment, which is why a later
    // `setNotificationCenter` is fatal.
    if (!m_observers)
        m_observers = std::make_unique<NotificationObserverCollection>(m_center ? *m_center : NotificationCenter::defaultCenter());
    return *m_observers;
}

void ViewController::setNotificationCenter(NotificationCenterInterface& center)
{
    if (m_observers)
        qFatal("A view controller's notification center was set after its first observer");
    m_center = &center;
}

ViewControllerPresenting& ViewController::presenter() const
{
    // Tries this controller's own presenter, then the parent's, and without a parent the
    // presenting controller's, up to the top; a child inside a presented sheet thus uses the
    // presenter of whoever presented the sheet.
    for (const ViewController* controller = this; controller;) {
        if (controller->m_presenter)
            return *controller->m_presenter;
        controller = controller->m_parent ? controller->m_parent.data() : controller->m_presenting.data();
    }
    return ViewControllerPresenting::shared();
}

void ViewController::presentAsSheet(ViewController* controller)
{
    present(controller, ViewControllerPresenting::Style::sheet, nullptr, Qt::BottomEdge);
}

void ViewController::presentAsPopover(ViewController* controller, QWidget* anchor, Qt::Edge preferredEdge)
{
    present(controller, ViewControllerPresenting::Style::popover, anchor, preferredEdge);
}

void ViewController::presentAsWindow(ViewController* controller)
{
    present(controller, ViewControllerPresenting::Style::window, nullptr, Qt::BottomEdge);
}

void ViewController::present(ViewController* controller, ViewControllerPresenting::Style style, QWidget* anchor, Qt::Edge edge)
{
    // A controller already presented in any style is refused, so presenting it again while shown
    // does nothing.
    if (!controller || controller == this || controller->m_presentation != Presentation::none)
        return;
    controller->removeFromParent();
    // The presenting controller becomes the QObject owner until dismissal.
    controller->setParent(this);
    controller->m_presenting = this;
    switch (style) {
    case ViewControllerPresenting::Style::sheet:
        controller->m_presentation = Presentation::sheet;
        break;
    case ViewControllerPresenting::Style::popover:
        controller->m_presentation = Presentation::popover;
        break;
    case ViewControllerPresenting::Style::window:
        controller->m_presentation = Presentation::window;
        break;
    }
    m_presented.removeAll(nullptr);
    m_presented.append(controller);
    ViewControllerPresenting::Request request;
    request.presented = controller;
    request.presenting = this;
    request.style = style;
    request.anchor = anchor;
    request.preferredEdge = edge;
    // The presenter is looked up from the presenting controller, not from the presented one.
    presenter().present(request);
}

void ViewController::dismiss(ViewController* presented)
{
    // These checks make a second dismissal, e.g. one in code after the user closed the sheet, do
    // nothing.
    if (!presented || !m_presented.contains(presented) || presented->m_presentation == Presentation::none)
        return;
    m_presented.removeAll(presented);
    presenter().dismiss(presented);
    // Reset before the signal so handlers already see no presentation.
    presented->m_presentation = Presentation::none;
    Q_EMIT presented->dismissed();
    // Deferred deletion, since a dismissal can start from a slot or a handler of the presented
    // controller itself.
    presented->deleteLater();
}

void ViewController::dismiss()
{
    if (m_presenting)
        m_presenting->dismiss(this);
}

QList<ViewController*> ViewController::presentedViewControllers() const
{
    return living(m_presented);
}

ViewController* ViewController::outcomeOwner()
{
    ViewController* controller = this;
    // Each round finds the root of the current controller's parent chain; a sheet or popover root
    // with a living presenting controller moves the search there. E.g. a child of a sheet
    // presented by W yields W when W is not in a sheet or popover.
    for (;;) {
        ViewController* root = controller;
        while (root->m_parent)
            root = root->m_parent;
        const bool transient = root->m_presentation == Presentation::sheet || root->m_presentation == Presentation::popover;
        if (!transient || !root->m_presenting)
            return controller;
        controller = root->m_presenting;
    }
}

void ViewController::presentError(const Error& error)
{
    // Without a loaded view no window is given; the controller is passed as context.
    QWidget* window = m_view ? m_view->window() : nullptr;
    Dialogs::shared().showError(window, error, this);
}

} // namespace Moxary
