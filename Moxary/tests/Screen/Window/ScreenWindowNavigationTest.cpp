/*
 * Drives a full ScreenSplitViewController over the five-screen project built in SetUp, then checks
 * what the window shows. Each test opens a window with open(), which uses Home, Profile and
 * Settings as the order. It then presses keys, clicks, or posts ModelChangeNotification messages
 * through the default NotificationCenter. Afterwards it reads the displayed screen, the title, the
 * shared ScreenStack and the events that the fixture's RecordingAnalyticsClient received through
 * Tracker. Every test ends with Testing::drainEvents() so pending events run while the window
 * still exists, and TearDown resets Tracker's client and LinkPolicy's opener.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Components/VariantGroupNotifications.h>
#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Controllers/Screens/VersionCollection+ModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>
#include <Moxary/Screen/Information/ScreenVariantsNavigatorView.h>
#include <Moxary/Screen/Information/VariantButton.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Moxary/Views/Text/LinkPolicy.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/Project.h>
#include <Quendle/SnapshotTilingInfo.h>
#include <Quendle/VariantGroup.h>

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSplitter>
#include <QTest>

using namespace Moxary;
using namespace Moxary::ScreenTesting;
using Command = ScreenSplitViewController::Command;

namespace {

// One 400 by 300 snapshot with a single 200 by 100 shape layer named Title; every screen from
// makeScreen decodes this same text, so none has a layout grid and the first layer is always this
// shape.
const char* snapshotJson = R"({"_id":"snap","width":400,"height":300,"layers":[
 {"_id":"a","name":"Title","sourceId":"s-a","type":"shape","rect":{"x":20,"y":20,"width":200,"height":100},"opacity":1}]})";

// Builds a screen whose only version is named after it, for example "home" gives version "v-home",
// with snapshotJson decoded as its snapshot; the remaining optional arguments stay empty and the
// pointer argument is null.
std::shared_ptr<Quendle::Screen> makeScreen(const std::string& identifier, const std::string& name)
{
    auto version = Quendle::Version::make(
        Quendle::Identifier("v-" + identifier), decodeSnapshot(snapshotJson), {});
    return Quendle::Screen::make(Quendle::Identifier(identifier), name, "", version, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
}

// Home, Profile (a group with Dark and Compact, which the order does not list) and Settings.
class ScreenWindowNavigationTest : public ::testing::Test
{
protected:
    // Registers all five screens in the project, including Dark and Compact, which open() leaves
    // out of the order, so the window can still look the variants up by identifier.
    void SetUp() override
    {
        project->identifier = Quendle::Identifier("project");
        Quendle::Project::Map<Quendle::Screen> map;
        // The map is reached through ->, so emplace() first gives it an empty value for the loop
        // to insert into.
        map.emplace();
        for (const auto& screen : { home, profile, dark, compact, settings }) {
            map->emplace(screen->identifier(), screen);
            screen->setBarrel(project);
        }
        project->setScreensByIdentifier(std::move(map));
        std::vector<std::shared_ptr<Quendle::VariantGroupScreen>> members;
        // Profile is its own group's first member, "Light", so opening Profile shows Light, Dark,
        // Compact with index 0 selected; Home and Settings get no group and show no navigator.
        for (const auto& [screen, name] : { std::pair { profile, "Light" }, { dark, "Dark" }, { compact, "Compact" } })
            members.push_back(std::make_shared<Quendle::VariantGroupScreen>(screen->identifier(), name));
        const auto group = std::make_shared<Quendle::VariantGroup>(Quendle::Identifier("group"), "Profile", members);
        for (const auto& screen : { profile, dark, compact })
            screen->setVariantGroup(group);
        analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
        // Tests count events by name, so the recording client must be installed and sending
        // switched on before any window is opened.
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
    }
    void TearDown() override
    {
        Tracker::setClient(nullptr);
        // The title test's opener captures a local vector by reference; clearing it here stops a
        // later link from writing through that reference.
        LinkPolicy::setExternalOpener({});
    }

    // Each window shares the fixture's stack, so a test can push a screen before acting and check
    // afterwards whether the window kept or cleared it.
    std::unique_ptr<ScreenSplitViewController> open(const std::string& identifier)
    {
        auto window = std::make_unique<ScreenSplitViewController>(project, ScreenList { home, profile, settings },
            Quendle::Identifier(identifier), stack, ScreenSplitViewController::Services {});
        window->view()->resize(1300, 800);
        window->view()->show();
        return window;
    }

    // Counts recorded events whose name matches exactly; events with other names, such as
    // selection events, are ignored.
    int eventCount(const QString& name) const
    {
        return static_cast<int>(std::count_if(analytics->events.begin(), analytics->events.end(),
            [&](const auto& event) { return event.name == name; }));
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Screen> home = makeScreen("home", "Home");
    std::shared_ptr<Quendle::Screen> profile = makeScreen("profile", "Profile");
    std::shared_ptr<Quendle::Screen> dark = makeScreen("dark", "Profile Dark");
    std::shared_ptr<Quendle::Screen> compact = makeScreen("compact", "Profile Compact");
    std::shared_ptr<Quendle::Screen> settings = makeScreen("settings", "Settings");
    std::shared_ptr<ScreenStack> stack = std::make_shared<ScreenStack>();
    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics;
    // Its shown list gathers the alerts raised while a window is open; the model test clears it
    // before each case.
    Testing::RecordingDialogs dialogs;
};

TEST_F(ScreenWindowNavigationTest, OptionKeysWalkTheVariantsAndWrapAround)
{
    // Profile is the base of its group, so the window opens on Light with the navigator visible.
    auto window = open("profile");
    auto* navigator = window->variantsNavigator();
    ASSERT_FALSE(navigator->isHidden());
    EXPECT_EQ(navigator->displayedVariants(), QStringList({ "Light", "Dark", "Compact" }));
    EXPECT_EQ(navigator->selectedIndex(), 0);
    if (const QByteArray path = qgetenv("MOXARY_SCREEN_VARIANTS_PNG"); !path.isEmpty())
        window->view()->grab().save(QString::fromLocal8Bit(path));
    stack->screens.push_back(home);
    int ordered = 0;
    // Counts moves through the order's neighbours, which variant switching must not trigger.
    QObject::connect(window.get(), &ScreenSplitViewController::movedThroughOrder, [&] { ++ordered; });

    struct Step
    {
        Qt::Key key;
        std::shared_ptr<Quendle::Screen> shown;
    };
    // Trace from Light (index 0): Alt+Left wraps to Compact, Alt+Right wraps back to Light, Alt+2
    // picks the second variant, Dark. Alt+9 names no variant and Alt+Up is no variant key, so both
    // leave Dark shown.
    for (const Step& step : { Step { Qt::Key_Left, compact }, Step { Qt::Key_Right, profile },
             Step { Qt::Key_2, dark }, Step { Qt::Key_9, dark }, Step { Qt::Key_Up, dark } }) {
        QTest::keyClick(window->view(), step.key, Qt::AltModifier);
        EXPECT_EQ(window->displayedScreen(), step.shown) << step.key;
    }
    EXPECT_EQ(navigator->selectedIndex(), 1);
    // Only Left, Right and 2 changed the variant, giving three events; the two keys that changed
    // nothing send none.
    EXPECT_EQ(eventCount("Toggled between screen variants"), 3);
    // Variants keep the way back through links; the order's neighbours keep the base screen.
    EXPECT_EQ(stack->screens.size(), 1u);
    EXPECT_EQ(ordered, 0);
    // While a variant is shown, the window's screen identifier stays the group's base screen.
    EXPECT_EQ(window->identifiers().screenIdentifier, profile->identifier());

    // A click in the strip shows that variant.
    QTest::mouseClick(navigator->variantButtons()[2], Qt::LeftButton);
    // Button index 2 is the third variant, Compact.
    EXPECT_EQ(window->displayedScreen(), compact);

    // Right without Option leaves the group for the order's next screen after Profile, clears the
    // stack and emits movedThroughOrder once; Settings has no group, so the navigator hides.
    QTest::keyClick(window->view(), Qt::Key_Right);
    EXPECT_EQ(window->displayedScreen(), settings);
    EXPECT_TRUE(stack->screens.empty());
    EXPECT_EQ(ordered, 1);
    EXPECT_TRUE(navigator->isHidden());
    // Settings is last in the order, and the order does not wrap around the way variants do.
    QTest::keyClick(window->view(), Qt::Key_Right);
    EXPECT_EQ(window->displayedScreen(), settings);
    // Without a variant on display, Option with an arrow moves through the order.
    QTest::keyClick(window->view(), Qt::Key_Left, Qt::AltModifier);
    // Option+Left from Settings goes back one place in the order, to Profile.
    EXPECT_EQ(window->displayedScreen(), profile);
    Testing::drainEvents();
}

TEST_F(ScreenWindowNavigationTest, CommandsAnswerForWhatTheWindowShows)
{
    auto window = open("home");
    // The versions pane starts collapsed, and its splitter slot at index 0 is hidden along with
    // it.
    EXPECT_TRUE(window->isVersionsPaneCollapsed());
    EXPECT_TRUE(window->splitter()->widget(0)->isHidden());
    EXPECT_EQ(window->commandTitle(Command::versions), "Show Versions");
    // No layout grid in the snapshot, no selection yet.
    EXPECT_FALSE(window->validateCommand(Command::screenGrid));
    EXPECT_FALSE(window->validateCommand(Command::zoomToSelection));
    EXPECT_TRUE(window->validateCommand(Command::zoomToFit));

    // Once the canvas is at actual size, actualSize is disabled until another zoom, such as
    // zoomIn, changes the magnification.
    window->performCommand(Command::actualSize);
    EXPECT_FALSE(window->validateCommand(Command::actualSize));
    window->performCommand(Command::zoomIn);
    EXPECT_TRUE(window->validateCommand(Command::actualSize));

    auto* layers = window->screenViewController()->canvas()->layersView();
    // Selects the snapshot's only layer, the 200 by 100 Title shape, which enables
    // zoomToSelection.
    layers->setSelectedLayer(home->latestVersion()->snapshot()->flattenedLayers()->front());
    EXPECT_TRUE(window->validateCommand(Command::zoomToSelection));
    window->performCommand(Command::zoomToSelection);
    // Zooming the 200 by 100 layer inside the 1300 by 800 window magnifies the canvas past 1.0.
    EXPECT_GT(window->screenViewController()->canvas()->magnification(), 1.0);

    // The toolbar's versions button counts a visit when it opens the pane, not when it closes it.
    window->toggleVersions();
    EXPECT_FALSE(window->isVersionsPaneCollapsed());
    EXPECT_FALSE(window->splitter()->widget(0)->isHidden());
    EXPECT_NE(window->commandTitle(Command::versions), "Show Versions");
    window->toggleVersions();
    EXPECT_TRUE(window->isVersionsPaneCollapsed());
    // Other events (the selection's) may be sent too; the pane's visit is counted once.
    EXPECT_EQ(std::count_if(analytics->events.begin(), analytics->events.end(),
                  [](const auto& event) {
                      // Counts events by their Location property, not by name, so only the pane's
                      // visit is matched.
                      return event.properties.value("Location").toString() == "Screen version panel";
                  }),
        1);
    Testing::drainEvents();
}

TEST_F(ScreenWindowNavigationTest, TheTitleCopiesTheNameAndSlashOpensStageMode)
{
    std::vector<QUrl> opened;
    // Records requested URLs instead of opening them, so the test can read what Slash asked to
    // open.
    LinkPolicy::setExternalOpener([&](const QUrl& url) { opened.push_back(url); });
    auto window = open("settings");
    EXPECT_EQ(window->titleField()->text(), "Settings");
    // Cleared first so that the clipboard text checked below can only come from the click.
    QGuiApplication::clipboard()->clear();
    ASSERT_FALSE(window->titleField()->clickableRects().isEmpty());
    // Clicks the centre of the first clickable area of the title field, which copies the name.
    QTest::mouseClick(window->titleField(), Qt::LeftButton, {}, window->titleField()->clickableRects().front().center());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Settings");
    EXPECT_EQ(eventCount("Copied screen name"), 1);

    // Slash builds a stage-mode URL whose path contains the screen's identifier and ends in
    // "/stage", and passes it to the opener.
    QTest::keyClick(window->view(), Qt::Key_Slash);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].path().endsWith("/stage")) << opened[0].toString().toStdString();
    EXPECT_TRUE(opened[0].path().contains("settings"));
    ASSERT_EQ(eventCount("Enabled stage mode"), 1);
    Testing::drainEvents();
}

TEST_F(ScreenWindowNavigationTest, ModelChangesReachTheWindow)
{
    auto& center = NotificationCenter::defaultCenter();
    // Opening a variant directly shows that variant, not its group's base screen.
    auto window = open("dark");
    EXPECT_EQ(window->displayedScreen(), dark);

    // Renaming the shown screen retitles the window; renaming another does nothing.
    dark->setName("Profile Night");
    home->setName("Start");
    // The notification names Home, which is not shown, so the title keeps the old name even though
    // Dark has already been renamed.
    ModelChangeNotification::post(center, ScreenNotification::screenDidChange, { ScreenKeyPath::name }, home.get());
    EXPECT_EQ(window->titleField()->text(), "Profile Dark");
    ModelChangeNotification::post(center, ScreenNotification::screenDidChange, { ScreenKeyPath::name }, dark.get());
    EXPECT_EQ(window->titleField()->text(), "Profile Night");
    EXPECT_EQ(window->title(), "Profile Night");

    // The group loses the shown variant and keeps one member: the base screen shows alone.
    auto group = profile->variantGroup();
    // Keeping only the first member leaves Light alone; Dark, the shown variant, is gone, so the
    // window falls back to Profile and clears its variant identifier.
    group->screens.resize(1);
    ModelChangeNotification::post(center, VariantGroupNotification::variantGroupDidChange,
        { VariantGroupKeyPath::screens }, group.get());
    EXPECT_EQ(window->displayedScreen(), profile);
    EXPECT_FALSE(window->identifiers().variantIdentifier);

    struct Case
    {
        const char* name;
        ChangeSource source;
        bool alerts;
    };
    // Both cases remove the shown screen, so the window closes both times; only a change pushed
    // from elsewhere also shows an alert.
    for (const Case& c : { Case { "from someone else", ChangeSource::push, true },
             Case { "made here", ChangeSource::api, false } }) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        // A second window opens on Settings. The first window still shows Profile, which the
        // removal leaves in place.
        auto shown = open("settings");
        std::optional<QString> closedWith;
        QObject::connect(shown.get(), &ScreenSplitViewController::closed, [&](const QString& message) { closedWith = message; });
        // Works on a copy of the map so that the same copy can restore Settings after the case.
        auto screens = *project->screensByIdentifier();
        screens.erase(settings->identifier());
        project->setScreensByIdentifier(screens);
        ModelChangeNotification::post(center, ScreenNotification::projectScreensDidChange,
            ChangeType::remove, std::nullopt, {}, project.get(), c.source);
        EXPECT_EQ(closedWith, "Screen not available anymore");
        ASSERT_EQ(dialogs.shown.size(), c.alerts ? 1u : 0u);
        if (c.alerts) {
            EXPECT_EQ(dialogs.shown[0].alert.messageText, "Screen not available anymore");
        }
        screens.emplace(settings->identifier(), settings);
        // Puts Settings back so the next case can open it again.
        project->setScreensByIdentifier(screens);
    }
    Testing::drainEvents();
}

TEST_F(ScreenWindowNavigationTest, AnImageStillProcessingTitlesTheWindow)
{
    const auto& snapshot = home->latestVersion()->snapshot();
    // Marked as processing before the window opens, so the first title it builds already reflects
    // the state.
    snapshot->tilingInfo = std::make_shared<Quendle::SnapshotTilingInfo>();
    snapshot->tilingInfo->status = Quendle::SnapshotTilingInfo::Status::processing;
    auto window = open("home");
    // The title field shows the processing text, while the window's title() keeps the screen name.
    EXPECT_EQ(window->titleField()->text(), QStringLiteral("Processing image…"));
    EXPECT_EQ(window->title(), "Home");
    EXPECT_TRUE(window->titleHintPopover());

    snapshot->tilingInfo->status = Quendle::SnapshotTilingInfo::Status::ready;
    // A versionDidChange on the latest version makes the window read the now-ready status, restore
    // the name and drop the hint popover.
    ModelChangeNotification::post(NotificationCenter::defaultCenter(), VersionNotification::versionDidChange,
        { QStringLiteral("snapshot") }, home->latestVersion().get());
    EXPECT_EQ(window->titleField()->text(), "Home");
    EXPECT_FALSE(window->titleHintPopover());
    Testing::drainEvents();
}

} // namespace
