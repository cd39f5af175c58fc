/*
 * Opens and finishes tracing transactions for deep links, view-controller life cycles, project and
 * screen navigation, and user interactions. Each kind runs only when the current workspace's
 * tracker configuration lists it. Open spans are held in members and in hash maps keyed by screen
 * or controller until a finish, take or cancel removes and finishes them. A screen step becomes a
 * child of the tracing scope's current span when one exists, otherwise of the screen's own
 * navigation transaction. For that reason a screen's navigation must be started before its steps.
 */
#include "PerformanceTransactions.h"

#include "MonitoringServices.h"
#include "PerformanceMonitor.h"

#include <Moxary/Foundation/Error.h>

#include <QSet>

namespace Moxary {

namespace {

struct StepDescription
{
    const char* description;
    const char* operation;
};

// Indexed by the numeric value of ScreenStep, so the rows must stay in the enum's order.
constexpr StepDescription steps[] = {
    { "Screen navigation", "user.navigation.screen" },
    { "Annotations", "screen.annotations" },
    { "Assets", "screen.assets" },
    { "Assets URL", "screen.assetsURL" },
    { "Detail snapshot", "screen.detailSnapshot" },
    { "Dots", "screen.dots" },
    { "Flow identifiers", "screen.flowIdentifiers" },
    { "Retrieve image", "screen.retrieveImage" },
    { "Virtual components", "screen.virtualComponents" },
};

const StepDescription& describe(PerformanceTransactions::ScreenStep step)
{
    return steps[static_cast<int>(step)];
}

// Combines the class name with a hash of the controller's address, so transactions are keyed by
// class and instance rather than by class alone.
QString lifeCycleKey(const QString& className, const void* controller)
{
    return className + QString::number(qHash(reinterpret_cast<quintptr>(controller)));
}

} // namespace

// Holds the monitor by reference, so the monitor must outlive this object; the shared instance
// uses the shared monitor and its tracing service.
PerformanceTransactions::PerformanceTransactions(
    PerformanceMonitor& monitor, std::shared_ptr<TracingService> tracing)
    : m_monitor(monitor)
    , m_tracing(std::move(tracing))
{ }

PerformanceTransactions& PerformanceTransactions::shared()
{
    static PerformanceTransactions transactions(
        PerformanceMonitor::shared(), PerformanceMonitor::shared().tracing());
    return transactions;
}

// Only these exact class names get life-cycle transactions.
bool PerformanceTransactions::isMeasuredViewController(const QString& className)
{
    static const QSet<QString> names { QStringLiteral("BarrelInspectorViewController"),
        QStringLiteral("DashboardSplitViewController"),
        QStringLiteral("DashboardTagsViewController"), QStringLiteral("DashboardViewController"),
        QStringLiteral("ElevatorViewController"),
        QStringLiteral("ExportCommitMessageViewController"),
        QStringLiteral("ExportProjectSelectionSplitViewController"),
        QStringLiteral("ExportSketchViewController"),
        QStringLiteral("ExportStyleguideSelectionViewController"),
        QStringLiteral("ExportWorkspaceViewController"), QStringLiteral("FlowStaticViewController"),
        QStringLiteral("FlowViewController"), QStringLiteral("InspectorComponentViewController"),
        QStringLiteral("InspectorNotesViewController"),
        QStringLiteral("LayerInspectorViewController"),
        QStringLiteral("NotesScrollViewChildViewController"),
        QStringLiteral("NotificationCategoriesViewController"),
        QStringLiteral("NotificationCenterSplitViewController"),
        QStringLiteral("NotificationCenterViewController"),
        QStringLiteral("NotificationFiltersViewController"),
        QStringLiteral("NotificationListViewController"),
        QStringLiteral("NotificationOtherDetailsViewController"),
        QStringLiteral("NotificationUpdateDetailsViewController"),
        QStringLiteral("OrganizationsViewController"), QStringLiteral("ProjectsViewController"),
        QStringLiteral("ScreenAnnotationsViewController"),
        QStringLiteral("ScreenComponentsViewController"),
        QStringLiteral("ScreenDotsViewController"),
        QStringLiteral("ScreenInformationViewController"),
        QStringLiteral("ScreenInspectorViewController"),
        QStringLiteral("ScreenSplitViewController"), QStringLiteral("ScreenViewController"),
        QStringLiteral("StyleguideAboutViewController"),
        QStringLiteral("StyleguideColorsInspectorViewController"),
        QStringLiteral("StyleguideComponentInspectorViewController"),
        QStringLiteral("StyleguideComponentsSelectionInspectorViewController"),
        QStringLiteral("StyleguideNavigatorViewController"),
        QStringLiteral("StyleguideSpacingsInspectorViewController"),
        QStringLiteral("StyleguideSpacingsViewController"),
        QStringLiteral("StyleguideSplitViewController"),
        QStringLiteral("StyleguidesViewController"),
        QStringLiteral("StyleguideTextStylesInspectorViewController"),
        QStringLiteral("StyleguideViewController"), QStringLiteral("WorkspaceViewController") };
    return names.contains(className);
}

bool PerformanceTransactions::isListed(const char* kind) const
{
    // Reread on every call, so a change of workspace or configuration applies to the next
    // transaction started.
    const auto trackers = m_monitor.currentTrackers();
    return trackers && trackers->sentry
        && trackers->sentry->transactions.contains(QLatin1String(kind));
}

QString PerformanceTransactions::stepKey(const QString& screenIdentifier, ScreenStep step)
{
    // A navigation transaction is stored under the bare screen identifier and each step under the
    // identifier followed by its operation, e.g. "S1" and "S1screen.dots".
    if (step == ScreenStep::navigation)
        return screenIdentifier;
    return screenIdentifier + QLatin1String(describe(step).operation);
}

void PerformanceTransactions::startDeepLinkTransaction(const Route& route)
{
    if (!isListed("deepLinking"))
        return;
    // Bound to the scope, so it becomes the scope's current span and later screen steps attach to
    // it.
    auto transaction
        = m_tracing->startTransaction(QStringLiteral("Deep linking to ") + route.destination,
            QStringLiteral("deeplink.") + route.destination, true);
    if (!transaction)
        return;
    // Each identifier becomes a tag named by its key.
    for (const auto& [tag, identifier] : route.identifiers)
        transaction->setTag(identifier, tag);
    // Replaces any deep-link transaction held before.
    deeplinkTransaction = std::move(transaction);
}

void PerformanceTransactions::viewControllerDidLoad(
    const QString& className, const void* controller)
{
    if (!isListed("lifeCycle") || !isMeasuredViewController(className))
        return;
    // Only a started transaction is stored; a null one leaves no entry for viewControllerDidLayout
    // to find.
    if (auto transaction
        = m_tracing->startTransaction(className, QStringLiteral("lifeCycle.interaction"), false))
        m_lifeCycle.insert(lifeCycleKey(className, controller), transaction);
}

void PerformanceTransactions::viewControllerDidLayout(
    const QString& className, const void* controller)
{
    // take removes the entry, so only the first layout after a load finishes the transaction and
    // later layouts find nothing.
    if (auto transaction = m_lifeCycle.take(lifeCycleKey(className, controller)))
        transaction->finish();
}

void PerformanceTransactions::startProjectNavigationTransaction(const QString& projectIdentifier)
{
    if (!isListed("projectNavigation"))
        return;
    auto transaction = m_tracing->startTransaction(
        QStringLiteral("Project Navigation"), QStringLiteral("user.navigation.project"), false);
    if (!transaction)
        return;
    transaction->setTag(projectIdentifier, QStringLiteral("barrelIdentifier"));
    projectNavigationTransaction = std::move(transaction);
}

void PerformanceTransactions::finishProjectNavigationTransaction()
{
    // exchange empties the member first, so a second finish call does nothing.
    if (auto transaction = std::exchange(projectNavigationTransaction, nullptr))
        transaction->finish();
}

void PerformanceTransactions::startScreenTransaction(
    const QString& screenIdentifier, const QString& screenName, ScreenStep step)
{
    if (!isListed("screenNavigation"))
        return;
    if (step == ScreenStep::navigation) {
        // No own transaction starts while a scope span is open, such as a deep link's, or while
        // this screen already has one.
        if (m_tracing->scopeSpan() || m_screens.contains(screenIdentifier))
            return;
        auto transaction = m_tracing->startTransaction(
            QStringLiteral("Screen navigation"), QStringLiteral("user.navigation.screen"), false);
        if (!transaction)
            return;
        transaction->setTag(screenIdentifier, QStringLiteral("screenIdentifier"));
        transaction->setData(screenName, QStringLiteral("screenName"));
        // Kept until finishScreenTransaction with the navigation step, or cancelScreenTransaction,
        // takes it out.
        m_screens.insert(screenIdentifier, transaction);
        return;
    }
    // The scope's span wins over the screen's transaction. With neither, the step has nothing to
    // attach to and is dropped.
    std::shared_ptr<TracingSpan> parent = m_tracing->scopeSpan();
    if (!parent)
        parent = m_screens.value(screenIdentifier);
    if (!parent)
        return;
    const StepDescription& description = describe(step);
    // Starting the same step again for a screen overwrites its stored span.
    if (auto child = parent->startChild(
            QLatin1String(description.operation), QLatin1String(description.description)))
        m_screens.insert(stepKey(screenIdentifier, step), child);
}

void PerformanceTransactions::finishScreenTransaction(
    const QString& screenIdentifier, ScreenStep step)
{
    // With no open span under that key, nothing happens.
    if (auto span = m_screens.take(stepKey(screenIdentifier, step)))
        span->finish();
}

void PerformanceTransactions::cancelScreenTransaction(const QString& screenIdentifier)
{
    // Children first, so that no span outlives the transaction it belongs to.
    for (int step = static_cast<int>(ScreenStep::annotations);
         step <= static_cast<int>(ScreenStep::virtualComponents); ++step)
        if (auto span = m_screens.take(stepKey(screenIdentifier, static_cast<ScreenStep>(step))))
            span->finish(TracingSpan::Status::cancelled);
    if (auto transaction = m_screens.take(screenIdentifier))
        transaction->finish(TracingSpan::Status::cancelled);
}

void PerformanceTransactions::finishDeepLinkTransaction()
{
    if (auto transaction = std::exchange(deeplinkTransaction, nullptr))
        transaction->finish();
}

std::shared_ptr<TracingSpan> PerformanceTransactions::startUserInteractionTransaction(
    const QString& name)
{
    // The caller owns the returned span and ends it, for example through finishTransaction.
    if (!isListed("userInteraction"))
        return nullptr;
    return m_tracing->startTransaction(name, QStringLiteral("user.interaction"), false);
}

void PerformanceTransactions::finishTransaction(int status, const Error* error, TracingSpan& span)
{
    // A missing localized description still sets the "error" tag, with an empty value.
    if (error)
        span.setTag(error->localizedDescription().value_or(QString()), QStringLiteral("error"));
    // The integer is taken as a Status value as it stands; for example, 12 finishes the span as
    // cancelled.
    span.finish(static_cast<TracingSpan::Status>(status));
}

} // namespace Moxary
