/*
 * Keeps a stack of view controllers, shows the top one's view in a stacked layout under a
 * navigation bar, and keeps the bar's title and back button in step with it. A second, route-based
 * back stack sits above the controller stack: while it holds entries, the back button asks for
 * those routes through `routeRequested` instead of popping controllers. Every change to either
 * stack ends in `updateTopViewController`, which re-reads the top and emits
 * `topViewControllerChanged`. The view can be loaded late; controllers installed before that get
 * their views added when it loads.
 */
#include "NavigationController.h"

#include "NavigationTitleViewProviding.h"

#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/NavigationBar.h>

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace Moxary {

NavigationController::NavigationController(QObject* parent)
    : ViewController(parent)
{ }

QWidget* NavigationController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new NavigationBar(view);
    m_titleLabel = new QLabel;
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setObjectName(QStringLiteral("navigationTitle"));
    m_bar->setTitleView(m_titleLabel);
    connect(m_bar->backButton(), &QAbstractButton::clicked, this,
        &NavigationController::backButtonClicked);
    layout->addWidget(m_bar);
    auto* container = new QWidget(view);
    m_container = new QStackedLayout(container);
    layout->addWidget(container, 1);
    // Controllers pushed before the view existed had no widget to add to the container, so their
    // views are added here in stack order.
    for (const auto& controller : std::as_const(m_stack)) {
        if (controller)
            m_container->addWidget(controller->view());
    }
    return view;
}

QList<ViewController*> NavigationController::viewControllers() const
{
    QList<ViewController*> result;
    // The stack holds guarded pointers, so a controller deleted elsewhere leaves a null entry that
    // is skipped here and in the other readers.
    for (const auto& controller : m_stack) {
        if (controller)
            result.append(controller);
    }
    return result;
}

ViewController* NavigationController::topViewController() const
{
    return m_top;
}

ViewController* NavigationController::activeViewController() const
{
    ViewController* top = m_top;
    // A container page, such as one with tabs, may name a child to act on; when it names none, the
    // top page itself is used.
    if (const auto* container = dynamic_cast<const HasActiveViewController*>(top)) {
        if (ViewController* active = container->activeViewController())
            return active;
    }
    return top;
}

ViewController* NavigationController::previousViewController() const
{
    const auto stack = viewControllers();
    return stack.size() >= 2 ? stack.at(stack.size() - 2) : nullptr;
}

// Calls `view()`, which loads the controller's view, only once this controller's own view has a
// container to take it.
void NavigationController::install(ViewController* controller)
{
    addChild(controller);
    m_stack.append(controller);
    if (m_container)
        m_container->addWidget(controller->view());
}

void NavigationController::discardAbove(qsizetype index)
{
    // Pops until `index` is the last entry: with four entries and index 1, entries 3 and 2 go.
    // Each is detached from this parent and deleted later.
    while (m_stack.size() > index + 1) {
        QPointer<ViewController> controller = m_stack.takeLast();
        if (!controller)
            continue;
        if (m_container && controller->viewIfLoaded())
            m_container->removeWidget(controller->viewIfLoaded());
        controller->removeFromParent();
        controller->deleteLater();
    }
}

void NavigationController::push(ViewController* controller)
{
    install(controller);
    updateTopViewController();
}

void NavigationController::push(ViewController* controller, ViewController* anchor)
{
    // With A, B, C on the stack and A as anchor, B and C are discarded and the new page lands on
    // A. An anchor that is not found discards nothing, so the page goes on top.
    const qsizetype index = viewControllers().indexOf(anchor);
    if (index >= 0)
        discardAbove(index);
    push(controller);
}

void NavigationController::popViewController()
{
    // The root page is never popped: the stack needs at least two live pages.
    if (viewControllers().size() < 2)
        return;
    discardAbove(m_stack.size() - 2);
    updateTopViewController();
}

void NavigationController::popToViewController(ViewController* controller)
{
    const qsizetype index = m_stack.indexOf(controller);
    // Both a controller that is not on the stack and one already on top leave the stack as it is.
    if (index < 0 || index == m_stack.size() - 1)
        return;
    discardAbove(index);
    updateTopViewController();
}

void NavigationController::setViewControllers(const QList<ViewController*>& controllers)
{
    for (const auto& old : std::as_const(m_stack)) {
        // Pages in the new list survive; only those dropped from it are removed and deleted.
        if (!old || controllers.contains(old.data()))
            continue;
        if (m_container && old->viewIfLoaded())
            m_container->removeWidget(old->viewIfLoaded());
        old->removeFromParent();
        old->deleteLater();
    }
    m_stack.clear();
    for (ViewController* controller : controllers) {
        // A kept page is detached first so that `install` adds it again as a child exactly once,
        // in its new place.
        if (controller->parentViewController() == this)
            controller->removeFromParent();
        install(controller);
    }
    updateTopViewController();
}

void NavigationController::appendPreviousRoute(PreviousRoute previous)
{
    m_previousRoutes.append(std::move(previous));
    updateBackButtonTitle();
    // Refreshes the top so that the back button appears now that a route is waiting.
    updateTopViewController();
}

void NavigationController::clearPreviousRoutes()
{
    m_previousRoutes.clear();
    updateTopViewController();
}

void NavigationController::setPrefersViewControllerTitleForBackButton(bool prefers)
{
    m_prefersTitleForBackButton = prefers;
    updateBackButtonTitle();
}

void NavigationController::setDisplaysBackButton(bool displays)
{
    m_displaysBackButton = displays;
    updateTopViewController();
}

void NavigationController::updateTopViewController()
{
    // Only the current top and the page below it may drive the labels, so the last top's
    // connections are dropped first.
    for (const auto& connection : std::as_const(m_titleConnections))
        disconnect(connection);
    m_titleConnections.clear();
    const auto stack = viewControllers();
    m_top = stack.isEmpty() ? nullptr : stack.last();
    if (m_container && m_top)
        m_container->setCurrentWidget(m_top->view());
    if (m_bar) {
        // The back button shows only when it is enabled and there is somewhere to go back to: a
        // page below or a stored route.
        m_bar->setDisplaysBackButton(
            m_displaysBackButton && (previousViewController() || !m_previousRoutes.isEmpty()));
    }
    if (m_bar) {
        // A page may show its own view in the title area; the title label waits, hidden, in
        // the navigation view so that it stays owned.
        const auto* provider = dynamic_cast<const NavigationTitleViewProviding*>(m_top.data());
        QWidget* custom = provider ? provider->navigationTitleView() : nullptr;
        m_bar->setTitleView(custom ? custom : m_titleLabel);
        if (custom && m_titleLabel && !m_titleLabel->parentWidget()) {
            m_titleLabel->setParent(m_bar->parentWidget());
            m_titleLabel->hide();
        }
    }
    if (m_top) {
        const auto showTitle = [this](const QString& title) {
            if (m_titleLabel)
                m_titleLabel->setText(title);
        };
        showTitle(m_top->title());
        m_titleConnections.append(connect(m_top, &ViewController::titleChanged, this, showTitle));
    }
    if (auto* previous = previousViewController()) {
        m_titleConnections.append(connect(previous, &ViewController::titleChanged, this,
            &NavigationController::updateBackButtonTitle));
    }
    updateBackButtonTitle();
    Q_EMIT topViewControllerChanged(m_top);
}

void NavigationController::updateBackButtonTitle()
{
    if (!m_bar)
        return;
    QString title = tr("Back");
    // A stored route takes precedence over the page below, matching the order `backButtonClicked`
    // uses. Such a route without a button title keeps "Back", and so does a page below whose title
    // is empty.
    if (m_prefersTitleForBackButton) {
        if (!m_previousRoutes.isEmpty()) {
            title = m_previousRoutes.last().buttonTitle.value_or(title);
        } else if (auto* previous = previousViewController();
                   previous && !previous->title().isEmpty()) {
            title = previous->title();
        }
    }
    m_bar->backButton()->setTitle(title);
}

void NavigationController::backButtonClicked()
{
    // The route is only emitted with `false`; whoever listens shows it. The controller stack is
    // not touched.
    if (!m_previousRoutes.isEmpty()) {
        const PreviousRoute previous = m_previousRoutes.takeLast();
        updateBackButtonTitle();
        Q_EMIT routeRequested(previous.route, false);
        return;
    }
    popViewController();
}

} // namespace Moxary
