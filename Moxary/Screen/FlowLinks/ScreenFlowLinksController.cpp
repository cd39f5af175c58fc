/*
 * Keeps the two flow-link columns of a screen window in step with the project's flow boards, and
 * turns a tab click into a route to the linked screen. attach makes both columns and the
 * controller. updateFlowLinks then learns which flows show the screen, showConnectedFlows makes
 * sure the project's flows and each flow's details are loaded, and reloadColumns rebuilds both
 * columns. Notifications about flows, nodes and connectors restart this chain or only rebuild.
 * Default services use the app's shared fetches and drop a completion once its context object is
 * gone.
 */
#include "ScreenFlowLinksController.h"

#include "FlowLinkTargets.h"
#include "FlowLinksContainerView.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelActionRequests.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Flows/FlowNotifications.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Screens/Project+ScreenActions.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>

#include <Quendle/Flow.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>

#include <QLayout>

#include <algorithm>

namespace Moxary {

namespace {

// None when the screen's barrel is not a project; every step below then does nothing.
std::shared_ptr<Quendle::Project> projectOf(const Quendle::Screen& screen)
{
    return std::dynamic_pointer_cast<Quendle::Project>(screen.barrel());
}

// Only missing services are filled, so a caller can supply any of them and keep the defaults for
// the rest.
ScreenFlowLinksController::Services withDefaults(ScreenFlowLinksController::Services services)
{
    using Completion = ScreenFlowLinksController::Completion;
    if (!services.fetchConnectedFlows) {
        // Calls the free fetchConnectedFlows, passing services.context as its last argument.
        services.fetchConnectedFlows = [actions = services.context](const std::shared_ptr<Quendle::Project>& project,
                                           const std::shared_ptr<Quendle::Screen>& screen, QObject* context,
                                           Completion completion) {
            // The QPointer becomes null when the context is destroyed, so the completion never
            // runs on a deleted controller.
            const QPointer<QObject> guard(context);
            fetchConnectedFlows(
                *project, screen,
                [guard, completion](const std::optional<Error>& error) {
                    if (guard)
                        completion(error);
                },
                actions);
        };
    }
    if (!services.fetchFlows) {
        services.fetchFlows = [](const std::shared_ptr<Quendle::Project>& project, QObject* context,
                                  Completion completion) {
            const QPointer<QObject> guard(context);
            BarrelController::shared().fetchFlows(project, [guard, completion](const std::optional<Error>& error) {
                if (guard)
                    completion(error);
            });
        };
    }
    if (!services.fetchFlow) {
        services.fetchFlow = [](const std::shared_ptr<Quendle::Flow>& flow,
                                 const std::shared_ptr<Quendle::Project>& project, QObject* context,
                                 Completion completion) {
            const QPointer<QObject> guard(context);
            BarrelController::shared().fetchFlow(
                flow->identifier(), project, [guard, completion](const std::optional<Error>& error) {
                    if (guard)
                        completion(error);
                });
        };
    }
    return services;
}

} // namespace

ScreenFlowLinksController::ScreenFlowLinksController(std::shared_ptr<Quendle::Screen> screen,
    FlowLinksContainerView* left, FlowLinksContainerView* right, Services services, QObject* parent)
    : QObject(parent)
    , m_screen(std::move(screen))
    , m_left(left)
    , m_right(right)
    , m_services(withDefaults(std::move(services)))
{
    // Either column may be null; a null one is simply not connected.
    for (auto* column : { left, right }) {
        if (column)
            connect(column, &FlowLinksContainerView::linkClicked, this, &ScreenFlowLinksController::openLink);
    }
    observe();
}

ScreenFlowLinksController::~ScreenFlowLinksController() = default;

ScreenFlowLinksController* ScreenFlowLinksController::attach(
    ScreenViewController& screenView, const ScreenViewController::Attachments& attachments, Services services)
{
    // Both holder widgets and a screen are needed; otherwise nothing is made and null is returned.
    if (!attachments.leftFlowLinks || !attachments.rightFlowLinks || !screenView.screen())
        return nullptr;
    auto* left = new FlowLinksContainerView(FlowLinksLocation::left, attachments.leftFlowLinks);
    auto* right = new FlowLinksContainerView(FlowLinksLocation::right, attachments.rightFlowLinks);
    attachments.leftFlowLinks->layout()->addWidget(left);
    attachments.rightFlowLinks->layout()->addWidget(right);
    // Parented to the screen view, so it is deleted with it, and the guards in the default
    // services then drop any pending completions.
    auto* controller
        = new ScreenFlowLinksController(screenView.screen(), left, right, std::move(services), &screenView);
    connect(controller, &ScreenFlowLinksController::routeRequested, &screenView, &ScreenViewController::routeRequested);
    // The first load runs at once rather than waiting for a notification.
    controller->updateFlowLinks();
    return controller;
}

void ScreenFlowLinksController::observe()
{
    auto& center = NotificationCenter::defaultCenter();
    const auto project = m_screen ? projectOf(*m_screen) : nullptr;
    if (!project)
        return;
    // The flows of the project changed: which of them show the screen is asked again.
    center.addObserver(FlowNotification::flowsDidChange, project.get(), this, [this](const Notification&) {
        if (!m_screen)
            return;
        // Clearing the cached identifiers makes updateFlowLinks fetch them anew instead of reusing
        // them.
        m_screen->setConnectedFlowIdentifiers(std::nullopt);
        updateFlowLinks();
    });
    // Node and connector notifications are observed from any sender, so each one is matched by
    // address against the project's current flows.
    const auto isProjectFlow = [this](const void* object) {
        const auto owner = m_screen ? projectOf(*m_screen) : nullptr;
        if (!owner || !owner->flows())
            return false;
        const auto& flows = *owner->flows();
        return std::any_of(flows.begin(), flows.end(), [object](const auto& flow) { return flow.get() == object; });
    };
    // Nodes added to or changed on a board may add the screen or move it.
    center.addObserver(FlowNotification::flowNodesDidChange, nullptr, this,
        [this, isProjectFlow](const Notification& notification) {
            // Only inserts and updates trigger a refetch; other change types are ignored here.
            const auto type = ModelChangeNotification::changeType(notification);
            if (!m_screen || !isProjectFlow(notification.object)
                || (type != ChangeType::insert && type != ChangeType::update))
                return;
            m_screen->setConnectedFlowIdentifiers(std::nullopt);
            updateFlowLinks();
        });
    center.addObserver(FlowNotification::flowConnectorsDidChange, nullptr, this,
        [this, isProjectFlow](const Notification& notification) {
            // Connector changes only rebuild the columns from the cached identifiers, with no
            // refetch.
            if (isProjectFlow(notification.object))
                reloadColumns(connectedFlows());
        });
}

std::vector<std::shared_ptr<Quendle::Flow>> ScreenFlowLinksController::connectedFlows() const
{
    std::vector<std::shared_ptr<Quendle::Flow>> connected;
    const auto project = m_screen ? projectOf(*m_screen) : nullptr;
    // Example: identifiers {A, C} with project flows [A, B, C] give [A, C], in the project's
    // order.
    if (!project || !project->flows() || !m_screen->connectedFlowIdentifiers())
        return connected;
    const auto& identifiers = *m_screen->connectedFlowIdentifiers();
    for (const auto& flow : *project->flows()) {
        if (flow && std::find(identifiers.begin(), identifiers.end(), flow->identifier()) != identifiers.end())
            connected.push_back(flow);
    }
    return connected;
}

void ScreenFlowLinksController::updateFlowLinks()
{
    // Each call takes a new number before any early return. If call 1 is still fetching when call
    // 2 starts, call 1's completion sees 2 ≠ 1 and is dropped, so only the latest request updates
    // the columns.
    const int generation = ++m_connectedFlowsGeneration;
    const auto project = m_screen ? projectOf(*m_screen) : nullptr;
    if (!project)
        return;
    // Cached identifiers skip the fetch entirely.
    if (m_screen->connectedFlowIdentifiers()) {
        showConnectedFlows();
        return;
    }
    m_services.fetchConnectedFlows(project, m_screen, this, [this, generation](const std::optional<Error>& error) {
        if (generation != m_connectedFlowsGeneration)
            return;
        // On an error the columns keep whatever they already show.
        if (error) {
            Logger::log(Logger::Level::error, QStringLiteral("Fetching connected flows in screen failed"), *error);
            return;
        }
        showConnectedFlows();
    });
}

void ScreenFlowLinksController::showConnectedFlows()
{
    const auto project = m_screen ? projectOf(*m_screen) : nullptr;
    if (!project)
        return;
    // The links need the project's flows; a screen window opened straight from a route may come
    // before anything loaded them, so they are asked for once.
    if (!project->flows() && !m_askedForFlows && m_screen->connectedFlowIdentifiers()
        && !m_screen->connectedFlowIdentifiers()->empty()) {
        // The flag is never cleared, so the fetch is asked for once. If the flows are still
        // missing afterwards, the next pass skips this branch and rebuilds with no connected
        // flows.
        m_askedForFlows = true;
        m_services.fetchFlows(project, this, [this](const std::optional<Error>& error) {
            if (error) {
                Logger::log(Logger::Level::error, QStringLiteral("Fetching flows in screen failed"), *error);
                return;
            }
            showConnectedFlows();
        });
        return;
    }
    // The columns are rebuilt right away from what is loaded. Each flow whose details arrive later
    // rebuilds them again.
    const auto flows = connectedFlows();
    fetchFlowDetails(flows);
    reloadColumns(flows);
}

void ScreenFlowLinksController::fetchFlowDetails(const std::vector<std::shared_ptr<Quendle::Flow>>& flows)
{
    const auto project = m_screen ? projectOf(*m_screen) : nullptr;
    if (!project)
        return;
    for (const auto& flow : flows) {
        // Each flow not yet marked as detailed gets its own fetch.
        if (flow->isFlowDetailFetched)
            continue;
        // A weak reference, so the completion does not keep a removed flow alive. It still
        // rebuilds from the current connected flows.
        const std::weak_ptr<Quendle::Flow> weakFlow = flow;
        m_services.fetchFlow(flow, project, this, [this, weakFlow](const std::optional<Error>& error) {
            if (error) {
                Logger::log(Logger::Level::error, QStringLiteral("Fetching flow detail in screen failed"), *error);
                return;
            }
            if (const auto detailed = weakFlow.lock())
                detailed->isFlowDetailFetched = true;
            // The columns are rebuilt after every single flow, so they fill in as details arrive.
            reloadColumns(connectedFlows());
        });
    }
}

void ScreenFlowLinksController::reloadColumns(const std::vector<std::shared_ptr<Quendle::Flow>>& flows)
{
    if (!m_screen)
        return;
    // A QPointer's data() is null once its column is destroyed, and such a column is skipped.
    for (FlowLinksContainerView* column : { m_left.data(), m_right.data() }) {
        if (column)
            column->reloadLinks(flows, m_screen->identifier());
    }
}

void ScreenFlowLinksController::openLink(const FlowLinkTarget& target)
{
    if (!target.node)
        return;
    // The project comes from the target node's own flow, not from the shown screen.
    const auto flow = target.node->flow();
    const auto project = flow ? std::dynamic_pointer_cast<Quendle::Project>(flow->barrel()) : nullptr;
    const auto screen = FlowLinkTargets::shownScreen(*target.node);
    // Labels, shapes and placeholders lead nowhere.
    if (!project || !screen)
        return;
    // The route is built from the project's and the screen's raw identifier strings. attach
    // forwards it to the screen view's routeRequested.
    Q_EMIT routeRequested(Route::screen(
        QString::fromStdString(project->identifier.rawValue), QString::fromStdString(screen->rawValue)));
    // Tracked only after a route was requested; labels, shapes and placeholders return before this
    // point.
    Tracker::track(QStringLiteral("Navigated to connected screen from screen"), {}, analyticsGroup(*project));
}

} // namespace Moxary
