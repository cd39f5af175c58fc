/*
 * Exercises ScreenViewController through three fixtures. The first stubs the image cache, the
 * download folder chooser and image loading, to test zoom limits and saving the cached image. The
 * second shows a snapshot with prototype links inside a project that also holds a "Cart" screen,
 * and wires in recording hints, a screen stack and a recording analytics client. A third fixture
 * adds components, with and without variants, to the project and to a styleguide. Tests drive the
 * controller through its public methods and judge it by emitted signals, spies, recorded hint
 * calls, analytics events, the clipboard and a temporary QSettings file.
 */
#include "../Support/SnapshotFixtures.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>
#include <Moxary/Screen/Canvas/SnapshotLinksLayer.h>
#include <Moxary/Screen/Canvas/ScreenGridDescriptionView.h>
#include <Moxary/Screen/Window/ScreenHints.h>
#include <Moxary/Screen/Window/ScreenImageDownload.h>
#include <Moxary/Screen/Window/ScreenViewController.h>
#include <Moxary/Screen/Window/VersionSummaryStackView.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/States/BadgeView.h>
#include <Moxary/Views/Text/LinkPolicy.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>

#include <Moxary/Controllers/Network/ShortLinks.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/ConnectedComponent.h>
#include <Quendle/Link.h>
#include <Quendle/Styleguide.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrlQuery>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

// One shape layer and an image URL, which is the only URL the cache and load stubs below
// recognise.
const char* snapshotJson = R"({"_id":"snap","width":400,"height":300,"url":"https://images.test/snap.png","layers":[
 {"_id":"a","name":"Title","sourceId":"s-a","type":"shape","rect":{"x":20,"y":20,"width":200,"height":100},"opacity":1}]})";

class ScreenViewControllerTest : public ::testing::Test
{
protected:
    // Each controller gets fresh services whose lambdas read the fixture's fields when called, so
    // a test can change isCached or chosenFolder after construction and see the next call behave
    // differently.
    std::unique_ptr<ScreenViewController> make()
    {
        ScreenViewController::Services services;
        // Only the snapshot's URL can be cached, and only while isCached is true; any other
        // request returns nullopt.
        services.cachedImageFile = [this](const QUrl& url) -> std::optional<QString> {
            if (url != QUrl("https://images.test/snap.png") || !isCached)
                return std::nullopt;
            return cache.filePath("cached");
        };
        // An empty chosenFolder stands for a cancelled folder dialog.
        services.chooseDownloadFolder = [this](QWidget*) { return chosenFolder; };
        // Records every requested URL and returns an empty task, so no image ever arrives.
        services.loadImage = [this](const QUrl& url, QObject*, std::function<void(const QImage&)>) {
            loadedImages.push_back(url);
            return std::shared_ptr<CancelableTask>();
        };
        return std::make_unique<ScreenViewController>(shown.screen, shown.version, std::move(services));
    }

    // The screen is named "Sign/In", so the downloaded file name must cope with a slash;
    // ScreenImageDownload::fileName gives the expected result.
    ShownSnapshot shown = showOnScreen(decodeSnapshot(snapshotJson), "Sign/In");
    QTemporaryDir cache;
    QTemporaryDir target;
    bool isCached = true;
    std::optional<QString> chosenFolder;
    std::vector<QUrl> loadedImages;
};

TEST_F(ScreenViewControllerTest, ZoomsInStepsWithinTheLimits)
{
    auto controller = make();
    controller->view()->resize(900, 700);
    // Building the view requests the snapshot image exactly once.
    EXPECT_EQ(loadedImages, std::vector<QUrl> { QUrl("https://images.test/snap.png") });
    EXPECT_DOUBLE_EQ(controller->canvas()->magnification(), 1);
    controller->zoomIn();
    // One zoom-in step goes from 1 to 1.5.
    EXPECT_DOUBLE_EQ(controller->canvas()->magnification(), 1.5);
    // Twenty zoom-outs are more than enough to reach the floor; the expectations show the
    // magnification stops at 0.25 and only zooming out is disabled there.
    for (int i = 0; i < 20; ++i)
        controller->zoomOut();
    EXPECT_DOUBLE_EQ(controller->canvas()->magnification(), 0.25);
    EXPECT_FALSE(controller->canZoomOut());
    EXPECT_TRUE(controller->canZoomIn());
}

TEST_F(ScreenViewControllerTest, SavesOnlyTheCachedImageIntoTheChosenFolder)
{
    {
        // The scope closes the file, so its bytes are written before the controller reads the
        // cache.
        QFile file(cache.filePath("cached"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("image bytes");
    }
    auto controller = make();
    controller->view();
    const QString saved = QDir(target.path()).filePath(ScreenImageDownload::fileName("Sign/In"));

    // Cancelled, then not cached: nothing is written.
    controller->downloadImage();
    // The first download above ran with chosenFolder still empty. This second one has a folder but
    // no cached file.
    chosenFolder = target.path();
    isCached = false;
    controller->downloadImage();
    // Neither attempt may leave any entry, hidden files included, in the target folder.
    EXPECT_TRUE(QDir(target.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    isCached = true;
    // With both a folder and a cached file the bytes are copied under the name derived from the
    // screen name.
    controller->downloadImage();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "image bytes");
}


// A background, a text layer and a shape, four prototype links (back, to "Cart", to a screen the project lacks).
const char* linkedJson = R"({"_id":"snap","width":400,"height":300,"layers":[
 {"_id":"bg","name":"Background","sourceId":"s-bg","type":"shape","rect":{"x":0,"y":0,"width":400,"height":300},"opacity":1},
 {"_id":"t","name":"Total","sourceId":"s-t","type":"text","rect":{"x":20,"y":20,"width":200,"height":40},"opacity":1,
  "content":"Total $42","textStyles":[{"range":{"location":0,"length":6},"style":{"fontFace":"Inter","fontSize":17}},
                                      {"range":{"location":6,"length":3},"style":{"fontFace":"Inter-Bold","fontSize":22}}]},
 {"_id":"b","name":"Box","sourceId":"s-b","type":"shape","rect":{"x":20,"y":100,"width":200,"height":100},"opacity":1}],
 "links":[{"rect":{"x":10,"y":20,"width":100,"height":40},"destination":{"type":"previous"}},
          {"rect":{"x":0,"y":100,"width":50,"height":50},"destination":{"type":"screen","name":"Cart"}},
          {"rect":{"x":0,"y":200,"width":50,"height":50},"destination":{"type":"screen","name":"Gone"}},
          {"rect":{"x":0,"y":250,"width":50,"height":50}}]})";

// Test double for ScreenHints. hidden decides shouldShowHint, and every other call is logged to
// calls as a short string that tests look up with contains.
class RecordingHints : public ScreenHints
{
public:
    bool shouldShowHint(const QString& name) const override { return !hidden.contains(name); }
    void incrementDisplayCount(const QString& name) override { calls << QStringLiteral("count ") + name; }
    void hideHint(const QString& name) override { hidden << name; }
    void markStepCompleted(const QString& step, bool tracksEvent) override
    {
        // tracksEvent appears as 1 or 0, which the expectations "completed viewConnectedComponents
        // 1" and "completed viewVersionDiff 0" depend on.
        calls << QStringLiteral("completed %1 %2").arg(step).arg(tracksEvent);
    }
    void markStepDismissed(const QString& step) override { calls << QStringLiteral("dismissed ") + step; }
    void markScreenTooltipSeen() override { calls << QStringLiteral("seen"); }

    QStringList hidden;
    QStringList calls;
};

// Shows linkedJson on a screen named "Checkout". The expectations below take its identifier to be
// "screen" and the project's to be "project". Analytics go to a recording client for the length of
// each test.
class ScreenViewControllerBehaviourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Events are recorded only while sending is enabled; TearDown detaches the client again so
        // later tests start without it.
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
        // The link destination "Cart" resolves by name to this screen. The "Gone" link has no
        // matching screen in the project.
        cart = Quendle::Screen::make(Quendle::Identifier("cart"), "Cart", "", nullptr, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
        project->identifier = Quendle::Identifier("project");
        project->setScreensByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> {
            { shown.screen->identifier(), shown.screen }, { cart->identifier(), cart } });
    }
    void TearDown() override { Tracker::setClient(nullptr); }

    // Builds a controller for the shown screen, at version when one is given and at shown.version
    // otherwise. The view is sized 900 by 700 so the canvas has real geometry for link buttons and
    // zoom.
    std::unique_ptr<ScreenViewController> make(std::shared_ptr<Quendle::Version> version = nullptr)
    {
        ScreenViewController::Services services;
        services.loadImage = [](const QUrl&, QObject*, std::function<void(const QImage&)>) {
            return std::shared_ptr<CancelableTask>();
        };
        services.context.center = &center;
        services.hints = hints;
        services.screenStack = stack;
        services.componentCandidates = [] { return ComponentCandidates {}; };
        // These lambdas read isDeveloper, lastSeen and me when called, so changing them after make
        // still takes effect on the next badge update or shortcut.
        services.hasDeveloperAccess = [this] { return isDeveloper; };
        services.lastSeenVersionDates = [this] { return lastSeen; };
        services.signedInUserIdentifier = [this] { return me; };
        auto controller = std::make_unique<ScreenViewController>(
            shown.screen, version ? version : shown.version, std::move(services));
        controller->view()->resize(900, 700);
        return controller;
    }

    // Collects, in recording order, the given property of every event with that name as a string;
    // the result's size counts such events.
    QStringList eventsNamed(const QString& name, const QString& property) const
    {
        QStringList values;
        for (const auto& event : analytics->events) {
            if (event.name == name)
                values << event.properties.value(property).toString();
        }
        return values;
    }

    NotificationCenter center;
    ShownSnapshot shown = showOnScreen(decodeSnapshot(linkedJson), "Checkout");
    std::shared_ptr<Quendle::Screen> cart;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<RecordingHints> hints = std::make_shared<RecordingHints>();
    std::shared_ptr<ScreenStack> stack = std::make_shared<ScreenStack>();
    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
    bool isDeveloper = true;
    QHash<QString, QDateTime> lastSeen;
    std::optional<Quendle::Identifier> me;
};

TEST_F(ScreenViewControllerBehaviourTest, FollowsLinksForwardAndBackThroughTheScreenStack)
{
    // Links are kept in the snapshot's order, so index 0 is the "previous" link and index 1 leads
    // to "Cart".
    auto controller = make();
    // The link to a missing screen and the one without destination are not offered.
    ASSERT_EQ(controller->linksLayer()->links().size(), 2u);
    const auto back = controller->linksLayer()->links()[0];
    const auto toCart = controller->linksLayer()->links()[1];
    std::vector<std::shared_ptr<Route>> routes;
    QObject::connect(controller.get(), &ScreenViewController::routeRequested,
        [&](const std::shared_ptr<Route>& route) { routes.push_back(route); });

    // Going forward routes to "cart", flags the route with pushesScreenStack, and pushes the
    // current screen onto the stack.
    controller->followLink(toCart);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0]->screenIdentifier, QStringLiteral("cart"));
    ASSERT_TRUE(routes[0]->userInfo);
    EXPECT_TRUE(std::any_cast<bool>(routes[0]->userInfo->value(QStringLiteral("pushesScreenStack"))));
    ASSERT_EQ(stack->screens.size(), 1u);
    EXPECT_EQ(stack->screens[0], shown.screen);

    // Going back pops that screen and routes to it, leaving the stack empty.
    controller->followLink(back);
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[1]->screenIdentifier, QStringLiteral("screen"));
    EXPECT_TRUE(stack->screens.empty());

    // Back with nothing left to go back to does nothing.
    controller->followLink(back);
    // The third follow finds an empty stack, so no route is requested.
    EXPECT_EQ(routes.size(), 2u);
}

TEST_F(ScreenViewControllerBehaviourTest, LinkButtonsShowOnlyForShiftAloneAndSitOverTheirFrames)
{
    struct Case
    {
        Qt::KeyboardModifiers modifiers;
        bool isActive;
        bool shows;
    };
    // Links show only for Shift alone and only in an active window. The keypad flag does not count
    // as an extra modifier, while Control or Alt does.
    const std::vector<Case> cases {
        { Qt::ShiftModifier, true, true },
        { Qt::ShiftModifier | Qt::ControlModifier, true, false },
        { Qt::ShiftModifier | Qt::KeypadModifier, true, true },
        { Qt::NoModifier, true, false },
        { Qt::AltModifier, true, false },
        { Qt::ShiftModifier, false, false },
    };
    for (const auto& each : cases)
        EXPECT_EQ(SnapshotLinksLayer::showsLinks(each.modifiers, each.isActive), each.shows)
            << int(each.modifiers) << each.isActive;

    auto controller = make();
    // Magnification 1 makes a button's size equal its link frame in document units.
    controller->canvas()->setMagnification(1);
    controller->linksLayer()->layoutButtons();
    const auto buttons = controller->linksLayer()->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    // Expected top-left of the first link: the snapshot's origin in the document plus the link
    // offset (10, 20), mapped into the view; its size is the link's 100 by 40.
    const QPointF topLeft = controller->canvas()->mapFromDocument(controller->canvas()->snapshotRect().topLeft() + QPointF(10, 20));
    EXPECT_EQ(buttons[0]->geometry(), QRectF(topLeft, QSizeF(100, 40)).toAlignedRect());
    // Buttons are laid out but stay hidden until Shift is held.
    EXPECT_FALSE(buttons[0]->isVisibleTo(controller->canvas()->viewport()));
}

TEST_F(ScreenViewControllerBehaviourTest, RoutesInPlaceOnlyToTheShownScreenAtItsLatestVersion)
{
    auto latest = make();
    // In-place routes are only those for this project and screen, such as the screen itself or one
    // of its annotations; another screen or the project page is refused.
    EXPECT_TRUE(latest->canRoute(*Route::screen(QStringLiteral("project"), QStringLiteral("screen"))));
    EXPECT_TRUE(latest->canRoute(*Route::annotation(QStringLiteral("project"), QStringLiteral("screen"), QStringLiteral("a"))));
    EXPECT_FALSE(latest->canRoute(*Route::screen(QStringLiteral("project"), QStringLiteral("cart"))));
    EXPECT_FALSE(latest->canRoute(*Route::project(QStringLiteral("project"))));

    auto older = Quendle::Version::make(Quendle::Identifier("older"), decodeSnapshot(linkedJson), {});
    // older is listed after shown.version, and the controller made for it refuses even its own
    // screen's route; only the latest version accepts routes in place.
    shown.screen->setVersions(std::vector { shown.version, older });
    auto earlier = make(older);
    EXPECT_FALSE(earlier->canRoute(*Route::screen(QStringLiteral("project"), QStringLiteral("screen"))));
}

TEST_F(ScreenViewControllerBehaviourTest, TheHighlightShortcutTogglesOnlyForDevelopers)
{
    // Without developer access the toggle reports failure, leaves components hidden and sends no
    // analytics.
    isDeveloper = false;
    auto refused = make();
    EXPECT_FALSE(refused->toggleComponentHighlighting());
    EXPECT_EQ(refused->componentHighlightMode(), ComponentHighlightMode::hideAllComponents);
    EXPECT_TRUE(analytics->events.empty());

    isDeveloper = true;
    auto controller = make();
    // Toggling from hidden highlights every component. From connected-only, toggling hides all
    // again, and the button text changes with the mode.
    EXPECT_TRUE(controller->toggleComponentHighlighting());
    EXPECT_EQ(controller->componentHighlightMode(), ComponentHighlightMode::highlightAllComponents);
    EXPECT_EQ(controller->highlightComponentsButton()->text(), QStringLiteral("Show Components"));
    controller->setComponentHighlightMode(ComponentHighlightMode::highlightConnectedComponents);
    EXPECT_TRUE(controller->toggleComponentHighlighting());
    EXPECT_EQ(controller->componentHighlightMode(), ComponentHighlightMode::hideAllComponents);
    EXPECT_EQ(controller->highlightComponentsButton()->text(), QStringLiteral("Hide Components"));
    // One event per mode change in order: the toggle to all, the explicit switch to connected
    // components, then the toggle to none.
    EXPECT_EQ(eventsNamed(QStringLiteral("Highlighted components"), QStringLiteral("highlighted")),
        (QStringList { QStringLiteral("All"), QStringLiteral("Connected components"), QStringLiteral("None") }));
    // Switching modes completes the viewConnectedComponents onboarding step with event tracking
    // on.
    EXPECT_TRUE(hints->calls.contains(QStringLiteral("completed viewConnectedComponents 1")));
}

TEST_F(ScreenViewControllerBehaviourTest, CopiesOnlyASelectedTextLayer)
{
    auto controller = make();
    // Seeding the clipboard shows that a refused copy leaves it untouched.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // With nothing selected, copying reports failure.
    EXPECT_FALSE(controller->copySelectedText());
    controller->canvas()->layersView()->setSelectedLayer(shown.layer("b"));
    controller->copyAction()->trigger();
    // The copy action ignores a shape layer; only the text layer's content is copied, without its
    // styles.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    controller->canvas()->layersView()->setSelectedLayer(shown.layer("t"));
    controller->copyAction()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Total $42"));
}

TEST_F(ScreenViewControllerBehaviourTest, TheSelectionFollowsItsSourceIdentifierIntoAnotherVersion)
{
    auto controller = make();
    QSignalSpy selected(controller.get(), &ScreenViewController::layerSelected);
    // Selecting a layer emits layerSelected once and exposes its sourceId rather than its own _id.
    controller->canvas()->layersView()->setSelectedLayer(shown.layer("t"));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(controller->selectedLayerSourceIdentifier(), Quendle::Identifier("s-t"));

    auto next = showOnScreen(decodeSnapshot(R"({"_id":"snap2","width":400,"height":300,"layers":[
 {"_id":"t2","name":"Total","sourceId":"s-t","type":"shape","rect":{"x":30,"y":20,"width":200,"height":40},"opacity":1}]})"));
    // The new version has different layer ids but shares sourceId "s-t", and the selection moves
    // to t2 because of that match.
    controller->setScreen(shown.screen, next.version);
    const auto now = controller->canvas()->layersView()->selectedLayer();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->identifier, Quendle::Identifier("t2"));

    // Clearing the selection clears the source identifier too.
    controller->canvas()->layersView()->setSelectedLayer(nullptr);
    EXPECT_FALSE(controller->selectedLayerSourceIdentifier());
}

TEST_F(ScreenViewControllerBehaviourTest, OnboardingTipButtonsRecordOnlyForAnActiveStep)
{
    std::vector<QUrl> opened;
    // Replaces the external opener so the "learn more" URL is captured instead of opened; it is
    // reset at the end of the test.
    LinkPolicy::setExternalOpener([&](const QUrl& url) { opened.push_back(url); });
    auto controller = make();
    QSignalSpy closed(controller.get(), &ScreenViewController::onboardingTipClosed);

    // With no active step both buttons still close the tip, but neither records a hint call nor an
    // event.
    controller->dismissOnboardingTip();
    controller->performOnboardingTipAction();
    EXPECT_EQ(closed.count(), 2);
    EXPECT_TRUE(hints->calls.isEmpty());
    EXPECT_TRUE(analytics->events.empty());

    controller->setActiveOnboardingStep(QStringLiteral("viewVersionDiff"));
    // For viewVersionDiff the action opens a URL whose last query item is diff=true. It completes
    // the step without event tracking, logs "Clicked learn more", and clears the active step.
    controller->performOnboardingTipAction();
    ASSERT_EQ(opened.size(), 1u);
    const auto items = QUrlQuery(opened[0]).queryItems();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.back(), qMakePair(QStringLiteral("diff"), QStringLiteral("true")));
    EXPECT_TRUE(hints->calls.contains(QStringLiteral("completed viewVersionDiff 0")));
    EXPECT_EQ(eventsNamed(QStringLiteral("Clicked learn more"), QStringLiteral("onboardingGuideStepName")),
        QStringList { QStringLiteral("viewVersionDiff") });
    EXPECT_FALSE(controller->activeOnboardingStep());

    controller->setActiveOnboardingStep(QStringLiteral("inspectLayer"));
    // Dismissing an active step marks it dismissed, marks the screen tooltip seen and logs a
    // dismissal event last.
    controller->dismissOnboardingTip();
    EXPECT_TRUE(hints->calls.contains(QStringLiteral("dismissed inspectLayer")));
    EXPECT_TRUE(hints->calls.contains(QStringLiteral("seen")));
    EXPECT_EQ(analytics->events.back().name, QStringLiteral("Dismissed onboarding guidance"));
    LinkPolicy::setExternalOpener({});
}

TEST_F(ScreenViewControllerBehaviourTest, TheVersionsButtonSpendsTheBadgeHint)
{
    auto controller = make();
    QSignalSpy toggled(controller.get(), &ScreenViewController::versionsToggled);
    // Toggling the versions view emits versionsToggled once and hides the badge hint for good.
    controller->toggleVersions();
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_TRUE(hints->hidden.contains(QStringLiteral("HighlightChangesButtonBadge")));
}

TEST_F(ScreenViewControllerBehaviourTest, ARenamedScreenRetitlesAndDropsAScreenSizedSelection)
{
    auto controller = make();
    // bg covers the whole 400 by 300 snapshot, which makes it the screen-sized selection that a
    // rename drops.
    controller->canvas()->layersView()->setSelectedLayer(shown.layer("bg"));
    shown.screen->setName("Renamed");
    // A change to the description alone keeps the selection.
    ModelChangeNotification::post(center, ScreenNotification::screenDidChange,
        { ScreenKeyPath::description }, shown.screen.get());
    EXPECT_EQ(controller->canvas()->layersView()->selectedLayer(), shown.layer("bg"));
    ModelChangeNotification::post(center, ScreenNotification::screenDidChange, { ScreenKeyPath::name },
        shown.screen.get());
    // Pending events are run before the title and selection are checked after the name change.
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->title(), QStringLiteral("Renamed"));
    EXPECT_FALSE(controller->canvas()->layersView()->selectedLayer());
}

TEST_F(ScreenViewControllerBehaviourTest, ALinkFrameOutOfAllReachGetsNoVisibleButton)
{
    // The second link's frame uses coordinates of 1e300, far outside anything the canvas can map.
    shown = showOnScreen(decodeSnapshot(R"({"_id":"snap","width":400,"height":300,"layers":[],
 "links":[{"rect":{"x":10,"y":20,"width":100,"height":40},"destination":{"type":"previous"}},
          {"rect":{"x":1e300,"y":-1e300,"width":1e300,"height":40},"destination":{"type":"previous"}}]})"));
    auto controller = make();
    // The window is shown and activated because links only show while it is active.
    controller->view()->show();
    controller->view()->activateWindow();
    QCoreApplication::processEvents();
    controller->linksLayer()->applyModifiers(Qt::ShiftModifier);
    ASSERT_TRUE(controller->linksLayer()->areLinksShown());
    const auto buttons = controller->linksLayer()->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_TRUE(buttons[0]->isVisible());
    // The in-range link gets a visible button and the unreachable one stays hidden, even while
    // links are shown.
    EXPECT_FALSE(buttons[1]->isVisible());
    // While the links show, the layers under them step aside; releasing Shift brings them back.
    EXPECT_TRUE(controller->canvas()->layersView()->isHidden());
    controller->linksLayer()->applyModifiers(Qt::NoModifier);
    EXPECT_FALSE(buttons[0]->isVisible());
    EXPECT_FALSE(controller->canvas()->layersView()->isHidden());
}

TEST_F(ScreenViewControllerBehaviourTest, TheVersionsBadgeLightsForOthersNewVersions)
{
    using namespace std::chrono;
    // day(d) builds day d of one fixed month, so newer (day 4) comes after the last-seen date (day
    // 2) and older (day 1) before it.
    const auto day = [](int d) { return Quendle::Date(sys_days(year(2024) / 3 / d)); };
    auto ada = std::make_shared<Quendle::User>(Quendle::Identifier("ada"), "ada@example.test");
    ada->username = "ada";
    ada->fullName = "Ada Lindqvist";
    auto newer = Quendle::Version::make(Quendle::Identifier("newer"), decodeSnapshot(linkedJson), day(4), nullptr, ada);
    auto older = Quendle::Version::make(Quendle::Identifier("older"), decodeSnapshot(linkedJson), day(1), nullptr, ada);
    lastSeen.insert(QStringLiteral("screen"), QDateTime::fromMSecsSinceEpoch(
        duration_cast<milliseconds>(day(2).time_since_epoch()).count(), Qt::UTC));

    // Before the screen knows its versions the summary reads "Fetching…" and no badge shows.
    auto controller = make(newer);
    const auto name = [&] { return controller->versionSummaryView()->nameLabel()->fullText(); };
    EXPECT_EQ(name(), QStringLiteral("Fetching…"));
    EXPECT_FALSE(controller->versionsBadge()->isShown());

    shown.screen->setVersions(std::vector { newer, older });
    // With the version list known, newer is unseen and by someone else. The badge shows big and
    // highlighted, the summary announces it, and the UnseenVersions hint display is counted.
    controller->updateVersionsBadge();
    EXPECT_EQ(name(), QStringLiteral("New version added!"));
    EXPECT_TRUE(controller->versionsBadge()->isShown());
    EXPECT_EQ(controller->versionsBadge()->style(), (BadgeView::Style { BadgeView::Style::Size::big, true }));
    EXPECT_TRUE(hints->calls.contains(QStringLiteral("count UnseenVersions")));

    // Once the hint is spent the badge stays, smaller, and the summary names the version's author.
    hints->hideHint(QStringLiteral("UnseenVersions"));
    controller->updateVersionsBadge();
    // The summary then shows the author's first name taken from fullName.
    EXPECT_EQ(name(), QStringLiteral("Ada"));
    EXPECT_TRUE(controller->versionsBadge()->isShown());
    EXPECT_EQ(controller->versionsBadge()->style().size, BadgeView::Style::Size::medium);

    // The user's own versions are never news to them; nor is anything without a stored date.
    me = Quendle::Identifier("ada");
    // Once the signed-in user is the author, the badge hides; it also hides when no last-seen date
    // is stored for the screen.
    controller->updateVersionsBadge();
    EXPECT_FALSE(controller->versionsBadge()->isShown());
    me.reset();
    lastSeen.clear();
    controller->updateVersionsBadge();
    EXPECT_FALSE(controller->versionsBadge()->isShown());
}

TEST_F(ScreenViewControllerBehaviourTest, TheGridButtonOpensTheDescriptionWhoseSwitchHidesTheGrid)
{
    // Without a grid the button opens nothing.
    auto plain = make();
    // A snapshot without a grid gets no popover at all.
    plain->toggleGridPopover();
    EXPECT_FALSE(plain->gridPopover());

    // A snapshot with a vertical grid: four 80-wide columns, 16-wide gutters, gutters on the
    // outside too.
    shown = showOnScreen(decodeSnapshot(R"({"_id":"snap","width":400,"height":300,"layers":[],
 "grid":{"vertical":{"columnWidth":80,"numberOfCols":4,"gutterWidth":16,"guttersOnOutside":true}}})"));
    auto controller = make();
    controller->view()->show();
    controller->toggleGridPopover();
    ASSERT_TRUE(controller->gridPopover());
    EXPECT_TRUE(controller->gridPopover()->isVisible());
    // The popover's content is the grid description, whose switch toggles the grid's visibility.
    auto* description = qobject_cast<ScreenGridDescriptionView*>(controller->gridPopover()->content());
    ASSERT_TRUE(description);
    description->gridSwitch()->click();
    EXPECT_TRUE(controller->isGridHidden());

    // A second click closes it; the grid stays as the switch left it.
    controller->toggleGridPopover();
    // Closing may finish only after pending events run, so they are processed before checking that
    // the popover is gone or hidden.
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller->gridPopover() && controller->gridPopover()->isVisible());
    EXPECT_TRUE(controller->isGridHidden());
}

// "button" has variants, "card" has none; the inherited styleguide has "chip" with variants.
class ScreenComponentLinksTest : public ScreenViewControllerBehaviourTest
{
protected:
    // The base SetUp runs first so the project and screens exist before sections are added. button
    // and chip each get one variant property and card gets none, which decides which links below
    // open the variant panel.
    void SetUp() override
    {
        ScreenViewControllerBehaviourTest::SetUp();
        button->setVariant(Quendle::Component::Variant::create({ std::make_shared<Quendle::Component::Variant::Property>(
            Quendle::Identifier("p"), std::string("State"), "Hover") }));
        chip->setVariant(Quendle::Component::Variant::create({ std::make_shared<Quendle::Component::Variant::Property>(
            Quendle::Identifier("q"), std::string("Size"), "Small") }));
        project->setComponentSections(std::vector { Quendle::ComponentSection::create(Quendle::Identifier("s"), "s",
            std::nullopt, std::nullopt, std::vector { button, card }, nullptr, std::nullopt) });
        styleguide->identifier = Quendle::Identifier("sg");
        styleguide->setComponentSections(std::vector { Quendle::ComponentSection::create(Quendle::Identifier("t"), "t",
            std::nullopt, std::nullopt, std::vector { chip }, nullptr, std::nullopt) });
    }

    // Builds the application's components URL for the given barrel and component identifiers
    // through Route, the same form the controller parses.
    static QUrl linkTo(const BarrelIdentifier& barrel, QStringList components)
    {
        return QUrl(Route::components(barrel, std::move(components))->url());
    }

    std::shared_ptr<Quendle::Component> button = component("button", "Button");
    std::shared_ptr<Quendle::Component> card = component("card", "Card");
    std::shared_ptr<Quendle::Component> chip = component("chip", "Chip");
    std::shared_ptr<Quendle::Styleguide> styleguide = std::make_shared<Quendle::Styleguide>();
};

TEST_F(ScreenComponentLinksTest, OnlyALinkToOneVariantComponentOfTheProjectOrItsStyleguidesOpensThePanel)
{
    ScreenViewController::Services services;
    services.ancestorStyleguides = [this] { return std::vector<std::shared_ptr<Quendle::Barrel>> { styleguide }; };
    services.loadImage = [](const QUrl&, QObject*, std::function<void(const QImage&)>) {
        return std::shared_ptr<CancelableTask>();
    };
    services.componentCandidates = [] { return ComponentCandidates {}; };
    ScreenViewController controller(shown.screen, shown.version, std::move(services));
    controller.view();
    QStringList opened;
    // Logs each panel request as the component identifier and the source the controller reports.
    QObject::connect(&controller, &ScreenViewController::componentVariantPanelRequested,
        [&](const std::shared_ptr<Quendle::Component>& component, const QString& source) {
            opened << QString::fromStdString(component->identifier().rawValue) + QLatin1Char(' ') + source;
        });
    const auto inProject = BarrelIdentifier::project(QStringLiteral("project"));
    struct Case
    {
        QUrl url;
        bool handled;
    };
    // Only a link to exactly one known component that has variants opens the panel. It may live in
    // the project or in an ancestor styleguide, here "sg". A second component, a variantless one,
    // an unknown one or an unrelated styleguide all refuse, as do foreign web URLs and screen
    // links.
    const std::vector<Case> cases {
        { linkTo(inProject, { QStringLiteral("button") }), true },
        { linkTo(inProject, { QStringLiteral("card") }), false },
        { linkTo(inProject, { QStringLiteral("button"), QStringLiteral("card") }), false },
        { linkTo(inProject, { QStringLiteral("nowhere") }), false },
        { linkTo(BarrelIdentifier::styleguide(QStringLiteral("sg")), { QStringLiteral("chip") }), true },
        { linkTo(BarrelIdentifier::styleguide(QStringLiteral("unrelated")), { QStringLiteral("chip") }), false },
        { QUrl(QStringLiteral("https://example.test/components?id=button")), false },
        { QUrl(QStringLiteral("mxr://screen?pid=project&sid=screen")), false },
    };
    for (const auto& each : cases)
        EXPECT_EQ(controller.openComponentLink(each.url), each.handled) << each.url.toString().toStdString();
    // Both handled links report the source "Comment".
    EXPECT_EQ(opened, (QStringList { QStringLiteral("button Comment"), QStringLiteral("chip Comment") }));

    // A short link this application made stands for its full address.
    const QUrl shortLink(QStringLiteral("https://short.example.test/abc"));
    // Finishing a shortening for the full button link makes this short URL resolve to it; the
    // completion callback is not needed here.
    ShortLinks::finishShortening(NetworkResult<QUrl>(shortLink), linkTo(inProject, { QStringLiteral("button") }),
        [](std::optional<QUrl>, std::optional<Error>) {});
    EXPECT_TRUE(controller.openComponentLink(shortLink));
}

TEST_F(ScreenComponentLinksTest, NavigatingAndCopyingNameTheComponentPage)
{
    auto controller = make();
    std::vector<std::shared_ptr<Route>> routes;
    QObject::connect(controller.get(), &ScreenViewController::routeRequested,
        [&](const std::shared_ptr<Route>& route) { routes.push_back(route); });
    // Navigating routes to the components page, highlights "button", and stores a previous route
    // titled with the screen's name so the page can lead back. The given source is reported in
    // analytics.
    controller->navigateToComponent(button, QStringLiteral("Header"));
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0]->destination(), Route::Destination::components);
    EXPECT_EQ(routes[0]->highlightedComponentIdentifiers, QStringList { QStringLiteral("button") });
    ASSERT_TRUE(routes[0]->userInfo);
    const auto back = std::any_cast<Route::PreviousRoute>(routes[0]->userInfo->value(Route::previousRouteKey));
    EXPECT_EQ(back.title, QStringLiteral("Checkout"));
    EXPECT_EQ(back.route->screenIdentifier, QStringLiteral("screen"));
    EXPECT_EQ(eventsNamed(QStringLiteral("Navigated to component from screen"), QStringLiteral("source")),
        QStringList { QStringLiteral("Header") });

    // The copied link goes to the clipboard and uses the application's own scheme. Parsing it back
    // yields the same highlighted component, and one event records the copy.
    const QString link = controller->copyComponentVariantLink(button);
    EXPECT_TRUE(link.startsWith(QStringLiteral("mxr://"))) << link.toStdString();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link);
    const auto reparsed = Route::fromURL(link, false);
    ASSERT_TRUE(reparsed);
    EXPECT_EQ(reparsed->highlightedComponentIdentifiers, QStringList { QStringLiteral("button") });
    EXPECT_EQ(eventsNamed(QStringLiteral("Copied component variant link"), QStringLiteral("x")).size(), 1);
}

// An instance of "button", a component connected to code, and a plain shape.
TEST_F(ScreenViewControllerBehaviourTest, SelectingAConnectedComponentOpensItsPanelAsThePreferenceAndHintAllow)
{
    // i is an instance of "button" at the top interaction level; b is a shape outside any
    // component.
    shown = showOnScreen(decodeSnapshot(R"({"_id":"snap","width":400,"height":300,"layers":[
 {"_id":"i","name":"Pay","sourceId":"s-i","type":"group","rect":{"x":10,"y":10,"width":100,"height":40},"opacity":1,
  "componentId":"button","componentName":"Button","interactionLevel":"top","layers":[]},
 {"_id":"b","name":"Box","sourceId":"s-b","type":"shape","rect":{"x":10,"y":100,"width":100,"height":40},"opacity":1}]})"));
    // The project keeps only this screen, so no "Cart" screen is involved.
    project->setScreensByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> {
        { shown.screen->identifier(), shown.screen } });
    const auto button = component("button", "Button");
    // The connection belongs to component "button", and connectedComponents below returns it for
    // that component only.
    const auto connected = Quendle::ConnectedComponent::create(
        Quendle::Identifier("cc"), Quendle::Identifier("button"), std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, {});
    // A settings file in a temporary folder isolates the open-panel preference from real user
    // settings.
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);

    struct Case
    {
        const char* name;
        ComponentHighlightMode mode;
        std::optional<bool> preference;
        bool isHintDue;
        bool opens;
    };
    // The panel opens on selection only while components are highlighted. It needs either no
    // stored preference or, when the preference was turned off, a hint that is still due.
    const std::vector<Case> cases {
        { "highlighted, no preference yet", ComponentHighlightMode::highlightAllComponents, std::nullopt, false, true },
        { "components hidden", ComponentHighlightMode::hideAllComponents, std::nullopt, true, false },
        { "turned off, hint due", ComponentHighlightMode::highlightAllComponents, false, true, true },
        { "turned off, hint spent", ComponentHighlightMode::highlightAllComponents, false, false, false },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case starts from empty settings and hint state, so no case inherits the previous
        // case's preference or hint calls.
        settings.clear();
        if (each.preference)
            settings.setValue(ScreenViewController::openConnectedComponentPanelKey, *each.preference);
        hints->hidden.clear();
        hints->calls.clear();
        // Hiding LayerConnectedComponent makes the hint spent for this case.
        if (!each.isHintDue)
            hints->hidden << QStringLiteral("LayerConnectedComponent");

        ScreenViewController::Services services;
        services.context.center = &center;
        services.context.settings = &settings;
        services.hints = hints;
        services.loadImage = [](const QUrl&, QObject*, std::function<void(const QImage&)>) {
            return std::shared_ptr<CancelableTask>();
        };
        services.componentCandidates = [button] { return ComponentCandidates { button }; };
        services.connectedComponents = [connected](const Quendle::Component& component) {
            return component.identifier() == Quendle::Identifier("button") ? ConnectedComponentList { connected }
                                                                           : ConnectedComponentList {};
        };
        ScreenViewController controller(shown.screen, shown.version, std::move(services));
        controller.view();
        // The mode is set on the layers view directly, before selection, since it decides whether
        // selection may open the panel.
        controller.canvas()->layersView()->setComponentHighlightMode(each.mode);
        QSignalSpy opened(&controller, &ScreenViewController::connectedComponentPanelRequested);
        QSignalSpy closed(&controller, &ScreenViewController::connectedComponentPanelCloseRequested);

        controller.canvas()->layersView()->setSelectedLayer(shown.layer("i"));
        EXPECT_EQ(opened.count(), each.opens ? 1 : 0);
        EXPECT_EQ(controller.isConnectedComponentPanelShown(), each.opens);
        // The hint display is counted only when the panel opens against a stored preference of
        // false.
        EXPECT_EQ(hints->calls.contains(QStringLiteral("count LayerConnectedComponent")),
            each.opens && each.preference == false);
        if (each.opens) {
            // Opening automatically stores the preference as true.
            EXPECT_TRUE(settings.value(ScreenViewController::openConnectedComponentPanelKey).toBool());
        }

        // The V key asks for the variant panel of a normal component only.
        QSignalSpy variants(&controller, &ScreenViewController::componentVariantPanelRequested);
        // V on a normal component instance requests its variant panel with the source "Shortcut",
        // whatever the connected panel did.
        EXPECT_TRUE(controller.handleVariantShortcut());
        ASSERT_EQ(variants.count(), 1);
        EXPECT_EQ(variants.at(0).at(1).toString(), QStringLiteral("Shortcut"));

        // A layer outside any component closes an open panel, and V passes on.
        controller.canvas()->layersView()->setSelectedLayer(shown.layer("b"));
        // Selecting b closes any open panel, and V then reports the key as unhandled.
        EXPECT_FALSE(controller.handleVariantShortcut());
        EXPECT_FALSE(controller.isConnectedComponentPanelShown());
        EXPECT_EQ(closed.count(), each.opens ? 1 : 0);
    }
}

TEST_F(ScreenViewControllerBehaviourTest, ClosingThePanelByItsButtonTurnsTheAutomaticOpeningOff)
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    ScreenViewController::Services services;
    services.context.settings = &settings;
    services.loadImage = [](const QUrl&, QObject*, std::function<void(const QImage&)>) {
        return std::shared_ptr<CancelableTask>();
    };
    ScreenViewController controller(shown.screen, shown.version, std::move(services));
    // No view is built here; only the panel flag and the preference are tested.
    controller.setConnectedComponentPanelShown(true);
    // Closing without the second argument leaves the preference unwritten.
    controller.setConnectedComponentPanelShown(false);
    EXPECT_FALSE(settings.contains(ScreenViewController::openConnectedComponentPanelKey));
    controller.setConnectedComponentPanelShown(true);
    // Closing with the second argument set, as the panel's own close button does, stores false so
    // the panel stops opening automatically.
    controller.setConnectedComponentPanelShown(false, true);
    EXPECT_EQ(settings.value(ScreenViewController::openConnectedComponentPanelKey).toBool(), false);
}

} // namespace
