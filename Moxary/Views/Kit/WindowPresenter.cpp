/*
 * Picks the process-wide presenter, a static `WindowPresenter` unless one was installed, and
 * implements it. `present` wraps the presented view in a sheet, popover or window, routes a user
 * close to the presenting controller's `dismiss`, and records the container per controller;
 * `dismiss` takes the view back out and closes the container.
 */
#include "WindowPresenter.h"

#include "Popover.h"
#include "Sheet.h"
#include "ViewController.h"
#include "Window.h"

namespace Moxary {


namespace {

ViewControllerPresenting*& installedPresenter()
{
    // Null means the real presenter is used; `setShared(nullptr)` restores it.
    static ViewControllerPresenting* presenter = nullptr;
    return presenter;
}

} // namespace

ViewControllerPresenting& ViewControllerPresenting::shared()
{
    // Constructed on the first call to `shared` and kept for the process.
    static WindowPresenter real;
    return installedPresenter() ? *installedPresenter() : real;
}

void ViewControllerPresenting::setShared(ViewControllerPresenting* presenter)
{
    installedPresenter() = presenter;
}

void WindowPresenter::present(const Request& request)
{
    ViewController* presented = request.presented;
    QWidget* view = presented->view();
    QWidget* container = nullptr;
    const QPointer<ViewController> presenting(request.presenting);
    const QPointer<ViewController> guard(presented);
    // Both sides are held by `QPointer`, so a user close after either controller is gone does
    // nothing.
    const auto closedByUser = [presenting, guard] {
        if (presenting && guard)
            presenting->dismiss(guard);
    };
    // Sheets and popovers attach to the presenting window; with no loaded presenting view they get
    // no parent window.
    QWidget* presentingWindow = request.presenting && request.presenting->viewIfLoaded()
        ? request.presenting->viewIfLoaded()->window()
        : nullptr;
    switch (request.style) {
    case Style::sheet: {
        auto* sheet = new Sheet(presentingWindow);
        sheet->setContent(view);
        // With the presented controller as context, the connection ends when that controller is
        // deleted.
        QObject::connect(sheet, &Sheet::closedByUser, presented, closedByUser);
        sheet->present();
        container = sheet;
        break;
    }
    case Style::popover: {
        auto* popover = new Popover(presentingWindow);
        popover->setContent(view);
        QObject::connect(popover, &Popover::closedByUser, presented, closedByUser);
        popover->showFor(request.anchor, request.preferredEdge);
        container = popover;
        break;
    }
    case Style::window: {
        auto* window = new Window;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(presented->title());
        // A window keeps its title in step with the controller's.
        QObject::connect(presented, &ViewController::titleChanged, window, &QWidget::setWindowTitle);
        window->setContent(view);
        QObject::connect(window, &Window::closedByUser, presented, closedByUser);
        window->show();
        container = window;
        break;
    }
    }
    // Forget controllers that went without a dismissal.
    m_containers.removeIf([](const auto& entry) { return !entry.value(); });
    // A presented controller that goes first takes its container with it.
    QObject::connect(presented, &QObject::destroyed, container, &QWidget::close);
    m_containers.insert(presented, container);
}

void WindowPresenter::dismiss(ViewController* presented)
{
    // `take` removes the entry, so a second dismissal of the same controller returns early.
    const QPointer<QWidget> container = m_containers.take(presented);
    if (!container)
        return;
    // The view stays its controller's, which is deleted after the dismissal.
    if (auto* view = presented->viewIfLoaded()) {
        view->hide();
        // Unparenting keeps the view from being deleted with its container; the controller's
        // destructor deletes it later.
        view->setParent(nullptr);
    }
    if (auto* window = qobject_cast<ContentWindow*>(container))
        window->dismiss();
}

QWidget* WindowPresenter::container(ViewController* presented) const
{
    return m_containers.value(presented);
}

} // namespace Moxary
