/*
 * Exercises SecondaryWindows, which keeps one window per kind and key, or per single kind, and
 * builds it with the caller's factory only when none is open. A window drops out of the registry
 * once it closes. The last test goes through MainWindowController::showOverlay, which opens
 * overlays through the same registry and reports each request to Tracker. Each close is followed
 * by settle() so that lookups see the window already destroyed.
 */
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/SecondaryWindows.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

// Runs pending DeferredDelete events first, so closed windows waiting for deletion are destroyed,
// then processes the rest of the queue. The null lookups after each close depend on both steps.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

TEST(SecondaryWindowsTest, OneWindowPerBarrelUntilItCloses)
{
    SecondaryWindows windows;
    int made = 0;
    // Counts factory calls, so an unchanged count shows a window was reused and a higher count
    // shows a new one was built.
    const auto make = [&made] {
        ++made;
        auto* window = new QLabel(QStringLiteral("Members"));
        window->resize(300, 200);
        return window;
    };
    QWidget* first = windows.showKeyed(SecondaryWindows::Keyed::members, "p1", make);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    // The same kind and key returns the existing window without calling the factory, so made is
    // still 1 here.
    EXPECT_EQ(windows.showKeyed(SecondaryWindows::Keyed::members, "p1", make), first);
    // Another barrel, and another kind for the same barrel, have windows of their own.
    QWidget* other = windows.showKeyed(SecondaryWindows::Keyed::members, "p2", make);
    QWidget* extensions = windows.showKeyed(SecondaryWindows::Keyed::extensions, "p1", make);
    EXPECT_NE(other, first);
    EXPECT_NE(extensions, first);
    // Three distinct pairs so far (members/p1, members/p2, extensions/p1), each built exactly
    // once.
    EXPECT_EQ(made, 3);

    first->close();
    settle();
    // Closing members/p1 removes only that entry; members/p2 is still found.
    EXPECT_EQ(windows.keyed(SecondaryWindows::Keyed::members, "p1"), nullptr);
    EXPECT_EQ(windows.keyed(SecondaryWindows::Keyed::members, "p2"), other);
    QWidget* again = windows.showKeyed(SecondaryWindows::Keyed::members, "p1", make);
    // A new request for the closed key builds a fourth window instead of reviving the old one.
    EXPECT_EQ(made, 4);
    EXPECT_EQ(windows.keyed(SecondaryWindows::Keyed::members, "p1"), again);

    // closeAll reaches keyed windows of every kind, so after settling members p1 and p2 and
    // extensions p1 all look up as null.
    windows.closeAll();
    settle();
    for (const char* key : { "p1", "p2" })
        EXPECT_EQ(windows.keyed(SecondaryWindows::Keyed::members, key), nullptr);
    EXPECT_EQ(windows.keyed(SecondaryWindows::Keyed::extensions, "p1"), nullptr);
}

TEST(SecondaryWindowsTest, ASecondDetailsRequestReplacesTheFirstAndIsPlacedByItsCorner)
{
    SecondaryWindows windows;
    const auto make = [] { return new QLabel(QStringLiteral("Member")); };
    QPointer<QWidget> first = windows.showSingle(SecondaryWindows::Single::memberDetails, make,
        std::nullopt, SecondaryWindows::Anchor::bottomLeft);
    ASSERT_TRUE(first);
    // The memberDetails kind sets a minimum size of 338 by 110, so the window is at least that
    // large whatever the factory built.
    EXPECT_GE(first->width(), 338);
    EXPECT_GE(first->height(), 110);
    EXPECT_EQ(first->minimumSize(), QSize(338, 110));

    // A second request for the same single kind replaces the first. first is a QPointer, so it
    // reads as null once settle() has deleted the old window.
    QWidget* second = windows.showSingle(SecondaryWindows::Single::memberDetails, make,
        QPoint(400, 500), SecondaryWindows::Anchor::bottomLeft);
    settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(windows.single(SecondaryWindows::Single::memberDetails), second);
    // The lower-left corner sits at the point.
    EXPECT_EQ(second->frameGeometry().left(), 400);
    EXPECT_EQ(second->frameGeometry().top() + second->frameGeometry().height(), 500);

    QWidget* jira = windows.showSingle(
        SecondaryWindows::Single::jiraAttachment,
        [] {
            auto* window = new QLabel(QStringLiteral("Attachment"));
            window->resize(420, 123);
            return window;
        },
        QPoint(100, 120), SecondaryWindows::Anchor::topLeft);
    // topLeft anchoring puts the frame's top-left corner exactly at (100, 120).
    EXPECT_EQ(jira->frameGeometry().topLeft(), QPoint(100, 120));
    // Opening a different single kind leaves the memberDetails window in place.
    EXPECT_EQ(windows.single(SecondaryWindows::Single::memberDetails), second);
}

TEST(SecondaryWindowsTest, AFactoryThatMakesNothingLeavesNoEntry)
{
    SecondaryWindows windows;
    EXPECT_EQ(
        windows.showKeyed(SecondaryWindows::Keyed::overlay, "s1", [] { return nullptr; }), nullptr);
    EXPECT_EQ(windows.keyed(SecondaryWindows::Keyed::overlay, "s1"), nullptr);
}

TEST(SecondaryWindowsTest, OverlaysOfTwoSnapshotsCoexistAndCloseWithTheMainWindow)
{
    // Installs a recording client and turns sending on, so Tracker events land in
    // analytics->events. Both are reset at the end so later tests see no client.
    auto analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
    Tracker::setClient(analytics);
    Tracker::setSendsEvents(true);
    MainWindowController controller;
    int made = 0;
    QList<QWidget*> snapped;
    const auto make = [&made] {
        ++made;
        return new QLabel(QStringLiteral("Overlay"));
    };
    // Records each overlay passed to the snap callback, in call order.
    const auto snap = [&snapped](QWidget* overlay) { snapped << overlay; };
    controller.showOverlay("s1", false, make, snap);
    controller.showOverlay("s2", true, make, snap);
    // Asking for s1 again reuses its overlay, so made stays 2. Snapping with true still calls snap
    // for that overlay, while the first s1 request (false) did not, so snapped holds s2's overlay
    // and then s1's.
    controller.showOverlay("s1", true, make, snap);
    EXPECT_EQ(made, 2);
    SecondaryWindows& windows = controller.secondaryWindows();
    QWidget* first = windows.keyed(SecondaryWindows::Keyed::overlay, "s1");
    EXPECT_EQ(snapped,
        (QList<QWidget*> { windows.keyed(SecondaryWindows::Keyed::overlay, "s2"), first }));
    // Every request is counted, also for an overlay already open.
    ASSERT_EQ(analytics->events.size(), 3u);
    // Each request logs one Popped screen out event, and its Snap To Simulator property is the
    // flag passed: false for the first request, true for the third.
    EXPECT_EQ(analytics->events[0].name, QStringLiteral("Popped screen out"));
    EXPECT_EQ(analytics->events[0].properties.value("Snap To Simulator"), false);
    EXPECT_EQ(analytics->events[2].properties.value("Snap To Simulator"), true);

    // Closing the shown main window takes the overlays with it, which the lookups check after
    // settling.
    controller.window()->show();
    controller.window()->close();
    settle();
    EXPECT_EQ(windows.keyed(SecondaryWindows::Keyed::overlay, "s1"), nullptr);
    EXPECT_EQ(windows.keyed(SecondaryWindows::Keyed::overlay, "s2"), nullptr);
    Tracker::setSendsEvents(false);
    Tracker::setClient(nullptr);
}

} // namespace
} // namespace Moxary
