/*
 * Drives ScreenSplitViewController over a project of three screens: keyboard and
 * showNext/showPrevious navigation, the inspector pane following the displayed screen, closing the
 * page when the project is no longer loaded, and a pixel check on the View button. The fixture
 * registers every screen in the project before each test, and make() wires the screen view's
 * activity callbacks to the begun and ended counters. Every screen shares one small snapshot.
 */
#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/ScreenPlaceholderPane.h>
#include <Moxary/Screen/Window/ScreenSplitViewController.h>
#include "../Support/SnapshotFixtures.h"
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/Project.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <QImage>
#include <QSplitter>
#include <QToolButton>
#include <QTest>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

// A 400 by 300 snapshot with one shape layer, decoded afresh for each screen's version.
const char* snapshotJson = R"({"_id":"snap","width":400,"height":300,"layers":[
 {"_id":"a","name":"Title","sourceId":"s-a","type":"shape","rect":{"x":20,"y":20,"width":200,"height":100},"opacity":1}]})";

std::shared_ptr<Quendle::Screen> makeScreen(const std::string& identifier, const std::string& name)
{
    // The version identifier is the screen identifier with a "v-" prefix, e.g. "v-two".
    auto version = Quendle::Version::make(
        Quendle::Identifier("v-" + identifier), decodeSnapshot(snapshotJson), {});
    return Quendle::Screen::make(Quendle::Identifier(identifier), name, "", version, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
}

class ScreenSplitViewControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project->identifier = Quendle::Identifier("project");
        Quendle::Project::Map<Quendle::Screen> map;
        // The map is emplaced empty first because entries are added through its -> operator.
        map.emplace();
        for (const auto& screen : screens)
            map->emplace(screen->identifier(), screen);
        project->setScreensByIdentifier(std::move(map));
    }

    std::unique_ptr<ScreenSplitViewController> make(const std::string& identifier,
        ScreenSplitViewController::Services services = {})
    {
        // Overwrites any activity callbacks already in services, so every test counts begin and
        // end calls through these two lambdas.
        services.screenView.activity = { [this] { ++begun; }, [this] { ++ended; } };
        return std::make_unique<ScreenSplitViewController>(project, screens,
            Quendle::Identifier(identifier), std::make_shared<ScreenStack>(), std::move(services));
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    // Order matters: tests compare against screens[0] to screens[2] when walking with next and
    // previous.
    ScreenList screens { makeScreen("one", "Home"), makeScreen("two", "Profile"),
        makeScreen("three", "Settings") };
    int begun = 0;
    int ended = 0;
    // Its shown list is read after the project check to see which alerts were raised.
    Testing::RecordingDialogs dialogs;
};

TEST_F(ScreenSplitViewControllerTest, WalksTheScreensAndTellsThePanes)
{
    // Starts on the middle screen, index 1, so both directions can be walked.
    auto window = make("two");
    window->view()->resize(1300, 800);
    window->view()->show();
    auto* inspector = static_cast<ScreenPlaceholderPane*>(window->inspectorColumn());
    EXPECT_EQ(window->title(), "Profile");
    EXPECT_TRUE(inspector->text().contains("Profile"));
    // Versions without an address make no request: the loading bar is not left running.
    EXPECT_EQ(begun, ended);

    // Ctrl+Right moves one screen on, to the last one, after which showNext leaves the displayed
    // screen unchanged.
    QTest::keyClick(window->view(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(window->displayedScreen(), screens[2]);
    EXPECT_FALSE(window->canShowNext());
    window->showNext();
    EXPECT_EQ(window->displayedScreen(), screens[2]);
    // Two steps back from index 2 land on index 0, and the inspector text follows to "Home".
    window->showPrevious();
    window->showPrevious();
    EXPECT_EQ(window->displayedScreen(), screens[0]);
    EXPECT_TRUE(inspector->text().contains("Home"));
    // The splitter holds three widgets, with the screen view in the middle, at index 1.
    EXPECT_EQ(window->splitter()->count(), 3);
    EXPECT_EQ(window->splitter()->widget(1), window->screenViewController()->view());

    const QImage image = window->view()->grab().toImage();
    // When MOXARY_SCREEN_WINDOW_PNG is set, the grabbed window is saved to that path for
    // inspection.
    if (const QByteArray path = qgetenv("MOXARY_SCREEN_WINDOW_PNG"); !path.isEmpty())
        image.save(QString::fromLocal8Bit(path));
    EXPECT_FALSE(image.isNull());
}

TEST_F(ScreenSplitViewControllerTest, ALapsedProjectClosesThePageAndStaysAlive)
{
    struct Case
    {
        const char* name;
        bool loaded;
        // When set, refetchProject answers with this value; when empty, no refetch service is
        // given.
        std::optional<bool> comesBack; // none: no second look
        bool closes;
    };
    for (const Case& c : { Case { "still loaded", true, std::nullopt, false },
             Case { "gone, no second look", false, std::nullopt, true },
             Case { "gone, came back", false, true, false },
             Case { "gone for good", false, false, true } }) {
        // Cases share the fixture's project and dialogs, so the recorded alerts are cleared at the
        // start of each one.
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        ScreenSplitViewController::Services services;
        // Captures c by reference; it stays valid for the whole body, and every check must name
        // the fixture's project.
        services.isProjectLoaded = [&](const QString& identifier) {
            EXPECT_EQ(identifier, "project");
            return c.loaded;
        };
        if (c.comesBack) {
            // The answer is posted through a queued call, so it arrives only after
            // checkProjectAvailability returns, when drainEvents runs the event loop.
            services.refetchProject = [&](const QString&, QObject*, std::function<void(bool)> done) {
                QMetaObject::invokeMethod(
                    qApp, [done, back = *c.comesBack] { done(back); }, Qt::QueuedConnection);
            };
        }
        // The weak pointer shows whether the window alone keeps the project alive once the fixture
        // drops its reference.
        std::weak_ptr<Quendle::Project> weak = project;
        auto window = make("one", std::move(services));
        // Calling view() makes sure the view exists before the availability check runs.
        window->view();
        std::optional<QString> message;
        QObject::connect(window.get(), &ScreenSplitViewController::closed,
            [&](const QString& text) { message = text; });
        // The lists forget the project; only the window holds it now.
        project.reset();
        window->checkProjectAvailability();
        Testing::drainEvents();
        EXPECT_EQ(window->isClosed(), c.closes);
        EXPECT_FALSE(weak.expired());
        if (c.closes) {
            EXPECT_EQ(message, "Project not available anymore");
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].alert.messageText, "Project not available anymore");
            // A closed window also refuses to move to another screen.
            EXPECT_FALSE(window->canShowNext());
        } else {
            EXPECT_FALSE(message);
            EXPECT_TRUE(dialogs.shown.empty());
        }
        // The window still holds the project here, so lock() succeeds and the next case gets the
        // same project back.
        project = weak.lock();
    }
}

// The "View" button's drop arrow sits right of its text on the letters' middle line, not low in a
// corner like a subscript.
TEST_F(ScreenSplitViewControllerTest, TheViewButtonsArrowSitsBesideItsText)
{
    auto window = make("one");
    window->view()->resize(1300, 800);
    window->view()->show();
    auto* button = window->view()->findChild<QToolButton*>(QStringLiteral("commandsButton"));
    ASSERT_NE(button, nullptr);
    const QImage image = button->grab().toImage();
    // Pixel (1, 1) is taken as the button's background colour.
    const QColor background = image.pixelColor(1, 1);
    // A pixel counts as ink when its red, green and blue differences from the background add up to
    // more than 90.
    const auto inked = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
            + std::abs(c.blue() - background.blue()) > 90;
    };
    // Columns with ink, grouped into runs split by at least three clear columns: the letters,
    // then the arrow.
    struct Run
    {
        int left, right, top, bottom;
    };
    std::vector<Run> runs;
    // Starts high so the first inked column opens a run, like the runs.empty() check below.
    int clear = 99;
    for (int x = 0; x < image.width(); ++x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            if (inked(x, y)) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        if (top < 0) {
            ++clear;
            continue;
        }
        // A gap of three or more clear columns starts a new run; smaller gaps, such as the gap
        // between two letters, extend the current run.
        if (clear >= 3 || runs.empty())
            runs.push_back({ x, x, top, bottom });
        auto& run = runs.back();
        run.right = x;
        run.top = std::min(run.top, top);
        run.bottom = std::max(run.bottom, bottom);
        clear = 0;
    }
    ASSERT_GE(runs.size(), 2u) << "no arrow apart from the text";
    const Run& arrow = runs.back();
    Run text = runs.front();
    // Every run but the last is folded into the text, e.g. runs "V", "iew" and the arrow give text
    // from the first run's left edge to "iew"'s right edge.
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
        text.top = std::min(text.top, runs[i].top);
        text.bottom = std::max(text.bottom, runs[i].bottom);
        text.right = runs[i].right;
    }
    EXPECT_GT(arrow.left, text.right);
    // right - left is at most 10, so the arrow spans at most 11 columns.
    EXPECT_LE(arrow.right - arrow.left, 10) << "the arrow is a small mark";
    const double textMiddle = (text.top + text.bottom) / 2.0;
    const double arrowMiddle = (arrow.top + arrow.bottom) / 2.0;
    EXPECT_NEAR(arrowMiddle, textMiddle, 2.0);
    // The arrow must stay within the text's vertical band, with one pixel to spare at each end.
    EXPECT_GE(arrow.top, text.top - 1);
    EXPECT_LE(arrow.bottom, text.bottom + 1);
}

} // namespace

