/*
 * Checks that the screen window sends one "Visited app" analytics event, with Location "Screen"
 * and the project's group, each time its view appears. A return to the application for this window
 * can suppress that count. The test installs a recording analytics client in Tracker and opens a
 * split view controller on a one-screen project. It then counts the matching events after each
 * show. Return notices go through the default NotificationCenter with a page pointer as sender, so
 * only a post naming the window itself changes its count.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>

#include <Quendle/Project.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

TEST(ScreenWindowVisitTest, EachAppearanceCountsOneVisitUnlessItWasCountedOnReturn)
{
    auto analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
    // Events reach the recorder only while it is Tracker's client and sending is on; the client is
    // cleared again at the end of the test.
    Tracker::setClient(analytics);
    Tracker::setSendsEvents(true);
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Quendle::Identifier("project");
    const auto shown = showOnScreen(decodeSnapshot(R"({"_id":"snap","width":400,"height":300,"layers":[]})"));
    shown.screen->setBarrel(project);
    Quendle::Project::Map<Quendle::Screen> map;
    // The map must be engaged before entries can go in through it.
    map.emplace();
    map->emplace(shown.screen->identifier(), shown.screen);
    project->setScreensByIdentifier(std::move(map));
    ScreenSplitViewController window(project, ScreenList { shown.screen }, shown.screen->identifier(),
        std::make_shared<ScreenStack>(), {});
    // Besides counting, every counted event must carry the project_id group "project", the
    // identifier given to the project above.
    const auto visits = [&] {
        int count = 0;
        for (const auto& event : analytics->events) {
            if (event.name == QLatin1String("Visited app") && event.properties.value("Location") == "Screen") {
                EXPECT_EQ(event.groups.value("project_id"), QStringLiteral("project"));
                ++count;
            }
        }
        return count;
    };
    // Posts the return notice with `page` as sender and the flag saying whether the visit should
    // be logged at once.
    const auto returnToApplication = [&](bool logsNow, const void* page) {
        NotificationCenter::defaultCenter().post(QLatin1String(Tracker::shouldLogVisitedAppEventNotification), page,
            { { QLatin1String(Tracker::logsVisitedAppEventNowKey), logsNow } });
    };

    window.view()->show();
    Testing::drainEvents();
    EXPECT_EQ(visits(), 1);

    // Another page's return is not this one's.
    int other = 0;
    // Sent with an unrelated pointer as sender, so the count stays at the one visit from the first
    // show.
    returnToApplication(true, &other);
    EXPECT_EQ(visits(), 1);

    struct Case
    {
        const char* name;
        std::optional<bool> returned; // none: a plain appearance
        int counted;
    };
    // Each case hides the view, notes the count, optionally posts a return for this window, then
    // shows it again. For "returns soon" the flag is false, so the return and the show together
    // add 0; a plain reappearance or a return flagged true adds 1.
    for (const auto& each : { Case { "appears again", std::nullopt, 1 }, Case { "returns after long", true, 1 },
             Case { "returns soon", false, 0 } }) {
        SCOPED_TRACE(each.name);
        window.view()->hide();
        Testing::drainEvents();
        const int before = visits();
        if (each.returned)
            returnToApplication(*each.returned, &window);
        window.view()->show();
        Testing::drainEvents();
        EXPECT_EQ(visits() - before, each.counted);
    }
    Tracker::setClient(nullptr);
}

} // namespace
