/*
 * Tests the dashboard's hint surfaces: the onboarding box, the hint card, the flows bar, the
 * onboarding tooltip and the export guide. RecordingHints is a fake DashboardHints whose public
 * fields decide every answer and which logs each hide, dismissal and tooltip view. HintsFixture
 * builds the project, installs a recording analytics client in Tracker and, in `load`, builds a
 * DashboardViewController whose services report back to the fixture. Tests set the hint fields and
 * flows first and call `load` last, because `load` passes the hints pointer to the controller.
 * `position` then checks where a view sits in the dashboard's vertical column.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Flows/FlowNotifications.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Project/Dashboard/DashboardHintView.h>
#include <Moxary/Project/Dashboard/DashboardHintViewController.h>
#include <Moxary/Project/Dashboard/DashboardHints.h>
#include <Moxary/Project/Dashboard/DashboardOnboardingHintView.h>
#include <Moxary/Project/Dashboard/DashboardOnboardingTooltipView.h>
#include <Moxary/Project/Dashboard/DashboardViewController.h>
#include <Moxary/Project/Dashboard/FlowAccessViewController.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/SegmentedControl.h>

#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Flow.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Geometry.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/User.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>

using namespace Moxary;
using namespace Moxary::Testing;
using Quendle::Identifier;
using Role = Quendle::BarrelMember::Role;
using Step = DashboardOnboardingStep;

namespace {

// A hint store that answers as the test says and remembers what the dashboard recorded.
class RecordingHints final : public DashboardHints
{
public:
    // Names the store allows; shouldShowHint also needs the name to be missing from `hidden`, so a
    // hidden name stays off even when it is listed here.
    std::set<QString> showable;
    // Appended by hideHint in call order with duplicates kept, so tests compare it to an exact
    // list.
    QStringList hidden;
    // Returned for every user, whatever user is passed in.
    bool eligible = true;
    // Tests set this false to stand for a tooltip offered too soon; the dashboard then offers no
    // step.
    bool mayShowTooltip = true;
    // Returned unchanged; the dashboard picks its active step from this list.
    std::vector<Step> sequence;
    // markStepDismissed appends here and isStepDone searches it from front to back, so any step
    // listed here counts as done.
    std::vector<Step> dismissed;
    // Counts calls to recordDashboardTooltipSeen; one tooltip hide should count once.
    int tooltipsSeen = 0;

    bool shouldShowHint(const QString& name) const override
    {
        return showable.contains(name) && !hidden.contains(name);
    }
    void hideHint(const QString& name) override { hidden << name; }
    bool isEligibleForOnboarding(const Quendle::User&) const override { return eligible; }
    std::vector<Step> dashboardOnboardingSequence() const override { return sequence; }
    bool isStepDone(Step step) const override
    {
        return std::find(dismissed.cbegin(), dismissed.cend(), step) != dismissed.cend();
    }
    bool mayShowDashboardTooltip() const override { return mayShowTooltip; }
    void markStepDismissed(Step step) override { dismissed.push_back(step); }
    void recordDashboardTooltipSeen() override { ++tooltipsSeen; }
    // Gives fixed text, so a test can expect "Guidance for createFlow" for Step::createFlow.
    QString guidance(Step step) const override { return QStringLiteral("Guidance for ") + rawValue(step); }
};

// A project of `count` screens in one section beside "No Section", with the signed-in user in the
// given role. The dashboard is made by `load`, once the test has set up hints and flows.
struct HintsFixture
{
    // Builds screens s0 to s(count-1), named "Screen 0" and up, each tied to the project. "def" is
    // an empty root section and "main" holds every screen in order. The only member is the
    // fixture's user with `role`, and nullopt gives a member with no role.
    HintsFixture(std::optional<Role> role, int count)
    {
        project->identifier = Identifier("p1");
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens;
        std::vector<Identifier> placed;
        for (int index = 0; index < count; ++index) {
            const Identifier id(QStringLiteral("s%1").arg(index).toStdString());
            auto screen = Quendle::Screen::make(id, QStringLiteral("Screen %1").arg(index).toStdString(), "", nullptr,
                std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
            screen->setBarrel(project);
            screens.emplace(id, screen);
            placed.push_back(id);
        }
        project->setScreensByIdentifier(std::move(screens));
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> sections;
        for (auto section : { std::make_shared<Quendle::Section>(
                                  Identifier("def"), "Default", std::nullopt, std::vector<Identifier> {}, std::nullopt, std::nullopt),
                 std::make_shared<Quendle::Section>(Identifier("main"), "Main", std::nullopt, placed, std::nullopt, std::nullopt) })
            sections.emplace(section->identifier, section);
        project->setSectionsByIdentifier(std::move(sections));
        project->rootSectionIdentifiers = std::vector { Identifier("def"), Identifier("main") };
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(user, role, std::nullopt, std::nullopt) });
        // The preferences controller is shared, so "main" is dropped from the saved collapsed
        // sections and each fixture starts the same way.
        BarrelPreferencesController::shared().removeCollapsedSectionIdentifiers({ "main" }, preferencesBarrel(*project));
        // Events sent from here on reach this fixture's client, so each test sees only its own
        // analytics.
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
    }

    ~HintsFixture()
    {
        // Sending is turned off before the client is cleared, so no event goes to a null client
        // between the two calls.
        Tracker::setSendsEvents(false);
        Tracker::setClient(nullptr);
    }

    // Replaces every flow with one flow "f1" named "Checkout". A dashboard that is already built
    // is not told; the flows test posts flowsDidChange itself.
    void setFlowNodes(std::vector<std::shared_ptr<Quendle::Flow::Node>> nodes)
    {
        project->setFlows(std::vector { Quendle::Flow::create(
            Identifier("f1"), "Checkout", std::move(nodes), std::nullopt, std::nullopt, std::nullopt) });
    }

    // The services call back into this fixture: fetchProject completes at once with nullopt,
    // signedInUser hands out the fixture's user and openRoute stores each route in `opened`.
    // `hints` is copied now, so setting fixture.hints after this has no effect, while changes to
    // the object's fields are still seen.
    void load()
    {
        DashboardViewController::Services services;
        services.fetchProject = [](const auto&, auto completion) { completion(std::nullopt); };
        services.signedInUser = [this] { return std::shared_ptr<const Quendle::User>(user); };
        services.openRoute = [this](const std::shared_ptr<Route>& route) { opened.push_back(route); };
        services.hints = hints;
        dashboard = std::make_unique<DashboardViewController>(project, std::move(services));
        // A fixed, large size gives the column room, so the box, card and bar are laid out before
        // the test asserts.
        dashboard->view()->resize(1100, 1400);
        dashboard->view()->show();
        // The window is made active and the grid laid out, then drainEvents runs so that work done
        // after construction is finished before assertions.
        QApplication::setActiveWindow(dashboard->view());
        dashboard->collectionView()->layoutIfNeeded();
        drainEvents();
    }

    // Where a view sits in the dashboard's column; -1 when it is not there.
    int position(QWidget* view) const
    {
        auto* layout = qobject_cast<QVBoxLayout*>(dashboard->view()->layout());
        for (QWidget* at = view; at && layout; at = at->parentWidget()) {
            if (const int index = layout->indexOf(at); index >= 0)
                return index;
        }
        return -1;
    }

    std::shared_ptr<Quendle::User> user = std::make_shared<Quendle::User>(Identifier("u1"), "ada@example.test");
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<RecordingHints> hints = std::make_shared<RecordingHints>();
    std::shared_ptr<RecordingAnalyticsClient> analytics = std::make_shared<RecordingAnalyticsClient>();
    std::vector<std::shared_ptr<Route>> opened;
    // Null until `load`; tests must call `load` before reaching it.
    std::unique_ptr<DashboardViewController> dashboard;
};

} // namespace

TEST(DashboardHintsTest, WithoutAHintStoreNothingShowsAboveTheGrid)
{
    // 25 screens and a rook role, but no store at all; setFlowNodes({}) adds a flow with no nodes.
    HintsFixture fixture(Role::rook, 25);
    fixture.hints = nullptr;
    fixture.setFlowNodes({});
    fixture.load();
    // The box exists even without a store; only its visibility is checked.
    ASSERT_TRUE(fixture.dashboard->onboardingHintView());
    EXPECT_TRUE(fixture.dashboard->onboardingHintView()->isHidden());
    EXPECT_FALSE(fixture.dashboard->dashboardHintViewController());
    EXPECT_FALSE(fixture.dashboard->flowAccessViewController());
    EXPECT_FALSE(fixture.dashboard->onboardingPopover());
    EXPECT_FALSE(fixture.dashboard->activeOnboardingStep());
}

TEST(DashboardHintsTest, TheOnboardingBoxIntroducesTheDashboardUntilItIsHidden)
{
    HintsFixture fixture(Role::rook, 3);
    // "TagGroups" is also showable, but the hide below must add only the onboarding name.
    fixture.hints->showable = { QStringLiteral("dashboardOnboarding"), QStringLiteral("TagGroups") };
    fixture.load();
    auto* box = fixture.dashboard->onboardingHintView();
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(box->titleTextField()->text(), "This is the project dashboard. 🗂");
    // An editor is pointed at the plugins.
    EXPECT_TRUE(box->descriptionTextField()->text().contains("<a href=")) << box->descriptionTextField()->text().toStdString();
    // The box must come before the grid in the column, where the lower index is higher on screen.
    EXPECT_LT(fixture.position(box), fixture.position(fixture.dashboard->collectionView()));
    box->grab().save(QStringLiteral("/tmp/dashboardmenus-onboarding.png"));

    box->hideButton()->click();
    EXPECT_EQ(fixture.hints->hidden, QStringList { "dashboardOnboarding" });
    EXPECT_TRUE(box->isHidden());

    // An owner never sees it.
    HintsFixture owner(Role::owner, 3);
    owner.hints->showable = { QStringLiteral("dashboardOnboarding") };
    owner.load();
    EXPECT_TRUE(owner.dashboard->onboardingHintView()->isHidden());
}

TEST(DashboardHintsTest, TheHintCardSitsUnderTheHeaderAndGivesWayToTheNextWhenDismissed)
{
    HintsFixture fixture(Role::admin, 20);
    // Two showable names; the card shows nestedSections first, and screenVariants only after that
    // one is hidden.
    fixture.hints->showable = { QStringLiteral("NestedSections"), QStringLiteral("screenVariants") };
    fixture.load();
    auto* card = fixture.dashboard->dashboardHintViewController();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->style(), DashboardHintViewController::Style::tip);
    EXPECT_EQ(card->kind(), DashboardHintKind::of(DashboardHintKind::Case::nestedSections));
    EXPECT_EQ(card->actionButton()->title(), "Share feedback");
    // A tip card keeps its description out of sight.
    EXPECT_FALSE(card->descriptionTextField()->isVisibleTo(card->view()));
    const int header = fixture.position(fixture.dashboard->headerViewController()->view());
    const int at = fixture.position(card->view());
    // Header + 1 means the card sits directly under the header, with nothing between them.
    EXPECT_EQ(at, header + 1);
    EXPECT_GE(card->view()->minimumHeight(), 156);
    fixture.dashboard->view()->grab().save(QStringLiteral("/tmp/dashboardmenus-hintcard.png"));

    card->hideButton()->click();
    EXPECT_EQ(fixture.hints->hidden, QStringList { "NestedSections" });
    // The same card, now about variants.
    EXPECT_EQ(fixture.dashboard->dashboardHintViewController(), card);
    // The variant kind depends on the role; this fixture's user is admin.
    EXPECT_EQ(card->kind(), DashboardHintKind::screenVariant(Role::admin));
    card->hideButton()->click();
    // Once both names are hidden the store allows nothing, so the card is removed.
    EXPECT_FALSE(fixture.dashboard->dashboardHintViewController());
    drainEvents();
    // Checked after drainEvents; the expected order puts both Viewed events before either
    // Dismissed event.
    EXPECT_EQ(fixture.analytics->eventNames(),
        (QStringList { "Viewed nested sections prompt", "Viewed screen variants prompt", "Dismissed nested sections prompt",
            "Dismissed screen variants prompt" }));
}

TEST(DashboardHintsTest, TheFlowsBarCountsFlowScreensOpensTheFirstFlowAndGoesWithTheScreens)
{
    HintsFixture fixture(Role::admin, 3);
    // Two screen nodes and one label node; only screen nodes are counted, so the bar reads "2
    // screens".
    fixture.setFlowNodes({ std::make_shared<Quendle::Flow::ScreenNode>(Identifier("n1"), std::nullopt, nullptr),
        std::make_shared<Quendle::Flow::LabelNode>(Identifier("n2"), Quendle::Point {}, std::nullopt, "Note"),
        std::make_shared<Quendle::Flow::ScreenNode>(Identifier("n3"), std::nullopt, nullptr) });
    fixture.load();
    auto* bar = fixture.dashboard->flowAccessViewController();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->numberOfScreensTextField()->text(), "2 screens");
    EXPECT_LT(fixture.position(bar->view()), fixture.position(fixture.dashboard->collectionView()));

    QStringList steps;
    // Only notifications whose sender is this dashboard are observed; each one's "step" value is
    // collected.
    auto token = NotificationCenter::defaultCenter().addObserver(FlowAccessViewController::onboardingActionDidHappenNotification(),
        nullptr, fixture.dashboard.get(),
        [&](const Notification& notification) { steps << notification.userInfo.value(QStringLiteral("step")).toString(); });
    bar->accessButton()->click();
    ASSERT_EQ(fixture.opened.size(), 1u);
    // The route opens flow "f1" of project "p1", the only flow set up.
    EXPECT_EQ(fixture.opened.front()->url(), Route::flow("p1", "f1")->url());
    EXPECT_EQ(steps, QStringList { "viewFlow" });
    // The observer is removed before flows change, so later posts cannot touch `steps` after this
    // point.
    NotificationCenter::defaultCenter().removeObserver(token);

    // Only labels left: the bar goes.
    fixture.setFlowNodes({ std::make_shared<Quendle::Flow::LabelNode>(Identifier("n2"), Quendle::Point {}, std::nullopt, "Note") });
    // The dashboard learns of the change only through this post, with the project as sender; a
    // flow with no screen nodes removes the bar.
    NotificationCenter::defaultCenter().post(FlowNotification::flowsDidChange, fixture.project.get());
    EXPECT_FALSE(fixture.dashboard->flowAccessViewController());
}

TEST(DashboardHintsTest, AnOnboardingStepPointsAtItsControlAndHidingItDismissesTheStep)
{
    HintsFixture fixture(Role::admin, 3);
    // viewComment comes first but is passed over; createFlow becomes the active step.
    fixture.hints->sequence = { Step::viewComment, Step::createFlow, Step::viewFlow };
    fixture.load();
    ASSERT_EQ(fixture.dashboard->activeOnboardingStep(), Step::createFlow);
    auto* popover = fixture.dashboard->onboardingPopover();
    ASSERT_TRUE(popover);
    auto* tooltip = popover->findChild<DashboardOnboardingTooltipView*>();
    ASSERT_TRUE(tooltip);
    // The tooltip's fixed width; the test expects exactly 270.
    EXPECT_EQ(tooltip->width(), 270);
    EXPECT_EQ(tooltip->descriptionTextField()->text(), "Guidance for createFlow");
    // Showing a step sends exactly one event, named with the step's raw value.
    ASSERT_EQ(fixture.analytics->events.size(), 1u);
    EXPECT_EQ(fixture.analytics->events.front().name, "Viewed onboarding guidance");
    EXPECT_EQ(fixture.analytics->events.front().properties.value("Guide Step Name"), "createFlow");
    popover->grab().save(QStringLiteral("/tmp/dashboardmenus-tooltip.png"));

    tooltip->hideButton()->click();
    // Hiding dismisses only the active step and counts one tooltip as seen.
    EXPECT_EQ(fixture.hints->dismissed, std::vector { Step::createFlow });
    EXPECT_EQ(fixture.hints->tooltipsSeen, 1);
    EXPECT_EQ(fixture.analytics->eventNames().last(), "Dismissed onboarding guidance");
    drainEvents();
    // Checked after drainEvents: the popover and the active step are both gone.
    EXPECT_FALSE(fixture.dashboard->onboardingPopover());
    EXPECT_FALSE(fixture.dashboard->activeOnboardingStep());

    // A control that is not on screen gets no tooltip, but the step is still taken and told.
    QWidget offscreen;
    fixture.dashboard->showOnboardingTooltip(Step::viewScreen, &offscreen);
    EXPECT_FALSE(fixture.dashboard->onboardingPopover());
    EXPECT_EQ(fixture.dashboard->activeOnboardingStep(), Step::viewScreen);
    EXPECT_EQ(fixture.analytics->eventNames().last(), "Viewed onboarding guidance");
    // Hiding with no popover records the step and leaves it active.
    fixture.dashboard->onboardingTooltipHideButtonClicked();
    EXPECT_EQ(fixture.hints->dismissed.back(), Step::viewScreen);
}

TEST(DashboardHintsTest, NoStepIsOfferedTooSoonAfterTheLastOrWhenNoneApplies)
{
    // The sequence has a step, but mayShowTooltip is false, so no step may start.
    HintsFixture soon(Role::admin, 3);
    soon.hints->sequence = { Step::createFlow };
    soon.hints->mayShowTooltip = false;
    soon.load();
    EXPECT_FALSE(soon.dashboard->activeOnboardingStep());

    // A reviewer makes no flows; the next step needs an inspector the dashboard does not have.
    HintsFixture reviewer(Role::pawn, 3);
    reviewer.hints->sequence = { Step::createFlow, Step::inviteUser };
    reviewer.load();
    EXPECT_FALSE(reviewer.dashboard->activeOnboardingStep());
    EXPECT_FALSE(reviewer.dashboard->onboardingPopover());
}

TEST(DashboardHintsTest, TheExportGuideStartsWithTheReadersToolOrTheFirstInstalledOne)
{
    using Tool = DashboardHintView::DesignTool;
    using App = DashboardHintView::SourceApplication;
    // Makes a lookup that answers true only for the apps in the set it holds.
    const auto installed = [](std::set<App> apps) { return [apps](App app) { return apps.contains(app); }; };
    struct Row
    {
        const char* what;
        std::optional<Tool> profile;
        std::function<bool(App)> isInstalled;
        std::optional<int> segment;
    };
    // Each row gives a profile tool, an installed-app lookup and the expected segment. A profile
    // tool wins over any installed app. With no profile, the first installed app in a fixed order
    // decides: two installed apps give 1, not 3. With no profile and no usable lookup there is no
    // segment.
    const std::vector<Row> rows {
        { "profile beats installed tools", Tool::adobeXD, installed({ App::figma, App::sketch }), 2 },
        { "nothing known", std::nullopt, installed({}), std::nullopt },
        { "no lookup", std::nullopt, nullptr, std::nullopt },
        { "Sketch before Photoshop", std::nullopt, installed({ App::sketch, App::photoshop }), 1 },
        { "Photoshop alone", std::nullopt, installed({ App::photoshop }), 3 },
        { "profile Sketch", Tool::sketch, nullptr, 1 },
    };
    for (const auto& row : rows)
        EXPECT_EQ(DashboardHintView::initialSegment(row.profile, row.isInstalled), row.segment) << row.what;
}

TEST(DashboardHintsTest, TheExportGuideShowsEachToolsStepsAndItsLinks)
{
    // The guide is built here without a dashboard; the store is a local object whose address goes
    // into the environment.
    RecordingHints hints;
    hints.showable = { QStringLiteral("PhotoshopAppleSilicon") };
    QList<QUrl> opened;
    DashboardHintView::Environment environment;
    // Only one app counts as installed, so the guide starts on that app's segment, 1.
    environment.isInstalled = [](DashboardHintView::SourceApplication app) {
        return app == DashboardHintView::SourceApplication::sketch;
    };
    environment.isAppleSilicon = true;
    environment.hints = &hints;
    environment.openURL = [&](const QUrl& url) { opened << url; };
    DashboardHintView guide(environment);
    guide.resize(900, 1200);
    guide.show();
    EXPECT_EQ(guide.sourceApplication(), DashboardHintView::SourceApplication::sketch);
    EXPECT_EQ(guide.segmentedControl()->selectedIndex(), 1);
    EXPECT_EQ(guide.steps().size(), 2);
    // The logo gap depends on the segment: 22 here and 34 on segment 0.
    EXPECT_EQ(guide.currentLogoGap(), 22);
    guide.infoTextFieldClicked();
    ASSERT_EQ(opened.size(), 1);
    // The info link for segment 1 opens a page on installing that app's plugin.
    EXPECT_TRUE(opened.back().toString().endsWith("sketch-integration/installing-sketch-plugin"));

    guide.segmentedControl()->setSelectedIndex(0);
    EXPECT_EQ(guide.sourceApplication(), DashboardHintView::SourceApplication::figma);
    EXPECT_EQ(guide.steps().size(), 3);
    EXPECT_EQ(guide.currentLogoGap(), 34);
    guide.infoTextFieldClicked();
    // On segment 0 the info link opens nothing, so the count stays at 1.
    EXPECT_EQ(opened.size(), 1);

    // Photoshop on an ARM machine: the card comes first until it is hidden, and stays away.
    guide.segmentedControl()->setSelectedIndex(3);
    EXPECT_EQ(guide.steps().size(), 3);
    auto* card = guide.hintViewController();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->kind(), DashboardHintKind::of(DashboardHintKind::Case::photoshopAppleSilicon));
    EXPECT_EQ(card->view()->width(), 543);
    drainEvents();
    guide.grab().save(QStringLiteral("/tmp/dashboardmenus-exportguide.png"));
    guide.infoTextFieldClicked();
    // While the card shows, the info link opens the app's own update URL.
    EXPECT_EQ(opened.back(), QUrl("mxr://update-photoshop-plugin"));
    card->hideButton()->click();
    EXPECT_EQ(hints.hidden, QStringList { "PhotoshopAppleSilicon" });
    EXPECT_FALSE(guide.hintViewController());
    // Once hidden, the card stays away after leaving segment 3 and coming back, because the store
    // now refuses the name.
    guide.segmentedControl()->setSelectedIndex(2);
    guide.segmentedControl()->setSelectedIndex(3);
    EXPECT_FALSE(guide.hintViewController());
    guide.segmentedControl()->setSelectedIndex(2);
    guide.infoTextFieldClicked();
    EXPECT_EQ(opened.back().path(), "/xd-plugin");
}

TEST(DashboardHintsTest, AProjectWithoutScreensShowsTheExportGuideInsteadOfTheGrid)
{
    // With no screens, the export guide takes the grid's place.
    HintsFixture fixture(Role::owner, 0);
    // The profile tool picks the first segment, because a profile wins over any installed-app
    // lookup.
    fixture.user->primaryDesignTool = Quendle::User::DesignTool::adobePhotoshop;
    fixture.load();
    auto* guide = fixture.dashboard->exportHintView();
    ASSERT_TRUE(guide);
    EXPECT_FALSE(guide->isHidden());
    EXPECT_TRUE(fixture.dashboard->collectionView()->isHidden());
    EXPECT_EQ(guide->sourceApplication(), DashboardHintView::SourceApplication::photoshop);
    // Without the store's word the Photoshop card never shows.
    EXPECT_FALSE(guide->hintViewController());

    HintsFixture filled(Role::owner, 2);
    filled.load();
    // With two screens no export guide is built, and the grid stays visible.
    EXPECT_FALSE(filled.dashboard->exportHintView());
    EXPECT_FALSE(filled.dashboard->collectionView()->isHidden());
}
