// What follows the dashboard's own requests and its loading: the notice after screens went into a
// flow, the note over an empty project for members who cannot publish, the project's extensions
// and local extensions, and what goes when the page leaves the window.

#include "DashboardViewController.h"

#include "DashboardAddScreensToFlowSheet.h"
#include "DashboardHintRules.h"
#include "DashboardHints.h"
#include "DashboardRestrictedMemberHintView.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Barrels/LocalConnectedComponentsController.h>
#include <Moxary/Controllers/Flows/Project+FlowBoardActions.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Organizations/Barrel+Extensions.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Kit/ActionableToast.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/Preview/PreviewWindow.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <Quendle/Extension.h>
#include <Quendle/Flow.h>
#include <Quendle/Integration.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>

#include <QDir>

#include <algorithm>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// Turns an identifier's raw string into the QString that routes, highlight lists and notices
// expect.
QString text(const Quendle::Identifier& identifier)
{
    return QString::fromStdString(identifier.rawValue);
}

// Treats a null flow, or a flow with no node list, as holding 0 nodes, so callers can compare
// counts without null checks.
int nodeCount(const std::shared_ptr<Quendle::Flow>& flow)
{
    return flow && flow->nodes() ? int(flow->nodes()->size()) : 0;
}

} // namespace

// Replaces every follow-up hook at once; a hook left empty makes the methods below fall back to
// another route or skip that step.
void DashboardViewController::setFollowUpServices(FollowUpServices services)
{
    m_followUps = std::move(services);
}

// Adds the screens to the given flow, or makes a new flow from them when flow is null. The routes
// are tried in this order: the follow-up hook, which reports the node count; the older services
// hook; then the project's own addScreens or createFlowWithScreens. Whichever runs, its answer
// goes through the one finish callback.
void DashboardViewController::sendScreensToFlow(const std::vector<std::shared_ptr<Quendle::Screen>>& screens,
    const std::shared_ptr<Quendle::Flow>& flow, const QString& source)
{
    // Without a project no route runs and finish is never called.
    if (!m_project)
        return;
    // What the flow held before decides whether the Flows tab's own hint is due afterwards.
    const int previous = nodeCount(flow);
    // The answer can come after the controller is gone; the QPointer is then null and finish drops
    // the answer.
    QPointer<DashboardViewController> guard(this);
    // Everything finish needs is captured by value, so the callback stays valid however long a
    // hook keeps it.
    auto finish = [guard, screens, flow, previous, source](
                      const std::shared_ptr<Quendle::Flow>& result, int addedNodes, const std::optional<Error>& error) {
        if (!guard)
            return;
        // The alert's title tells adding apart from creating by whether a flow was passed in.
        // Content is refreshed and no notice is shown.
        if (error) {
            if (guard->viewIfLoaded())
                showErrorAlert(guard->viewIfLoaded()->window(),
                    flow ? tr("Adding screens to flow failed") : tr("Creating flow failed"), *error, guard);
            guard->updateContent();
            return;
        }
        // When no resulting flow comes back, the requested one stands in. For a new flow the
        // previous count is forced to 0, and created is true exactly when no flow was passed in.
        guard->didAddScreensToFlow(screens, result ? result : flow, flow ? previous : 0, addedNodes, source, !flow);
        guard->updateContent();
    };
    if (m_followUps.addScreensToFlow) {
        // finish is moved into the hook, and returning here keeps any other route from also
        // running.
        m_followUps.addScreensToFlow(screens, flow, std::move(finish));
        return;
    }
    if (m_services.addScreensToFlow) {
        // The older hook answers only the error: the flow is the one asked for, its nodes unknown.
        m_services.addScreensToFlow(screens, flow, [finish, flow](const std::optional<Error>& error) {
            finish(flow, 0, error);
        });
        return;
    }
    // With no hooks set, the added count is the size of the returned node list, or 0 when no list
    // comes back.
    if (flow) {
        addScreens(m_project, screens, flow,
            [finish, flow](const std::optional<Quendle::Flow::Nodes>& nodes, const std::optional<Error>& error) {
                finish(flow, nodes ? int(nodes->size()) : 0, error);
            });
    } else {
        createFlowWithScreens(m_project, screens,
            [finish](const std::shared_ptr<Quendle::Flow>& made, const std::optional<Error>& error) {
                // Every node of a freshly made flow is new, so its node count is the number added.
                finish(made, nodeCount(made), error);
            });
    }
}

// Reacts to the outcome of sendScreensToFlow: tracks the addition, completes the flow-creating
// onboarding step, then either hands over to the Flows hint or shows a notice.
void DashboardViewController::didAddScreensToFlow(const std::vector<std::shared_ptr<Quendle::Screen>>& screens,
    const std::shared_ptr<Quendle::Flow>& flow, int previousNodeCount, int addedNodes, const QString& source,
    bool created)
{
    // A count of 0, as the older hook always reports, skips tracking.
    if (addedNodes > 0) {
        Tracker::track(QStringLiteral("Added screen to flow"),
            { { QStringLiteral("count"), addedNodes }, { QStringLiteral("from"), source } });
    }
    // A flow made here is what the flow-creating tip asked for.
    if (created && addedNodes > 0)
        hints().markStepCompleted(DashboardOnboardingStep::createFlow);
    // sent counts the screens asked for, null entries included, not the nodes that were actually
    // added.
    const int sent = int(screens.size());
    QWidget* window = viewIfLoaded() ? viewIfLoaded()->window() : nullptr;
    // Example: a flow holding 1 node gets 2 screens, so 1 <= 1 and 1 + 2 = 3 > 1, and the Flows
    // hint shows. With 0 nodes and 1 screen, 0 + 1 = 1 is not above 1, so a notice shows instead.
    // A flow that already holds 2 or more nodes never qualifies.
    if (m_followUps.showFlowsHint && hints().shouldShowHint(QStringLiteral("StartFlow")) && previousNodeCount <= 1
        && previousNodeCount + sent > 1) {
        // The first flow worth building: the Flows tab explains itself instead of a notice here.
        if (window) {
            // Clears any notices still open. The return below also skips closeFlowsHint, since the
            // hint has just been opened.
            Toast::dismissIn(window);
            ActionableToast::dismissIn(window);
        }
        m_followUps.showFlowsHint();
        return;
    }
    // For example the text reads flowScreenCountText(sent) followed by " added to flow".
    const QString message = DashboardHintRules::flowScreenCountText(sent) + tr(" added to flow");
    // Only a known flow inside a loaded project gets the "Go to Flow" action; otherwise the notice
    // is plain text.
    if (flow && m_project) {
        QStringList highlighted;
        for (const auto& screen : screens) {
            // Null screens are skipped, so only real identifiers get highlighted in the flow.
            if (screen)
                highlighted << text(screen->identifier());
        }
        QPointer<DashboardViewController> guard(this);
        const QString project = text(m_project->identifier);
        const QString flowIdentifier = text(flow->identifier());
        // The action captures plain strings and the guard, not the flow, so a click after the
        // controller is gone does nothing.
        ActionableToast::showFrom(*this, message, tr("Go to Flow"), 600, [guard, project, flowIdentifier, highlighted] {
            if (guard && guard->m_services.openRoute)
                guard->m_services.openRoute(Route::flow(project, flowIdentifier, highlighted));
        });
    } else {
        Toast::showFrom(*this, message, nullptr, 0, 600);
    }
    // Once the notice has taken the hint's place, any Flows hint still open is closed.
    if (m_followUps.closeFlowsHint)
        m_followUps.closeFlowsHint();
}

// Null when no sheet is stored or the stored object is of another type.
DashboardAddScreensToFlowSheet* DashboardViewController::addScreensToFlowSheet() const
{
    return qobject_cast<DashboardAddScreensToFlowSheet*>(m_addScreensToFlowSheet.data());
}

// Returns false when the hint has been dismissed or no view is loaded, and nothing is shown.
// Returns true when a sheet is showing, whether it was just made or was already open.
bool DashboardViewController::showAddScreensToFlowSheet(
    const std::shared_ptr<DashboardSection>& section, const std::shared_ptr<Quendle::Flow>& flow)
{
    const QString hint = QStringLiteral("AddScreensToFlow");
    if (!hints().shouldShowHint(hint) || !viewIfLoaded())
        return false;
    // An open sheet counts as shown, and it keeps the section and flow it was first made for.
    if (m_addScreensToFlowSheet)
        return true;
    auto* sheet = new DashboardAddScreensToFlowSheet;
    m_addScreensToFlowSheet = sheet;
    // "Learn more" leaves the sheet open and opens the article through openURL when that hook is
    // set, else through the link policy.
    connect(sheet, &DashboardAddScreensToFlowSheet::responded, this,
        [this, sheet, hint, section, flow](DashboardAddScreensToFlowSheet::Response response) {
            using Response = DashboardAddScreensToFlowSheet::Response;
            if (response == Response::learnMore) {
                const QUrl article(QStringLiteral("https://help.moxary.app/flows/adding-screens-to-flows"));
                if (m_services.openURL)
                    m_services.openURL(article);
                else
                    LinkPolicy::open(article);
                return;
            }
            // Every other response closes the sheet, and only confirm goes on to add the screens.
            sheet->dismiss();
            if (response != Response::confirm)
                return;
            // Once the hint is hidden, later calls stop at the first check and return false.
            hints().hideHint(hint);
            // The sections were rebuilt meanwhile: the one with the same identifier takes the screens.
            if (const auto current = sectionRecord(section->identifier()))
                addSectionScreensToFlow(current, flow, true);
            else
                addSectionScreensToFlow(section, flow, true);
        });
    presentAsSheet(sheet);
    return true;
}

// With no notice, an existing view is hidden but kept for reuse. With a notice, the view is made
// once and then gets the new text.
void DashboardViewController::updateRestrictedMemberHint(const std::optional<QString>& notice)
{
    if (!notice) {
        if (m_restrictedMemberHintView)
            m_restrictedMemberHintView->hide();
        return;
    }
    auto* layout = viewIfLoaded() ? qobject_cast<QVBoxLayout*>(viewIfLoaded()->layout()) : nullptr;
    // The view is made only when the page's layout is a vertical box; otherwise nothing shows.
    if (!m_restrictedMemberHintView && layout) {
        m_restrictedMemberHintView = new DashboardRestrictedMemberHintView(viewIfLoaded());
        // Above the guide to exporting designs, which fills the rest.
        QWidget* below = m_exportHintView ? static_cast<QWidget*>(m_exportHintView) : m_collectionView;
        layout->insertWidget(layout->indexOf(below), m_restrictedMemberHintView);
    }
    // Skipped when the view could not be made.
    if (auto* hint = static_cast<DashboardRestrictedMemberHintView*>(m_restrictedMemberHintView)) {
        hint->setText(*notice);
        hint->show();
    }
}

QString DashboardViewController::localExtensionName(const QUrl& manifest, const QString& homePath)
{
    if (!manifest.isLocalFile())
        return manifest.toString();
    // SkipEmptyParts drops the leading slash and doubled separators, so the comparison is by whole
    // parts: /Users/ab does not match a home of /Users/a.
    QStringList steps = QDir::cleanPath(manifest.toLocalFile()).split(u'/', Qt::SkipEmptyParts);
    const QStringList home = QDir::cleanPath(homePath).split(u'/', Qt::SkipEmptyParts);
    // The home folder itself is no file: it keeps its whole path.
    if (!home.isEmpty() && steps.size() > home.size() && steps.mid(0, home.size()) == home)
        steps = steps.mid(home.size());
    return steps.join(QStringLiteral(" \u25B8 "));
}

// Rebuilds the local extension list from the manifest URLs stored in the preferences of the
// project's barrel. Each entry gets a local identifier and the name from localExtensionName.
// fetchManifest is called on every entry before the list replaces the project's local extensions
// and the change is posted on the default center.
void DashboardViewController::loadLocalExtensions()
{
    if (!m_project)
        return;
    std::vector<std::shared_ptr<Quendle::Extension>> extensions;
    for (const QUrl& url :
        BarrelPreferencesController::shared().localExtensionManifestURLs(preferencesBarrel(*m_project))) {
        // A stored address that does not read as one names nothing to load.
        if (!url.isValid() || url.isEmpty())
            continue;
        const QString name = localExtensionName(url, QDir::homePath());
        extensions.push_back(std::make_shared<Quendle::Extension>(Quendle::Identifier::local(), name.toStdString(),
            std::nullopt, url.toString().toStdString(), false, std::vector<Quendle::BarrelMember::Partial> {},
            std::string()));
    }
    if (m_followUps.fetchManifest) {
        for (const auto& extension : extensions)
            m_followUps.fetchManifest(extension);
    }
    setLocalExtensions(*m_project, std::move(extensions), NotificationCenter::defaultCenter());
}

// True only when the project has no emojis yet and at least one integration's comma-separated
// scope grants "emoji:read". Example: "chat:write, emoji:read" splits into "chat:write" and "
// emoji:read", which matches once trimmed.
bool DashboardViewController::needsIntegrationEmojis(const Quendle::Project& project)
{
    if (project.emojis || !project.integration || !project.integration->slacks)
        return false;
    return std::any_of(project.integration->slacks->cbegin(), project.integration->slacks->cend(), [](const auto& slack) {
        if (!slack || !slack->scope)
            return false;
        const QStringList scopes = QString::fromStdString(*slack->scope).split(u',');
        return std::any_of(scopes.cbegin(), scopes.cend(),
            [](const QString& scope) { return scope.trimmed() == QLatin1String("emoji:read"); });
    });
}

// Needs a project, a hook and a need for emojis; if any of the three is missing, nothing is
// fetched.
void DashboardViewController::fetchIntegrationEmojisIfNeeded()
{
    if (!m_project || !m_followUps.fetchIntegrationEmojis || !needsIntegrationEmojis(*m_project))
        return;
    m_followUps.fetchIntegrationEmojis(m_project, [](const std::optional<Error>& error) {
        // Nothing shows them here; texts that use them later find them or go without.
        if (error)
            Logger::log(Logger::Level::error, QStringLiteral("Fetching integration emojis failed"), *error);
    });
}

// Starts separate loads, and each one is skipped when its hook is unset. None waits for another,
// except that the local extensions and the pending route are applied only after a successful
// extensions fetch.
void DashboardViewController::startLoadingFollowUps()
{
    if (!m_project)
        return;
    fetchIntegrationEmojisIfNeeded();
    QPointer<DashboardViewController> guard(this);
    // A project that has its extensions keeps them, and its local ones, as they are.
    if (!m_project->extensions && m_followUps.fetchExtensions) {
        m_followUps.fetchExtensions(m_project, [guard](const std::optional<Error>& error) {
            // A failed fetch leaves the lists as they were; there is nothing to tell.
            if (!guard || error)
                return;
            guard->loadLocalExtensions();
            guard->applyPendingRoute();
        });
    }
    // This load is started without waiting for an answer.
    if (m_followUps.fetchComponentData)
        m_followUps.fetchComponentData(m_project);
    // Both hooks must be set, and the predicate must approve, before anything is fetched.
    if (m_followUps.fetchLocalConnectedComponents && m_followUps.usesLocalConnectedComponents
        && m_followUps.usesLocalConnectedComponents()) {
        m_followUps.fetchLocalConnectedComponents(m_project, [guard](const std::optional<Error>& error) {
            // On success, or once the controller is gone, there is nothing to undo.
            if (!guard || !error)
                return;
            // What the configuration gave before may no longer hold: none is kept.
            LocalConnectedComponentsController::shared().connectedComponentsByBarrelIdentifier.clear();
            Logger::log(Logger::Level::error, QStringLiteral("Fetching local connected components failed"), *error);
        });
    }
}

// The base class is told first, then the dashboard's own windows and notices are cleared.
void DashboardViewController::viewDidDisappear()
{
    ViewController::viewDidDisappear();
    // The preview and the notices belong to the dashboard, not to the page shown next.
    if (auto* preview = previewWindow(); preview && preview->isVisible())
        preview->close();
    // Notices are looked up only in the window of a loaded view.
    if (QWidget* window = viewIfLoaded() ? viewIfLoaded()->window() : nullptr) {
        Toast::dismissIn(window);
        ActionableToast::dismissIn(window);
    }
    if (m_followUps.closeFlowsHint)
        m_followUps.closeFlowsHint();
}

} // namespace Moxary
