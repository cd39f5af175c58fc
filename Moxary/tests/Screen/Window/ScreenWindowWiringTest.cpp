/*
 * Exercises how ScreenSplitViewController connects its parts: link routing through a shared
 * ScreenStack, version routes, title stepping, the versions pane grab strip, onboarding tips,
 * developer-only canvas features, attachment hooks and local connected-component fetching. The
 * fixture builds a project of five screens and makes three of them variants of one Profile group.
 * It installs a recording analytics client and hands a RecordingTipHints to the window's services.
 * open() then creates the window over the ordered list Home, Profile, Settings. Tests read
 * outcomes through window accessors, the recorded analytics events and the calls the hints object
 * logged.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Barrels/LocalConnectedComponentsController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>
#include <Moxary/Screen/Information/ScreenVariantsNavigatorView.h>
#include <Moxary/Screen/Information/VariantButton.h>
#include <Moxary/Screen/Inspector/LayerInspectorHintView.h>
#include <Moxary/Screen/Window/ScreenHints.h>
#include <Moxary/Screen/Window/ScreenPaneGrabStrip.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/Screen/Window/ScreenTitleView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Text/LinkPolicy.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>

#include <Quendle/Destination.h>
#include <Quendle/Link.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>
#include <Quendle/VariantGroup.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QAction>
#include <QApplication>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

// Every screen shares this one-layer snapshot, so screens differ only in identifier, name and
// grouping.
const char* snapshotJson = R"({"_id":"snap","width":400,"height":300,"layers":[
 {"_id":"a","name":"Title","sourceId":"s-a","type":"shape","rect":{"x":20,"y":20,"width":200,"height":100},"opacity":1}]})";

// The single version's identifier is "v-" plus the screen's, e.g. "settings" gives "v-settings",
// which the version-route test names.
std::shared_ptr<Quendle::Screen> makeScreen(const std::string& identifier, const std::string& name)
{
    auto version = Quendle::Version::make(
        Quendle::Identifier("v-" + identifier), decodeSnapshot(snapshotJson), {});
    return Quendle::Screen::make(Quendle::Identifier(identifier), name, "", version, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
}

// An onboarding controller that offers its sequence and records what the view tells it.
class RecordingTipHints : public ScreenHints
{
public:
    // Hint-level display is never due here, so only the onboarding sequence methods matter to
    // these tests.
    bool shouldShowHint(const QString&) const override { return false; }
    void incrementDisplayCount(const QString&) override { }
    void hideHint(const QString&) override { }
    // Each notification from the view is logged as a readable string, e.g. "completed
    // viewVersionDiff", so tests compare the exact order of calls.
    void markStepCompleted(const QString& step, bool) override { calls << QStringLiteral("completed ") + step; }
    void markStepDismissed(const QString& step) override { calls << QStringLiteral("dismissed ") + step; }
    void markScreenTooltipSeen() override { calls << QStringLiteral("seen"); }
    // Analytics step names are compared against these titles, e.g. "Title of viewScreenVariant".
    QString stepTitle(const QString& step) const override { return QStringLiteral("Title of ") + step; }
    QStringList screenOnboardingSequence() const override { return sequence; }
    bool canShowScreenTooltip() const override { return canShow; }
    bool isStepCompleted(const QString& step) const override { return completed.contains(step); }
    // Dismissal is derived from the logged calls, so a step counts as dismissed only after the
    // view dismissed it here; clearing `calls` forgets it again.
    bool isStepDismissed(const QString& step) const override
    {
        return calls.contains(QStringLiteral("dismissed ") + step);
    }
    QString stepMessage(const QString& step) const override { return QStringLiteral("About ") + step; }

    bool isOnboardingEnabled() const override { return enabled; }

    // Tests set these before open() to choose the steps offered, which steps are done, and whether
    // tips may show at all.
    QStringList sequence;
    QStringList completed;
    QStringList calls;
    bool canShow = true;
    bool enabled = true;
};

// Home, Profile (a group with Dark and Compact) and Settings, in that order.
class ScreenWindowWiringTest : public ::testing::Test
{
protected:
    // Each screen is registered in the project's map and given the project as its barrel before
    // the variant group is built.
    void SetUp() override
    {
        project->identifier = Quendle::Identifier("project");
        Quendle::Project::Map<Quendle::Screen> map;
        map.emplace();
        for (const auto& screen : { home, profile, dark, compact, settings }) {
            map->emplace(screen->identifier(), screen);
            screen->setBarrel(project);
        }
        project->setScreensByIdentifier(std::move(map));
        // Profile joins its own group under the name "Light", alongside Dark and Compact.
        std::vector<std::shared_ptr<Quendle::VariantGroupScreen>> members;
        for (const auto& [screen, name] : { std::pair { profile, "Light" }, { dark, "Dark" }, { compact, "Compact" } })
            members.push_back(std::make_shared<Quendle::VariantGroupScreen>(screen->identifier(), name));
        const auto group = std::make_shared<Quendle::VariantGroup>(Quendle::Identifier("group"), "Profile", members);
        for (const auto& screen : { profile, dark, compact })
            screen->setVariantGroup(group);
        analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
        services.screenView.hints = hints;
        // Developer access defaults to granted; the developer tests replace the services and set
        // it per case.
        services.screenView.hasDeveloperAccess = [] { return true; };
    }
    // Clears the analytics client and any external URL opener a test installed, so neither
    // outlives the test.
    void TearDown() override
    {
        Tracker::setClient(nullptr);
        LinkPolicy::setExternalOpener({});
    }

    // Services are moved into the window, so a test must set every service before calling open();
    // the loop tests reset `services` before each open. Dark and Compact are not in the list and
    // are reached only as variants. The fixed size leaves room for the geometry checks.
    std::unique_ptr<ScreenSplitViewController> open(const std::string& identifier)
    {
        auto window = std::make_unique<ScreenSplitViewController>(project, ScreenList { home, profile, settings },
            Quendle::Identifier(identifier), stack, std::move(services));
        window->view()->resize(1300, 800);
        window->view()->show();
        return window;
    }

    // Collects the step name property of every event with the given name, in recording order; the
    // values are the titles from stepTitle.
    QStringList eventSteps(const QString& name) const
    {
        QStringList steps;
        for (const auto& event : analytics->events) {
            if (event.name == name)
                steps << event.properties.value(QStringLiteral("onboardingGuideStepName")).toString();
        }
        return steps;
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Screen> home = makeScreen("home", "Home");
    std::shared_ptr<Quendle::Screen> profile = makeScreen("profile", "Profile");
    std::shared_ptr<Quendle::Screen> dark = makeScreen("dark", "Profile Dark");
    std::shared_ptr<Quendle::Screen> compact = makeScreen("compact", "Profile Compact");
    std::shared_ptr<Quendle::Screen> settings = makeScreen("settings", "Settings");
    std::shared_ptr<ScreenStack> stack = std::make_shared<ScreenStack>();
    std::shared_ptr<RecordingTipHints> hints = std::make_shared<RecordingTipHints>();
    ScreenSplitViewController::Services services;
    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics;
};

TEST_F(ScreenWindowWiringTest, PrototypeLinksStayInTheWindowAndWalkBackThroughTheSharedStack)
{
    auto window = open("home");
    std::vector<std::shared_ptr<Route>> outside;
    QObject::connect(window.get(), &ScreenSplitViewController::routeRequested,
        [&](const std::shared_ptr<Route>& route) { outside.push_back(route); });
    // Builds a link with no source or frame, whose destination has the given kind.
    const auto linkTo = [](std::optional<Quendle::Destination::Kind> kind) {
        return std::make_shared<Quendle::Link>(std::nullopt, std::nullopt, Quendle::Rect {},
            std::make_shared<Quendle::Destination>(std::move(kind)));
    };

    // Following a link to Settings by name pushes Home onto the shared stack and updates the
    // window's route.
    window->screenViewController()->followLink(linkTo(Quendle::Destination::Screen { "Settings", std::nullopt }));
    EXPECT_EQ(window->displayedScreen(), settings);
    ASSERT_EQ(stack->screens.size(), 1u);
    EXPECT_EQ(stack->screens.back(), home);
    EXPECT_EQ(window->currentRoute()->url(), Route::screen("project", "settings")->url());

    // Previous pops that entry, showing Home with the stack empty again, and nothing is sent
    // outside the window.
    window->screenViewController()->followLink(linkTo(Quendle::Destination::Previous {}));
    EXPECT_EQ(window->displayedScreen(), home);
    EXPECT_TRUE(stack->screens.empty());
    EXPECT_TRUE(outside.empty());

    // Another project's screen is the main window's business.
    Q_EMIT window->screenViewController()->routeRequested(Route::screen("elsewhere", "settings"));
    // A route for another project is passed on through routeRequested instead of changing the
    // displayed screen.
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(window->displayedScreen(), home);
}

TEST_F(ScreenWindowWiringTest, RoutesNamingAVersionOpenTheVersionsPane)
{
    std::vector<std::shared_ptr<Route>> selected;
    // Set before open() because the services are moved into the window.
    services.showVersionRoute = [&](const std::shared_ptr<Route>& route) { selected.push_back(route); };
    auto window = open("home");
    ASSERT_TRUE(window->isVersionsPaneCollapsed());
    // Routes are accepted only for a known screen of this project.
    EXPECT_FALSE(window->canRoute(*Route::screen("project", "unknown")));
    EXPECT_FALSE(window->canRoute(*Route::screen("other", "settings")));

    // A version route shows the named screen, opens the versions pane and hands the route to
    // showVersionRoute exactly once.
    window->route(Route::screenVersion("project", "settings", "v-settings"));
    EXPECT_EQ(window->displayedScreen(), settings);
    EXPECT_FALSE(window->isVersionsPaneCollapsed());
    ASSERT_EQ(selected.size(), 1u);
    ASSERT_TRUE(selected.front()->versionIdentifier);
    EXPECT_EQ(*selected.front()->versionIdentifier, QStringLiteral("v-settings"));
}

TEST_F(ScreenWindowWiringTest, TheTitleViewMovesThroughTheOrder)
{
    auto window = open("home");
    auto* title = window->titleView();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->title(), "Home");
    // Home is first, so only Next is enabled; two clicks pass Profile and end on Settings, the
    // last entry.
    EXPECT_FALSE(title->previousButton()->isEnabled());
    EXPECT_TRUE(title->nextButton()->isEnabled());
    QTest::mouseClick(title->nextButton(), Qt::LeftButton);
    EXPECT_EQ(window->displayedScreen(), profile);
    QTest::mouseClick(title->nextButton(), Qt::LeftButton);
    EXPECT_EQ(title->title(), "Settings");
    EXPECT_FALSE(title->nextButton()->isEnabled());
    QTest::mouseClick(title->previousButton(), Qt::LeftButton);
    EXPECT_EQ(window->displayedScreen(), profile);
}

TEST_F(ScreenWindowWiringTest, TheGrabStripDragsACollapsedVersionsPaneOpen)
{
    auto window = open("home");
    auto* strip = window->versionsGrabStrip();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(window->isVersionsPaneCollapsed());
    EXPECT_TRUE(strip->isVisible());
    const QRect splitter = window->splitter()->geometry();
    // While the pane is collapsed the strip is a 10-pixel column down the splitter's left edge.
    EXPECT_EQ(strip->geometry(), QRect(splitter.topLeft(), QSize(10, splitter.height())));

    // A short pull leaves the pane shut; a longer one opens it at the pointer.
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(5, 100));
    QTest::mouseMove(strip, QPoint(30, 100));
    EXPECT_TRUE(window->isVersionsPaneCollapsed());
    QTest::mouseMove(strip, QPoint(240, 100));
    // The release point is the splitter-relative point (240, 100) mapped into the strip's own
    // coordinates.
    QTest::mouseRelease(strip, Qt::LeftButton, {}, strip->mapFrom(strip->parentWidget(), splitter.topLeft() + QPoint(240, 100)));
    EXPECT_FALSE(window->isVersionsPaneCollapsed());
    // The opened pane takes the pointer's x as its width, within 2 pixels.
    EXPECT_NEAR(window->splitter()->sizes().front(), 240, 2);
    EXPECT_FALSE(strip->isVisible());

    window->setVersionsPaneCollapsed(true);
    // Collapsing the pane again brings the strip back.
    EXPECT_TRUE(strip->isVisible());
}

TEST_F(ScreenWindowWiringTest, TheVariantTipPointsAtTheSecondVariantUntilItIsDismissed)
{
    // Viewing the variant is expected first, though it is third in the sequence.
    hints->sequence = { "viewConnectedComponents", "viewOldVersion", "viewScreenVariant" };
    auto window = open("profile");
    auto* screenView = window->screenViewController();
    // The tip appears asynchronously, so the event loop runs until the popover exists.
    ASSERT_TRUE(Testing::waitUntil([&] { return screenView->onboardingPopover() != nullptr; }));
    Popover* popover = screenView->onboardingPopover();
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->edge(), Qt::BottomEdge);
    auto* tip = popover->findChild<LayerInspectorHintView*>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->width(), 270);
    // Centred under the second variant's button.
    auto* anchor = window->variantsNavigator()->variantButtons().at(1);
    // The popover's centre lines up with the second variant button's centre in global coordinates,
    // within 2 pixels.
    EXPECT_NEAR(popover->geometry().center().x(), anchor->mapToGlobal(anchor->rect().center()).x(), 2);
    EXPECT_EQ(screenView->activeOnboardingStep(), QStringLiteral("viewScreenVariant"));
    // Showing the tip logs exactly one "Viewed" event, named by the step's title.
    EXPECT_EQ(eventSteps("Viewed onboarding guidance"), QStringList({ "Title of viewScreenVariant" }));
    EXPECT_EQ(tip->hideButton()->text(), QStringLiteral("OK, Got it!"));
    EXPECT_EQ(tip->actionButton(), nullptr);

    QTest::mouseClick(tip->hideButton(), Qt::LeftButton);
    // Hiding logs the dismissal before marking a tip as seen, and records a matching analytics
    // event.
    EXPECT_EQ(hints->calls, QStringList({ "dismissed viewScreenVariant", "seen" }));
    EXPECT_EQ(eventSteps("Dismissed onboarding guidance"), QStringList({ "Title of viewScreenVariant" }));
    EXPECT_FALSE(screenView->activeOnboardingStep());
    EXPECT_EQ(screenView->onboardingPopover(), nullptr);

    // A dismissed step is never chosen again; with the pane open the versions list is next.
    window->setVersionsPaneCollapsed(false);
    // The variant step now reads as dismissed, so with the pane open the versions step comes next,
    // pointing from the right.
    screenView->showNextOnboardingTooltip();
    ASSERT_TRUE(Testing::waitUntil([&] { return screenView->onboardingPopover() != nullptr; }));
    EXPECT_EQ(screenView->activeOnboardingStep(), QStringLiteral("viewOldVersion"));
    EXPECT_EQ(screenView->onboardingPopover()->edge(), Qt::RightEdge);
}

TEST_F(ScreenWindowWiringTest, MovingToAScreenWithVariantsBringsTheVariantTip)
{
    hints->sequence = { "viewScreenVariant" };
    auto window = open("home");
    Testing::drainEvents();
    // Home has no variants, so no tip appears until Next moves to Profile.
    EXPECT_EQ(window->screenViewController()->onboardingPopover(), nullptr);
    QTest::mouseClick(window->titleView()->nextButton(), Qt::LeftButton);
    ASSERT_EQ(window->displayedScreen(), profile);
    ASSERT_TRUE(Testing::waitUntil([&] { return window->screenViewController()->onboardingPopover() != nullptr; }));
    EXPECT_EQ(window->screenViewController()->activeOnboardingStep(), QStringLiteral("viewScreenVariant"));
}

TEST_F(ScreenWindowWiringTest, ATipWhoseAnchorWentAwayStillCountsAsShown)
{
    hints->sequence = { "viewScreenVariant" };
    auto window = open("profile");
    auto* screenView = window->screenViewController();
    ASSERT_TRUE(Testing::waitUntil([&] { return screenView->onboardingPopover() != nullptr; }));
    // The first tip is cleared and its records dropped, so only what follows is checked.
    screenView->dismissOnboardingTip();
    hints->calls.clear();
    analytics->events.clear();
    hints->sequence = { "viewOldVersion" };
    window->setVersionsPaneCollapsed(false);
    // The pane opens, a tip is requested, then the pane closes before queued work runs.
    screenView->showNextOnboardingTooltip();
    // The pane closes again before the tip's turn comes.
    window->setVersionsPaneCollapsed(true);
    Testing::drainEvents();
    // No popover is left, yet the step stays active and its "Viewed" event is logged.
    EXPECT_EQ(screenView->onboardingPopover(), nullptr);
    EXPECT_EQ(screenView->activeOnboardingStep(), QStringLiteral("viewOldVersion"));
    EXPECT_EQ(eventSteps("Viewed onboarding guidance"), QStringList({ "Title of viewOldVersion" }));
}

TEST_F(ScreenWindowWiringTest, TheNoteKindTipIsOnlyForTheVersionsCreator)
{
    auto creator = std::make_shared<Quendle::User>(Quendle::Identifier("me"));
    profile->latestVersion()->setCreator(creator);
    std::optional<Quendle::Identifier> signedIn = Quendle::Identifier("someone else");
    // The lambda reads `signedIn` by reference, so later assignments change the answer the window
    // gets.
    services.screenView.signedInUserIdentifier = [&] { return signedIn; };
    auto window = open("profile");
    auto* screenView = window->screenViewController();
    QWidget* noteKindControl = window->titleView();

    // Three attempts: another user gets nothing; the creator with onboarding disabled gets
    // nothing; the creator with it enabled gets a tip above the control, 250 wide.
    screenView->showToggleNoteKindTooltipIfNeeded(noteKindControl);
    EXPECT_EQ(screenView->onboardingPopover(), nullptr);
    signedIn = Quendle::Identifier("me");
    hints->enabled = false;
    screenView->showToggleNoteKindTooltipIfNeeded(noteKindControl);
    EXPECT_EQ(screenView->onboardingPopover(), nullptr);
    hints->enabled = true;
    screenView->showToggleNoteKindTooltipIfNeeded(noteKindControl);
    ASSERT_NE(screenView->onboardingPopover(), nullptr);
    EXPECT_EQ(screenView->onboardingPopover()->edge(), Qt::TopEdge);
    EXPECT_EQ(screenView->onboardingPopover()->findChild<LayerInspectorHintView*>()->width(), 250);
    EXPECT_EQ(screenView->activeOnboardingStep(), QStringLiteral("toggleNoteKind"));
}

TEST_F(ScreenWindowWiringTest, NoTipIsShownBeforeItsTime)
{
    hints->sequence = { "viewScreenVariant" };
    // Tips may not show yet, so asking for one shows nothing, logs no event and makes no call on
    // the hints object.
    hints->canShow = false;
    auto window = open("profile");
    window->screenViewController()->showNextOnboardingTooltip();
    Testing::drainEvents();
    EXPECT_EQ(window->screenViewController()->onboardingPopover(), nullptr);
    EXPECT_TRUE(eventSteps("Viewed onboarding guidance").isEmpty());
    EXPECT_TRUE(hints->calls.isEmpty());
}

TEST_F(ScreenWindowWiringTest, TheVersionDiffAnnouncementTakesThePlaceOfAnyPopover)
{
    hints->sequence = { "viewVersionDiff", "viewScreenVariant" };
    // Two versions give the screen something to compare, which the diff step is expected to need.
    profile->setVersionCount(2);
    std::vector<QUrl> opened;
    // External URLs are captured here rather than opened.
    LinkPolicy::setExternalOpener([&](const QUrl& url) { opened.push_back(url); });
    auto window = open("profile");
    auto* screenView = window->screenViewController();
    ASSERT_TRUE(Testing::waitUntil([&] {
        return screenView->versionDiffHintView() && screenView->versionDiffHintView()->isVisible();
    }));
    Testing::drainEvents();
    // While the diff announcement is visible no popover is shown, yet its step is active and
    // logged as viewed.
    EXPECT_EQ(screenView->onboardingPopover(), nullptr);
    EXPECT_EQ(screenView->activeOnboardingStep(), QStringLiteral("viewVersionDiff"));
    EXPECT_EQ(eventSteps("Viewed onboarding guidance"), QStringList({ "Title of viewVersionDiff" }));

    auto* hint = qobject_cast<LayerInspectorHintView*>(screenView->versionDiffHintView());
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->learnMoreButton(), nullptr);
    // "Learn more" opens one URL whose query ends in "diff=true", marks the step completed, hides
    // the announcement and clears the active step.
    QTest::mouseClick(hint->learnMoreButton(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened.front().query().endsWith(QStringLiteral("diff=true"))) << opened.front().toString().toStdString();
    EXPECT_TRUE(hints->calls.contains(QStringLiteral("completed viewVersionDiff")));
    EXPECT_FALSE(screenView->versionDiffHintView()->isVisible());
    EXPECT_FALSE(screenView->activeOnboardingStep());
}

TEST_F(ScreenWindowWiringTest, OnlyMembersWithDeveloperAccessSeeTheLayersAndTheHighlightButton)
{
    // Each pass opens a fresh window with developer access granted or refused.
    for (const bool isDeveloper : { true, false }) {
        services = {};
        services.screenView.hasDeveloperAccess = [isDeveloper] { return isDeveloper; };
        auto window = open("home");
        auto* screenView = window->screenViewController();
        EXPECT_EQ(screenView->canvas()->layersView()->isHidden(), !isDeveloper) << isDeveloper;
        EXPECT_EQ(screenView->highlightComponentsButton()->isVisible(), isDeveloper) << isDeveloper;
        // No hits either: a click selects nothing.
        const QPoint inside = screenView->canvas()->viewport()->rect().center();
        QTest::mouseClick(screenView->canvas()->viewport(), Qt::LeftButton, {}, inside);
        // Only the refused case checks the selection: clicking the canvas centre must select no
        // layer.
        if (!isDeveloper) {
            EXPECT_EQ(screenView->canvas()->layersView()->selectedLayer(), nullptr);
        }
    }
}

TEST_F(ScreenWindowWiringTest, CtrlAltCHighlightsForDevelopersAndLeavesTheKeysToTheWindowOtherwise)
{
    for (const bool isDeveloper : { true, false }) {
        services = {};
        services.screenView.hasDeveloperAccess = [isDeveloper] { return isDeveloper; };
        auto window = open("home");
        // The main window's command with the same keys ("Copy App URI").
        QAction command(window->view());
        command.setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
        command.setShortcutContext(Qt::WindowShortcut);
        window->view()->addAction(&command);
        int commands = 0;
        QObject::connect(&command, &QAction::triggered, [&] { ++commands; });
        QApplication::setActiveWindow(window->view());
        // Window-context shortcuts only fire in the active window, so the test waits until this
        // one is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->view()));
        auto* canvas = window->screenViewController()->canvas();
        canvas->setFocus();

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        // A developer's Ctrl+Alt+C switches highlighting and never reaches the action. Otherwise
        // highlighting stays hidden and the action fires once.
        EXPECT_EQ(window->screenViewController()->componentHighlightMode(),
            isDeveloper ? ComponentHighlightMode::highlightAllComponents : ComponentHighlightMode::hideAllComponents)
            << isDeveloper;
        EXPECT_EQ(commands, isDeveloper ? 0 : 1) << isDeveloper;
    }
}

TEST_F(ScreenWindowWiringTest, OtherAreasAttachTheirNotesAndFlowLinksOnce)
{
    int notes = 0;
    ScreenCanvasView* attachedCanvas = nullptr;
    // The notes hook records the canvas it was handed and adds a toolbar button, so the test sees
    // where it ran and how often.
    services.screenView.attachNotes = [&](ScreenViewController&, const ScreenViewController::Attachments& places) {
        ++notes;
        attachedCanvas = places.canvas;
        auto* addNote = new QToolButton;
        addNote->setObjectName(QStringLiteral("addNoteButton"));
        places.toolbar->addWidget(addNote);
    };
    services.screenView.attachFlowLinks = [](ScreenViewController&, const ScreenViewController::Attachments& places) {
        auto* link = new QToolButton;
        link->setText(QStringLiteral("Checkout Flow"));
        places.leftFlowLinks->layout()->addWidget(link);
    };
    auto window = open("home");
    auto* screenView = window->screenViewController();
    Testing::drainEvents();
    // After queued work runs, the notes hook has run once, with the window's own canvas.
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(attachedCanvas, screenView->canvas());
    auto* addNote = screenView->view()->findChild<QToolButton*>(QStringLiteral("addNoteButton"));
    ASSERT_NE(addNote, nullptr);
    EXPECT_TRUE(addNote->isVisible());

    const auto& places = screenView->attachments();
    const QRect canvas = screenView->canvas()->geometry();
    EXPECT_TRUE(places.leftFlowLinks->isVisible());
    // Flow links sit in the left column, 40 pixels below the canvas's top-left corner; the right
    // column stays hidden.
    EXPECT_EQ(places.leftFlowLinks->geometry().topLeft(), canvas.topLeft() + QPoint(0, 40));
    EXPECT_FALSE(places.rightFlowLinks->isVisible());

    // A narrower window keeps the column at the canvas's edge.
    window->view()->resize(1000, 700);
    Testing::drainEvents();
    EXPECT_EQ(places.leftFlowLinks->geometry().topLeft(), screenView->canvas()->geometry().topLeft() + QPoint(0, 40));
}

TEST_F(ScreenWindowWiringTest, TheLocalConfigurationSwitchFetchesOrForgetsTheLocalComponents)
{
    std::vector<std::function<void(const std::optional<Error>&)>> answers;
    // The fetch hook only stores its completion, so the test decides when and how each fetch
    // finishes.
    services.fetchLocalConnectedComponents
        = [&](const std::shared_ptr<Quendle::Project>& fetched, QObject*, std::function<void(const std::optional<Error>&)> answer) {
              EXPECT_EQ(fetched, project);
              answers.push_back(std::move(answer));
          };
    NotificationCenter center;
    // A private notification center keeps other posts out of the change count.
    services.screenView.context.center = &center;
    auto window = open("home");
    int changes = 0;
    center.addObserver(BarrelNotification::didChange, project.get(), window.get(), [&](const Notification& notification) {
        if (ModelChangeNotification::keyPaths(notification).value_or(QStringList())
                .contains(BarrelNotification::KeyPath::connectedComponents))
            ++changes;
    });
    auto& local = LocalConnectedComponentsController::shared().connectedComponentsByBarrelIdentifier;
    // Puts an entry for this project into the shared local components, to see whether later steps
    // keep or clear it.
    const auto fill = [&] { local[Quendle::Identifier("project")] = {}; };
    // Returns the window's current toast message, or an empty string when none is shown.
    const auto toast = [&] {
        const Toast* shown = Toast::of(window->view()->window());
        return shown ? shown->message() : QString();
    };

    fill();
    // Enabling shows a toast, records an analytics event and starts one fetch; a successful answer
    // posts one change and keeps the entry.
    window->localConnectedComponentsConfigurationDidChange(true);
    EXPECT_EQ(toast(), QStringLiteral("Local configuration enabled"));
    EXPECT_EQ(analytics->events.back().name, QStringLiteral("Enabled local configuration for connected components"));
    ASSERT_EQ(answers.size(), 1u);
    answers[0](std::nullopt);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(local.size(), 1u);

    // A failed fetch leaves no local components for any barrel.
    window->fetchLocalConnectedComponents();
    ASSERT_EQ(answers.size(), 2u);
    answers[1](Error(QStringLiteral("test"), 1));
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(local.empty());

    fill();
    // Disabling shows a toast, clears the local components, posts a change and starts no new
    // fetch.
    window->localConnectedComponentsConfigurationDidChange(false);
    EXPECT_EQ(toast(), QStringLiteral("Local configuration disabled"));
    EXPECT_TRUE(local.empty());
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(answers.size(), 2u);
}

} // namespace
