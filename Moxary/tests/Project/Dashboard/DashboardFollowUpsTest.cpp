/*
 * Exercises DashboardViewController through the follow-up work around loading and using a project:
 * empty-project notices, adding screens to flows, local extensions, component and emoji fetches,
 * load failures, performance transactions and odd project data. FollowUpsFixture builds a shown
 * dashboard over a small project and injects Services and FollowUpServices as lambdas that count
 * calls or hold completions, so each test decides when and how a fetch answers. Several singletons
 * are shared across tests (BarrelController, BarrelPreferencesController,
 * LocalConnectedComponentsController, Tracker, Logger), and the tests that touch them set them
 * back or clear them around their use. Screenshots are saved only when MOXARY_GRAB_DIR is set.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Controllers/Barrels/LocalConnectedComponentsController.h>
#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Project/Dashboard/DashboardAddScreensToFlowSheet.h>
#include <Moxary/Project/Dashboard/DashboardEmptyStatePreviewView.h>
#include <Moxary/Project/Dashboard/DashboardHintRules.h>
#include <Moxary/Project/Dashboard/DashboardHints.h>
#include <Moxary/Project/Dashboard/DashboardRestrictedMemberHintView.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Kit/ActionableToast.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/Kit/Toolbar.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/States/LoadingView.h>

#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Moxary/tests/Support/RecordingLogSink.h>
#include <Moxary/tests/Support/RecordingTracing.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Extension.h>
#include <Quendle/Flow.h>
#include <Quendle/Integration.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>
#include <Quendle/VariantGroup.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using namespace Moxary;
using Quendle::Identifier;
using Role = Quendle::BarrelMember::Role;
using Profession = Quendle::User::Profession;

namespace {

// Creates a screen with only its identifier and name set and no barrel; callers that need a barrel
// call setBarrel themselves.
std::shared_ptr<Quendle::Screen> makeScreen(const char* id, const char* name)
{
    return Quendle::Screen::make(Identifier(id), name, "", nullptr, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, nullptr, std::nullopt);
}

// Keeps hint state in memory: a hint shows only after its name is put in showable, and only until
// hideHint adds it to hidden. Completed onboarding steps are kept in call order.
class FlowHints final : public DashboardHints
{
public:
    std::set<QString> showable;
    std::set<QString> hidden;
    std::vector<DashboardOnboardingStep> completed;
    bool shouldShowHint(const QString& name) const override { return showable.contains(name) && !hidden.contains(name); }
    void hideHint(const QString& name) override { hidden.insert(name); }
    void markStepCompleted(DashboardOnboardingStep step) override { completed.push_back(step); }
};

// A project with "No Section" (Splash) and Billing (Invoice, Receipt, the last two a variant group),
// loaded at once.
struct FollowUpsFixture
{
    // Builds project p1 with Splash under the default section and the variant group
    // Invoice/Receipt under Billing, then creates the controller. Unless the caller supplies
    // fetchProject, the fetch answers success at once, so the dashboard is loaded on return.
    // signedInUser, openRoute, openURL and hints are overwritten on every construction so they
    // record into the fixture.
    explicit FollowUpsFixture(DashboardViewController::Services services = {},
        std::optional<DashboardViewController::FollowUpServices> followUps = std::nullopt)
    {
        project->identifier = Identifier("p1");
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens;
        for (const auto& [id, name] : std::vector<std::pair<const char*, const char*>> {
                 { "s0", "Splash" }, { "s1", "Invoice" }, { "s2", "Receipt" } }) {
            auto screen = makeScreen(id, name);
            // Each screen is tied to the project; one test later sets the barrel back to null to
            // see how selection copes.
            screen->setBarrel(project);
            screens.emplace(Identifier(id), screen);
        }
        using Member = Quendle::VariantGroup::Screen;
        auto group = std::make_shared<Quendle::VariantGroup>(Identifier("g"), "Paper",
            std::vector { std::make_shared<Member>(Identifier("s1"), "Invoice"),
                std::make_shared<Member>(Identifier("s2"), "Receipt") });
        project->setVariantGroups(std::vector { group });
        // Both members point to the group, and the odd-data cases expect Billing to show them as
        // one item.
        screens.at(Identifier("s1"))->setVariantGroup(group);
        screens.at(Identifier("s2"))->setVariantGroup(group);
        project->setScreensByIdentifier(std::move(screens));
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> sections;
        for (const auto& [id, name, placed] : std::vector<std::tuple<const char*, const char*, std::vector<Identifier>>> {
                 { "def", "Default", { Identifier("s0") } }, { "bill", "Billing", { Identifier("s1"), Identifier("s2") } } }) {
            auto section = std::make_shared<Quendle::Section>(
                Identifier(id), name, std::nullopt, placed, std::nullopt, std::nullopt);
            sections.emplace(section->identifier, section);
        }
        project->setSectionsByIdentifier(std::move(sections));
        project->rootSectionIdentifiers = std::vector { Identifier("def"), Identifier("bill") };
        // Collapsed state lives in the shared preferences per barrel and would otherwise survive
        // from an earlier test; removing both identifiers starts every fixture with both sections
        // expanded.
        BarrelPreferencesController::shared().removeCollapsedSectionIdentifiers({ "def", "bill" }, preferencesBarrel(*project));

        if (!services.fetchProject)
            services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
        services.signedInUser = [] { return std::shared_ptr<const Quendle::User>(); };
        // These lambdas capture this, so the fixture must stay where it was constructed for as
        // long as the dashboard can call them.
        services.openRoute = [this](const std::shared_ptr<Route>& route) { opened.push_back(route); };
        services.openURL = [this](const QUrl& url) { openedURLs.push_back(url); };
        services.hints = hints;
        dashboard = std::make_unique<DashboardViewController>(project, std::move(services));
        // Tests that need follow-ups during loading hold the fetch open with their own
        // fetchProject and answer it after the fixture exists, by which time these services are in
        // place.
        if (followUps)
            dashboard->setFollowUpServices(std::move(*followUps));
        // The view is sized and shown so the grid lays out and isVisibleTo checks refer to a real
        // layout.
        dashboard->view()->resize(1000, 800);
        dashboard->view()->show();
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<FlowHints> hints = std::make_shared<FlowHints>();
    std::unique_ptr<DashboardViewController> dashboard;
    std::vector<std::shared_ptr<Route>> opened;
    std::vector<QUrl> openedURLs;
};

// Routes analytics to a recording client for the lifetime of this scope, then turns sending off
// and removes the client, so later tests get no client.
struct TrackerScope
{
    TrackerScope()
    {
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
    }
    ~TrackerScope()
    {
        Tracker::setSendsEvents(false);
        Tracker::setClient(nullptr);
    }
    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
};

} // namespace

TEST(DashboardFollowUpsTest, AnEmptyProjectTellsAWorkspaceMemberWithoutPublishingRightsTheirRole)
{
    // The notice text expected for Role::pawn; the same string is checked on the shown dashboard
    // below.
    const QString reviewer = QStringLiteral("Your workspace role is Reviewer. If you need to publish designs, please "
                                            "reach out to your workspace Admins to update your role.");
    // Each row gives the facts and the expected pair: whether the filled-dashboard preview shows,
    // and the notice text if any. Only a workspace project with no publishing right, a profession
    // other than developer (none counts) and the role pawn or knight produce a notice here;
    // knight's text names Developer.
    const struct
    {
        bool workspace;
        bool mayPublish;
        std::optional<Profession> profession;
        std::optional<Role> role;
        DashboardHintRules::EmptyProjectViews views;
    } cases[] = {
        { true, false, Profession::designer, Role::pawn, { false, reviewer } },
        { true, false, std::nullopt, Role::knight,
            { false,
                QStringLiteral("Your workspace role is Developer. If you need to publish designs, please reach out to "
                               "your workspace Admins to update your role.") } },
        // A developer gets the preview of a filled dashboard, no notice.
        { true, false, Profession::developer, Role::pawn, { true, std::nullopt } },
        { true, true, Profession::designer, Role::rook, { false, std::nullopt } },
        // Project roles and no role are not the workspace's to change.
        { true, false, Profession::designer, Role::user, { false, std::nullopt } },
        { true, false, Profession::designer, std::nullopt, { false, std::nullopt } },
        { false, false, Profession::developer, Role::pawn, { false, std::nullopt } },
    };
    for (const auto& c : cases) {
        DashboardHintRules::EmptyProjectFacts facts { c.workspace, c.mayPublish, c.profession, c.role };
        // On failure the stream prints the facts, with -1 for a missing role.
        EXPECT_EQ(DashboardHintRules::emptyProjectViews(facts), c.views)
            << c.workspace << c.mayPublish << (c.role ? int(*c.role) : -1);
    }

    // On the dashboard: the note stands above the guide to exporting designs.
    auto project = std::make_shared<Quendle::Project>();
    // Both maps start empty, so the project counts as empty.
    project->identifier = Identifier("5f1a0000000000000000ee11");
    project->setScreensByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> {});
    project->setSectionsByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> {});
    const auto workspace = BarrelSource::organization(Identifier("5f1a0000000000000000ee19"));
    // Hands the project to the workspace in the shared BarrelController so the dashboard treats it
    // as a workspace project; the call at the end hands the workspace an empty list again.
    BarrelController::shared().applyFetchedProjects(workspace, { project });
    auto user = std::make_shared<Quendle::User>(Identifier("u1"), "reviewer@example.test");
    const struct
    {
        std::optional<Profession> profession;
        std::optional<Role> role;
        bool notice;
    } shown[] = {
        { Profession::designer, Role::pawn, true },
        { Profession::developer, Role::pawn, false },
        { Profession::designer, Role::queen, false },
    };
    for (const auto& c : shown) {
        user->profession = c.profession;
        // Members are replaced in each case, so only this user's current role applies.
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(user, c.role, std::nullopt, std::nullopt) });
        DashboardViewController::Services services;
        services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
        services.signedInUser = [&] { return std::shared_ptr<const Quendle::User>(user); };
        DashboardViewController dashboard(project, std::move(services));
        dashboard.view()->resize(1000, 800);
        dashboard.view()->show();
        // qobject_cast gives null when there is no hint view, and the check treats that the same
        // as hidden.
        auto* hint = qobject_cast<DashboardRestrictedMemberHintView*>(dashboard.restrictedMemberHintView());
        EXPECT_EQ(hint && hint->isVisibleTo(dashboard.view()), c.notice);
        if (c.notice) {
            ASSERT_TRUE(hint);
            EXPECT_EQ(hint->descriptionTextField()->text(), reviewer);
            EXPECT_EQ(hint->descriptionTextField()->textFormat(), Qt::PlainText);
            ASSERT_TRUE(dashboard.exportHintView());
            // QRect::bottom() is top + height - 1, so bottom < top + 1 means the hint ends at or
            // above the export guide's top edge.
            EXPECT_LT(hint->geometry().bottom(), dashboard.exportHintView()->geometry().top() + 1);
            if (const QString folder = qEnvironmentVariable("MOXARY_GRAB_DIR"); !folder.isEmpty())
                dashboard.view()->grab().save(folder + QStringLiteral("/dasha-restricted-member.png"));
        }
        // Screens arriving take the note away.
        auto screen = makeScreen("n1", "New");
        screen->setBarrel(project);
        // A new screen plus updateContent makes the project non-empty; the map is emptied again
        // below so the next case starts from an empty project.
        project->setScreensByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> { { Identifier("n1"), screen } });
        dashboard.updateContent();
        EXPECT_FALSE(hint && hint->isVisibleTo(dashboard.view()));
        project->setScreensByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> {});
    }
    BarrelController::shared().applyFetchedProjects(workspace, {});
}

TEST(DashboardFollowUpsTest, ScreensAddedToAFlowAreAnnouncedWithAWayToTheFlow)
{
    TrackerScope tracker;
    Testing::RecordingDialogs dialogs;
    // Each addScreensToFlow call is stored with its completion, so the test answers it later, the
    // way an asynchronous reply would arrive.
    struct Request
    {
        QStringList names;
        std::shared_ptr<Quendle::Flow> flow;
        DashboardViewController::FollowUpServices::FlowCompletion completion;
    };
    std::vector<Request> requests;
    int flowsHints = 0;
    int flowsHintsClosed = 0;
    DashboardViewController::FollowUpServices followUps;
    followUps.addScreensToFlow = [&](const auto& screens, const auto& flow, auto completion) {
        QStringList names;
        for (const auto& screen : screens)
            names << QString::fromStdString(screen->name());
        requests.push_back({ names, flow, std::move(completion) });
    };
    followUps.showFlowsHint = [&] { ++flowsHints; };
    followUps.closeFlowsHint = [&] { ++flowsHintsClosed; };
    FollowUpsFixture fixture({}, followUps);
    auto& dashboard = *fixture.dashboard;
    QWidget* window = dashboard.view()->window();
    const auto made = Quendle::Flow::create(Identifier("f1"), "Checkout",
        Quendle::Flow::Nodes { std::make_shared<Quendle::Flow::ScreenNode>(Identifier("n1"), std::nullopt, nullptr) },
        std::nullopt, std::nullopt, std::nullopt);

    // A new flow from the default section's one screen.
    dashboard.addSectionScreensToFlow(dashboard.sections().front(), nullptr);
    // A null flow asks for a new flow, and the request carries the front section's screens, which
    // is Splash only.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.back().names, QStringList { "Splash" });
    // Events are cleared so the one counted below comes from the completion alone.
    tracker.analytics->events.clear();
    // Answers with the created flow, one added node and no error. That produces the toast, the
    // analytics event, the onboarding step and the closing of the Flows hint.
    requests.back().completion(made, 1, std::nullopt);
    auto* toast = ActionableToast::of(window);
    ASSERT_TRUE(toast);
    EXPECT_TRUE(toast->findChildren<QLabel*>().size() > 0);
    QStringList texts;
    for (auto* label : toast->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("1 screen added to flow")) << texts.join('|').toStdString();
    EXPECT_EQ(toast->actionButton()->text(), "Go to Flow");
    if (const QString folder = qEnvironmentVariable("MOXARY_GRAB_DIR"); !folder.isEmpty()) {
        window->grab().save(folder + QStringLiteral("/dasha-flow-notice.png"));
    }
    // Go to Flow opens a flow route for f1 that highlights the screens just sent.
    toast->actionButton()->click();
    ASSERT_EQ(fixture.opened.size(), 1u);
    EXPECT_EQ(fixture.opened.back()->destination(), Route::Destination::flow);
    EXPECT_EQ(fixture.opened.back()->flowIdentifier, "f1");
    EXPECT_EQ(fixture.opened.back()->highlightedScreenIdentifiers, QStringList { "s0" });
    ASSERT_EQ(tracker.analytics->events.size(), 1u);
    EXPECT_EQ(tracker.analytics->events.front().name, "Added screen to flow");
    EXPECT_EQ(tracker.analytics->events.front().properties.value("count"), 1);
    EXPECT_EQ(tracker.analytics->events.front().properties.value("from"), "Section");
    // A new flow completes the createFlow step. The Flows hint is closed once and not shown,
    // because StartFlow is not yet showable.
    EXPECT_EQ(fixture.hints->completed, std::vector { DashboardOnboardingStep::createFlow });
    EXPECT_EQ(flowsHints, 0);
    EXPECT_EQ(flowsHintsClosed, 1);

    // The first flow worth building, while the Flows tab's hint may still show: the hint instead
    // of the notice.
    fixture.hints->showable.insert("StartFlow");
    // The previous toast is dismissed so the check below sees only what this request produces.
    ActionableToast::dismissIn(window);
    const auto& screens = *fixture.project->screensByIdentifier();
    // Receipt belongs to the variant group but is sent on its own; the request lists exactly the
    // two screens given.
    dashboard.sendScreensToFlow({ screens.at(Identifier("s0")), screens.at(Identifier("s2")) }, nullptr,
        QStringLiteral("Screen Contextual Menu"));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests.back().names, (QStringList { "Splash", "Receipt" }));
    requests.back().completion(made, 2, std::nullopt);
    // With StartFlow showable, the completion shows the Flows hint instead of a toast.
    EXPECT_EQ(flowsHints, 1);
    EXPECT_FALSE(ActionableToast::of(window) && ActionableToast::of(window)->isVisible());

    // Screens into an existing flow: the nodes the request added are counted; the flow-creating
    // step is not done by that.
    fixture.hints->showable.clear();
    fixture.hints->completed.clear();
    tracker.analytics->events.clear();
    dashboard.sendScreensToFlow({ screens.at(Identifier("s0")) }, made, QStringLiteral("Screen Contextual Menu"));
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests.back().flow, made);
    // Adding into the existing flow made leaves completed empty, and the event records the source
    // given to sendScreensToFlow.
    requests.back().completion(made, 1, std::nullopt);
    EXPECT_TRUE(fixture.hints->completed.empty());
    ASSERT_EQ(tracker.analytics->events.size(), 1u);
    EXPECT_EQ(tracker.analytics->events.front().properties.value("from"), "Screen Contextual Menu");
    ASSERT_TRUE(ActionableToast::of(window));

    // Refusals are told with the request's title; nothing is announced.
    const struct
    {
        std::shared_ptr<Quendle::Flow> target;
        const char* title;
    } refusals[] = { { nullptr, "Creating flow failed" }, { made, "Adding screens to flow failed" } };
    // Each refusal answers with a null flow, zero nodes and an error; the dialog title depends
    // only on whether an existing flow was targeted.
    for (const auto& refusal : refusals) {
        tracker.analytics->events.clear();
        dashboard.sendScreensToFlow({ fixture.project->screensByIdentifier()->at(Identifier("s0")) }, refusal.target,
            QStringLiteral("Screen Contextual Menu"));
        requests.back().completion(nullptr, 0, Error(QStringLiteral("test"), 1, QStringLiteral("Offline")));
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown.back().alert.messageText, refusal.title);
        EXPECT_TRUE(tracker.analytics->events.empty());
    }
    // No refusal showed the Flows hint, so the one from the StartFlow step is still the only one.
    EXPECT_EQ(flowsHints, 1);
}

TEST(DashboardFollowUpsTest, LocalExtensionsAreNamedAfterTheirManifestsPath)
{
    // Passed in instead of the real home folder so the expected names do not depend on the
    // machine.
    const QString home = QStringLiteral("/home/ada");
    const struct
    {
        QUrl url;
        QString name;
    } cases[] = {
        { QUrl::fromLocalFile("/home/ada/Dev/ext/manifest.json"), QStringLiteral("Dev \u25B8 ext \u25B8 manifest.json") },
        { QUrl::fromLocalFile("/opt/ext/manifest.json"), QStringLiteral("opt \u25B8 ext \u25B8 manifest.json") },
        // A sibling folder whose name starts like the home folder is outside it.
        { QUrl::fromLocalFile("/home/adam/x.json"), QStringLiteral("home \u25B8 adam \u25B8 x.json") },
        { QUrl::fromLocalFile("/home/ada/../bob/m.json"), QStringLiteral("home \u25B8 bob \u25B8 m.json") },
        { QUrl::fromLocalFile("/home/ada"), QStringLiteral("home \u25B8 ada") },
        { QUrl("https://example.test/ext/manifest.json"), QStringLiteral("https://example.test/ext/manifest.json") },
    };
    // Inside home, the name is the path below home; outside it, the name is the whole path without
    // its leading slash. In both cases the parts are joined by the separator character between
    // spaces. /home/adam shares a text prefix with /home/ada but is not under it. /home/ada/../bob
    // resolves to /home/bob before the check. Home itself falls back to the full path, and a
    // non-file URL comes back as its full string.
    for (const auto& c : cases)
        EXPECT_EQ(DashboardViewController::localExtensionName(c.url, home), c.name) << c.url.toString().toStdString();
}

TEST(DashboardFollowUpsTest, LoadingFetchesMissingExtensionsThenTheLocalOnes)
{
    // Fetched: none when the project has its list, else once; the local ones follow a success only.
    const struct
    {
        bool hasList;
        std::optional<Error> answer;
        int fetches;
        std::size_t local;
    } cases[] = {
        { true, std::nullopt, 0, 0 },
        { false, std::nullopt, 1, 2 },
        { false, Error(QStringLiteral("test"), 1, QStringLiteral("Offline")), 1, 0 },
    };
    for (const auto& c : cases) {
        int fetches = 0;
        int manifests = 0;
        DashboardViewController::FollowUpServices followUps;
        // On success, sets the project's extension list to an empty vector. An empty but present
        // list counts as having one, as the hasList case shows. The completion gets the case's
        // answer either way.
        followUps.fetchExtensions = [&](const auto& project, auto completion) {
            ++fetches;
            if (!c.answer)
                project->extensions = std::vector<std::shared_ptr<Quendle::Extension>> {};
            completion(c.answer);
        };
        followUps.fetchManifest = [&](const auto&) { ++manifests; };
        DashboardViewController::Services services;
        std::function<void(const std::optional<Error>&)> answerFetch;
        // The project fetch is held open so follow-ups run only when the test answers it.
        services.fetchProject = [&](const auto&, auto completion) { answerFetch = std::move(completion); };
        FollowUpsFixture fixture(std::move(services), followUps);
        if (c.hasList)
            fixture.project->extensions = std::vector<std::shared_ptr<Quendle::Extension>> {};
        // Three saved URLs: a local file inside the real home, an empty URL, and a remote one.
        // Where locals are built, two are expected, so the empty URL is skipped. They are set
        // before the fetch is answered, which is when they are read.
        BarrelPreferencesController::shared().setLocalExtensionManifestURLs(
            { QUrl::fromLocalFile(QDir::homePath() + "/Dev/ext/manifest.json"), QUrl(), QUrl("https://example.test/m.json") },
            preferencesBarrel(*fixture.project));
        ASSERT_TRUE(answerFetch);
        answerFetch(std::nullopt);
        EXPECT_EQ(fetches, c.fetches);
        // An unset localExtensions counts as zero; it is set only in the case whose extension
        // fetch succeeded.
        EXPECT_EQ(fixture.project->localExtensions ? fixture.project->localExtensions->size() : 0u, c.local);
        // One manifest fetch is expected per local extension built.
        EXPECT_EQ(manifests, int(c.local));
        if (c.local) {
            const auto& local = *fixture.project->localExtensions;
            EXPECT_EQ(local[0]->name, "Dev \u25B8 ext \u25B8 manifest.json");
            EXPECT_TRUE(local[0]->identifier.isLocal());
            EXPECT_EQ(local[1]->manifestURL, "https://example.test/m.json");
        }
        // Clears the shared preference so the next case and later tests start without local
        // manifests.
        BarrelPreferencesController::shared().setLocalExtensionManifestURLs({}, preferencesBarrel(*fixture.project));
    }
}

TEST(DashboardFollowUpsTest, AFailedLoadTellsDecodingFromFetchingAndOnlyFetchingRetries)
{
    const struct
    {
        Error error;
        const char* title;
        bool retry;
    } cases[] = {
        { NetworkFailure::decoding(QStringLiteral("Project"), QStringLiteral("Expected an object")), "Decoding project failed", false },
        { Error(QStringLiteral("test"), 1, QStringLiteral("Offline")), "Fetching project failed", true },
    };
    // A decoding failure shows a description asking the user to get in touch and offers no retry.
    // Any other error shows its title with a retry button that fetches again.
    for (const auto& c : cases) {
        int fetches = 0;
        std::function<void(const std::optional<Error>&)> answer;
        DashboardViewController::Services services;
        services.fetchProject = [&](const auto&, auto completion) {
            ++fetches;
            answer = std::move(completion);
        };
        FollowUpsFixture fixture(std::move(services));
        // Answers the fixture's first fetch with the case's error.
        answer(c.error);
        auto* loading = fixture.dashboard->loadingView();
        ASSERT_TRUE(loading);
        // The grid never fills from a failed load.
        EXPECT_TRUE(fixture.dashboard->sections().empty());
        if (c.retry) {
            const auto* failed = std::get_if<LoadingView::FailedWithError>(&loading->status());
            ASSERT_TRUE(failed);
            EXPECT_EQ(failed->title, c.title);
            // Retry makes a second fetchProject call.
            loading->retryButtonClicked();
            EXPECT_EQ(fetches, 2);
        } else {
            const auto* failed = std::get_if<LoadingView::FailedWithDescription>(&loading->status());
            ASSERT_TRUE(failed);
            EXPECT_EQ(failed->title, c.title);
            ASSERT_TRUE(failed->description);
            EXPECT_TRUE(failed->description->contains("please contact us at"));
            EXPECT_EQ(fetches, 1);
        }
    }
}

TEST(DashboardFollowUpsTest, TheProjectNavigationEndsWhenTheDashboardShowsTheLoadedProject)
{
    // Records tracing with only the projectNavigation transaction enabled by the JSON list; a
    // navigation for p1 is started before the dashboard exists.
    Testing::RecordingPerformance performance(R"(["projectNavigation"])");
    performance.transactions.startProjectNavigationTransaction(QStringLiteral("p1"));
    std::function<void(const std::optional<Error>&)> answer;
    DashboardViewController::Services services;
    services.fetchProject = [&](const auto&, auto completion) { answer = std::move(completion); };
    // The dashboard reaches the transactions through this accessor.
    services.performance = [&]() -> PerformanceTransactions& { return performance.transactions; };
    FollowUpsFixture fixture(std::move(services));
    const QStringList started { QStringLiteral("start user.navigation.project") };

    // A failed load leaves the navigation open: trying again may still show the project.
    answer(Error(QStringLiteral("test"), 1, QStringLiteral("Offline")));
    // Events are drained so any finish queued on the event loop would have run before the log is
    // read.
    Testing::drainEvents();
    EXPECT_EQ(performance.tracing->log, started);
    ASSERT_TRUE(fixture.dashboard->loadingView());
    fixture.dashboard->loadingView()->retryButtonClicked();
    answer(std::nullopt);
    Testing::drainEvents();
    // Only the successful retry ends the navigation; the transaction is then cleared and tagged
    // with the project identifier.
    EXPECT_EQ(performance.tracing->log, started + QStringList { QStringLiteral("finish user.navigation.project") });
    EXPECT_FALSE(performance.transactions.projectNavigationTransaction);
    EXPECT_EQ(performance.tracing->transactions.front()->tags.value(QStringLiteral("barrelIdentifier")),
        QStringLiteral("p1"));
}

TEST(DashboardFollowUpsTest, ASelectedScreenWhoseProjectWentAwayIsLeftAlone)
{
    FollowUpsFixture fixture;
    auto& dashboard = *fixture.dashboard;
    auto* grid = dashboard.collectionView();
    // The variant group's item in Billing, and the default section's screen.
    grid->setSelectedIndexPaths({ { 1, 0 }, { 0, 0 } });
    ASSERT_EQ(dashboard.selectedScreens().size(), 2u);
    // The screens lose their project while the grid still shows them.
    for (const auto& [identifier, screen] : *fixture.project->screensByIdentifier())
        screen->setBarrel(nullptr);

    // With the barrel gone, only the selected screens themselves come back, without Receipt. Their
    // order is grid order (Splash, then Invoice), not the order in which they were selected.
    const auto alone = dashboard.selectedScreensIncludingVariants();
    ASSERT_EQ(alone.size(), 2u);
    EXPECT_EQ(alone[0]->name(), "Splash");
    EXPECT_EQ(alone[1]->name(), "Invoice");
    // Return and slash on the remaining selection must open neither a route nor a URL.
    grid->setSelectedIndexPaths({ { 1, 0 } });
    for (const auto& [key, modifiers] : std::vector<std::pair<int, Qt::KeyboardModifiers>> {
             { Qt::Key_Return, Qt::NoModifier }, { Qt::Key_Slash, Qt::NoModifier } })
        dashboard.handleGridKey(key, modifiers);
    EXPECT_TRUE(fixture.opened.empty());
    EXPECT_TRUE(fixture.openedURLs.empty());
    // The preview stands for the one screen it can show.
    const auto previewed = dashboard.previewScreens();
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(previewed.front()->name(), "Invoice");
}

TEST(DashboardFollowUpsTest, LoadingAsksForComponentDataAndReadsLocalComponentsOnlyWhenChosen)
{
    // Installs a recording log sink; Logger::setSinks({}) at the end removes it.
    auto log = Testing::RecordingLogSink::install();
    const struct
    {
        bool usesLocal;
        std::optional<Error> localAnswer;
        int localReads;
        bool cleared;
    } cases[] = {
        { false, std::nullopt, 0, false },
        { true, std::nullopt, 1, false },
        { true, Error(QStringLiteral("test"), 1, QStringLiteral("Companion not running")), 1, true },
    };
    for (const auto& c : cases) {
        // A shared cache keyed by barrel identifier. An unrelated entry is seeded so the check can
        // see whether a failed local read empties the whole map.
        auto& local = LocalConnectedComponentsController::shared().connectedComponentsByBarrelIdentifier;
        local.emplace(Identifier("kept"), LocalConnectedComponentsController::Components {});
        std::vector<std::shared_ptr<Quendle::Project>> asked;
        int localReads = 0;
        DashboardViewController::FollowUpServices followUps;
        followUps.fetchComponentData = [&](const auto& project) { asked.push_back(project); };
        followUps.usesLocalConnectedComponents = [&] { return c.usesLocal; };
        followUps.fetchLocalConnectedComponents = [&](const auto&, auto completion) {
            ++localReads;
            completion(c.localAnswer);
        };
        DashboardViewController::Services services;
        std::function<void(const std::optional<Error>&)> answerFetch;
        services.fetchProject = [&](const auto&, auto completion) { answerFetch = std::move(completion); };
        FollowUpsFixture fixture(std::move(services), followUps);
        // Nothing before the project's details are in.
        EXPECT_TRUE(asked.empty());
        EXPECT_EQ(localReads, 0);
        // Earlier log output is discarded, so only logs from the answered fetch are checked.
        log->texts();
        log->payloads.clear();
        answerFetch(std::nullopt);
        // Component data is requested exactly once, for this project, after the project fetch
        // succeeds. Local components are read only when usesLocalConnectedComponents returns true,
        // and a failed read empties the shared map and logs.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked.front(), fixture.project);
        EXPECT_EQ(localReads, c.localReads);
        EXPECT_EQ(local.empty(), c.cleared);
        EXPECT_EQ(log->texts().join('\n').contains("Fetching local connected components failed"), c.cleared);
        // Cleared for the next case, which seeds it again.
        local.clear();
    }
    Logger::setSinks({});
}

TEST(DashboardFollowUpsTest, TheFirstSectionAddedToAFlowExplainsFlowsAndAddsOnlyOnConfirmation)
{
    using Response = DashboardAddScreensToFlowSheet::Response;
    const struct
    {
        Response response;
        std::size_t requests;
        bool hidden;
        std::size_t opened;
    } cases[] = {
        { Response::confirm, 1, true, 0 },
        { Response::cancel, 0, false, 0 },
        { Response::learnMore, 0, false, 1 },
    };
    // Confirm adds Splash and hides the AddScreensToFlow hint. Cancel does neither. Learn More
    // opens one https URL and adds nothing.
    for (const auto& c : cases) {
        std::vector<QStringList> requests;
        DashboardViewController::FollowUpServices followUps;
        followUps.addScreensToFlow = [&](const auto& screens, const auto&, auto) {
            QStringList names;
            for (const auto& screen : screens)
                names << QString::fromStdString(screen->name());
            requests.push_back(names);
        };
        FollowUpsFixture fixture({}, followUps);
        // With AddScreensToFlow showable, the first add goes through the explanatory sheet instead
        // of a direct request.
        fixture.hints->showable.insert("AddScreensToFlow");
        auto& dashboard = *fixture.dashboard;
        dashboard.addSectionScreensToFlow(dashboard.sections().front(), nullptr);
        auto* sheet = dashboard.addScreensToFlowSheet();
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(requests.empty());
        EXPECT_EQ(sheet->titleTextField()->text(), "Add Screens to Flow");
        EXPECT_EQ(sheet->toolbar()->submitButton()->title(), "Add Screens to Flow");
        // A second click while it shows asks nothing more.
        dashboard.addSectionScreensToFlow(dashboard.sections().front(), nullptr);
        // The repeated click left the same sheet in place, and requests is still empty at this
        // point.
        EXPECT_EQ(dashboard.addScreensToFlowSheet(), sheet);
        if (c.response == Response::confirm && !qEnvironmentVariable("MOXARY_GRAB_DIR").isEmpty())
            sheet->view()->grab().save(qEnvironmentVariable("MOXARY_GRAB_DIR") + QStringLiteral("/dasha-flow-sheet.png"));
        switch (c.response) {
        case Response::confirm:
            sheet->toolbar()->submitButton()->click();
            break;
        case Response::cancel:
            sheet->toolbar()->cancelButton()->click();
            break;
        case Response::learnMore:
            sheet->learnMoreButton()->click();
            break;
        }
        EXPECT_EQ(requests.size(), c.requests);
        if (c.requests) {
            EXPECT_EQ(requests.front(), QStringList { "Splash" });
        }
        EXPECT_EQ(fixture.hints->hidden.contains("AddScreensToFlow"), c.hidden);
        ASSERT_EQ(fixture.openedURLs.size(), c.opened);
        if (c.opened) {
            EXPECT_EQ(fixture.openedURLs.front().scheme(), "https");
        }
    }
}

TEST(DashboardFollowUpsTest, TheElevatorButtonShowsFromThreeSectionsOn)
{
    FollowUpsFixture fixture;
    auto& dashboard = *fixture.dashboard;
    auto* button = dashboard.elevatorButton();
    QWidget* header = dashboard.headerViewController()->view();
    // Two sections keep the button hidden; isVisibleTo is checked against the header view.
    ASSERT_EQ(dashboard.sections().size(), 2u);
    EXPECT_FALSE(button->isVisibleTo(header));
    auto section = std::make_shared<Quendle::Section>(
        Identifier("more"), "More", std::nullopt, std::vector<Identifier> {}, std::nullopt, std::nullopt);
    // The section is added both to the map and to the roots; updateContent then rebuilds to three
    // sections and shows the button.
    fixture.project->modifySectionsByIdentifier([&](auto& sections) { sections->emplace(section->identifier, section); });
    fixture.project->rootSectionIdentifiers->push_back(section->identifier);
    dashboard.updateContent();
    ASSERT_EQ(dashboard.sections().size(), 3u);
    EXPECT_TRUE(button->isVisibleTo(header));
}

TEST(DashboardFollowUpsTest, ThumbnailsCarryTheTagOfTheGroupShownOnThumbnailsOnly)
{
    FollowUpsFixture fixture;
    auto& dashboard = *fixture.dashboard;
    auto& project = *fixture.project;
    auto review = std::make_shared<Quendle::Tag>(Identifier("t-review"), "In review", std::nullopt, nullptr);
    auto phone = std::make_shared<Quendle::Tag>(Identifier("t-phone"), "Phone", std::nullopt, nullptr);
    project.setTagsByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Tag>> {
        { review->identifier, review }, { phone->identifier, phone } });
    const auto splash = project.screensByIdentifier()->at(Identifier("s0"));
    splash->setTagIdentifiers(std::vector { phone->identifier, review->identifier });
    using Kind = Quendle::TagGroup::Kind;
    const struct
    {
        std::optional<bool> statusShown;
        std::optional<bool> devicesShown;
        const char* tag;
    } cases[] = {
        { true, false, "In review" },
        { false, std::nullopt, nullptr },
        { std::nullopt, std::nullopt, nullptr },
        { false, true, "Phone" },
    };
    // Splash carries both tags. The returned tag comes from whichever group has its thumbnail
    // setting true, status kind or not. False or unset on both groups gives none, so an unset
    // setting does not count as shown.
    for (const auto& c : cases) {
        project.setTagGroups(std::vector {
            std::make_shared<Quendle::TagGroup>(Identifier("g-status"), "Status", Kind::status, "a0", c.statusShown,
                std::vector { review->identifier }, Quendle::TagGroup::TagsOrderBy::none),
            std::make_shared<Quendle::TagGroup>(Identifier("g-devices"), "Devices", std::nullopt, "a1", c.devicesShown,
                std::vector { phone->identifier }, Quendle::TagGroup::TagsOrderBy::none) });
        // Content is rebuilt after the groups are replaced and before statusTag is asked.
        dashboard.updateContent();
        const auto tag = dashboard.statusTag(*splash);
        if (!c.tag) {
            EXPECT_FALSE(tag);
            continue;
        }
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->name, c.tag);
    }
}

TEST(DashboardFollowUpsTest, HidingTheDashboardTakesItsNoticesAndTheFlowsHintAlong)
{
    int closed = 0;
    DashboardViewController::FollowUpServices followUps;
    followUps.closeFlowsHint = [&] { ++closed; };
    FollowUpsFixture fixture({}, followUps);
    // The toast attaches to host, which is the dashboard view's top-level parent here.
    QWidget host;
    host.resize(1000, 800);
    fixture.dashboard->view()->setParent(&host);
    host.show();
    fixture.dashboard->view()->show();
    ActionableToast::showFrom(*fixture.dashboard, "1 screen added to flow", "Go to Flow", 600, [] { });
    ASSERT_TRUE(ActionableToast::of(&host));
    // Reset after showing, so only closes caused by hiding are counted.
    closed = 0;
    fixture.dashboard->view()->hide();
    EXPECT_FALSE(ActionableToast::of(&host) && ActionableToast::of(&host)->isVisible());
    EXPECT_EQ(closed, 1);
    // host is declared after the fixture, so it is destroyed first; unparenting keeps it from
    // deleting the dashboard's view as one of its children.
    fixture.dashboard->view()->setParent(nullptr);
}

TEST(DashboardFollowUpsTest, OpeningTheDashboardForgetsTheProjectsComponentUsageCounts)
{
    auto project = std::make_shared<Quendle::Project>();
    // Each map gets one entry with a null value, so emptiness after loading is observable.
    project->componentUsageStatisticsBySourceIdentifiers.emplace(Identifier("c1"), nullptr);
    project->virtualComponentUsageStatisticsBySourceIdentifiers.emplace(Identifier("c2"), nullptr);
    project->virtualComponentsBySourceIdentifiers.emplace(Identifier("c3"), nullptr);
    DashboardViewController::Services services;
    // The fetch never answers, so only view loading is under check.
    services.fetchProject = [](const auto&, auto) { };
    DashboardViewController dashboard(project, std::move(services));
    // Constructing the controller leaves the maps alone; loading the view empties all three.
    EXPECT_EQ(project->componentUsageStatisticsBySourceIdentifiers.size(), 1u);
    dashboard.loadViewIfNeeded();
    EXPECT_TRUE(project->componentUsageStatisticsBySourceIdentifiers.empty());
    EXPECT_TRUE(project->virtualComponentUsageStatisticsBySourceIdentifiers.empty());
    EXPECT_TRUE(project->virtualComponentsBySourceIdentifiers.empty());
}

TEST(DashboardFollowUpsTest, EmojisAreFetchedOnlyForASlackThatMayReadThemAndNotTwice)
{
    // Builds a Slack integration with only its scope set.
    const auto slack = [](std::optional<std::string> scope) {
        auto made = std::make_shared<Quendle::IntegrationSlack>();
        made->scope = std::move(scope);
        return made;
    };
    const struct
    {
        std::vector<std::optional<std::string>> scopes;
        bool emojisLoaded;
        bool fetched;
    } cases[] = {
        { { "identify,incoming-webhook,emoji:read" }, false, true },
        { { "identify,incoming-webhook", "links:read, emoji:read" }, false, true },
        { { "identify,emoji:read" }, true, false },
        { { "identify,incoming-webhook", std::nullopt, "" }, false, false },
        // A scope that merely contains the name grants nothing.
        { { "emoji:readonly,xemoji:read" }, false, false },
        { {}, false, false },
    };
    auto log = Testing::RecordingLogSink::install();
    // One fetch is expected when some Slack's comma-separated scope has the exact token emoji:read
    // (a space after the comma is allowed) and no emoji list is loaded yet. A missing or empty
    // scope, longer or prefixed tokens, and no Slack at all fetch nothing.
    for (const auto& c : cases) {
        int fetches = 0;
        DashboardViewController::FollowUpServices followUps;
        // Every fetch fails, so each fetch that happened leaves a logged failure.
        followUps.fetchIntegrationEmojis = [&](const auto&, auto completion) {
            ++fetches;
            completion(Error(QStringLiteral("test"), 1, QStringLiteral("Slack refused")));
        };
        DashboardViewController::Services services;
        std::function<void(const std::optional<Error>&)> answerFetch;
        services.fetchProject = [&](const auto&, auto completion) { answerFetch = std::move(completion); };
        FollowUpsFixture fixture(std::move(services), followUps);
        std::vector<std::shared_ptr<Quendle::IntegrationSlack>> slacks;
        for (const auto& scope : c.scopes)
            slacks.push_back(slack(scope));
        // The integration is set after the fixture is built but before the held project fetch is
        // answered, which is when emojis are considered.
        fixture.project->integration = std::make_shared<Quendle::Integration>(slacks, nullptr, std::nullopt);
        // An existing emoji list counts as loaded, even an empty one.
        if (c.emojisLoaded)
            fixture.project->emojis = std::vector<std::shared_ptr<Quendle::IntegrationEmoji>> {};
        log->texts();
        log->payloads.clear();
        answerFetch(std::nullopt);
        EXPECT_EQ(fetches, c.fetched ? 1 : 0);
        EXPECT_EQ(log->texts().join('\n').contains("Fetching integration emojis failed"), c.fetched);
    }
    Logger::setSinks({});
}

TEST(DashboardFollowUpsTest, OddProjectDataLoadsWithWhatCanBeShown)
{
    using Change = std::function<void(Quendle::Project&)>;
    // Inserts identifiers at the front of Billing's screen list, ahead of its real screens.
    const auto addToBilling = [](Quendle::Project& project, std::vector<Identifier> more) {
        auto& billing = project.sectionsByIdentifier()->at(Identifier("bill"));
        billing->screenIdentifiers.insert(billing->screenIdentifiers.begin(), more.begin(), more.end());
    };
    const struct
    {
        const char* what;
        Change change;
        QStringList titles;
        int billingItems;
    } cases[] = {
        { "root identifiers naming no section",
            [](Quendle::Project& project) {
                project.rootSectionIdentifiers->push_back(Identifier("gone"));
                project.rootSectionIdentifiers->push_back(Identifier("gone"));
            },
            { "No Section", "Billing" }, 1 },
        { "screens the project does not have",
            [addToBilling](Quendle::Project& project) { addToBilling(project, { Identifier("missing"), Identifier("gone") }); },
            { "No Section", "Billing" }, 1 },
        { "subsections naming no section, or the section itself",
            [](Quendle::Project& project) {
                project.sectionsByIdentifier()->at(Identifier("bill"))->sectionIdentifiers
                    = std::vector { Identifier("gone"), Identifier("bill") };
            },
            { "No Section", "Billing" }, 1 },
        { "a section listed twice at the top",
            [](Quendle::Project& project) { project.rootSectionIdentifiers->push_back(Identifier("bill")); },
            { "No Section", "Billing" }, 1 },
        { "no root identifiers at all",
            [](Quendle::Project& project) { project.rootSectionIdentifiers.reset(); }, {}, -1 },
        { "a flow without nodes",
            [](Quendle::Project& project) {
                project.setFlows(std::vector<std::shared_ptr<Quendle::Flow>> {
                    Quendle::Flow::create(Identifier("f"), "Empty", std::nullopt, std::nullopt, std::nullopt, std::nullopt) });
            },
            { "No Section", "Billing" }, 1 },
    };
    // Each case gets a fresh fixture and applies its change before the held fetch is answered. It
    // then expects the loading view gone and only the listed sections shown. Billing keeps one
    // item, its variant group, throughout; -1 skips the item check when no section shows. No
    // flow-access view is expected in any case, including the one with a flow that has no nodes.
    for (const auto& c : cases) {
        DashboardViewController::Services services;
        std::function<void(const std::optional<Error>&)> answerFetch;
        services.fetchProject = [&](const auto&, auto completion) { answerFetch = std::move(completion); };
        FollowUpsFixture fixture(std::move(services));
        c.change(*fixture.project);
        answerFetch(std::nullopt);
        auto& dashboard = *fixture.dashboard;
        EXPECT_FALSE(dashboard.loadingView()) << c.what;
        QStringList titles;
        for (const auto& section : dashboard.visibleSections())
            titles << section->name();
        EXPECT_EQ(titles, c.titles) << c.what;
        // The grid's section count must match the number of visible sections.
        EXPECT_EQ(dashboard.collectionView()->numberOfSections(), int(c.titles.size())) << c.what;
        if (c.billingItems >= 0) {
            EXPECT_EQ(dashboard.collectionView()->numberOfItems(1), c.billingItems) << c.what;
        }
        EXPECT_FALSE(dashboard.flowAccessViewController()) << c.what;
    }
}
