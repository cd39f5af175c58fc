/*
 * Checks the accessory view of the navigation bar. It covers how an import state becomes the
 * import button's fraction and hidden state, when the profile, help and notification badges show,
 * and how the search row trades its title for the shortcut while focused, with its layout in
 * points. It also checks how the bell inside a full main window opens the notifications page and
 * leaves it again.
 */
#include <Moxary/App/AccessoryView.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/NavigationController.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Controls/ImportButton.h>
#include <Moxary/Views/Controls/NavigationBar.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/States/BadgeView.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

using Importable = AccessoryView::ImportState::Importable;
using S = Importable::Status;

TEST(AccessoryViewTest, ImportProgressIsTheMeanOfTheImportables)
{
    // Each case gives the fraction expected both from the static fractionCompleted and from the
    // button after setImportState, and whether the button is hidden.
    struct Case
    {
        const char* name;
        AccessoryView::ImportState state;
        double fraction;
        bool hidden;
    };
    // The fractions are means over the importables: executing 5 of 10 (0.5) beside a success (1)
    // gives (0.5 + 1) / 2 = 0.75. Only the empty state hides the button.
    const QList<Case> cases {
        { "half of one, all of another",
            { 0, { { S::executing, std::pair<qint64, qint64> { 5, 10 } }, { S::success, {} } } },
            0.75, false },
        { "executing without progress, failed", { 0, { { S::executing, {} }, { S::failure, {} } } },
            0.5, false },
        { "pending", { 0, { { S::pending, {} } } }, 0.0, false },
        { "rejected only", { 0, {}, 1 }, 1.0, false },
        { "a Photoshop import being prepared", { 1, {} }, 0.0, false },
        { "a hint only", { 0, {}, 0, 1 }, 0.0, false },
        { "nothing", {}, 0.0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(AccessoryView::fractionCompleted(c.state), c.fraction);
        AccessoryView accessory;
        accessory.setImportState(c.state);
        EXPECT_EQ(accessory.importButton()->isHidden(), c.hidden);
        EXPECT_DOUBLE_EQ(accessory.importButton()->fractionCompleted(), c.fraction);
    }
    // anyCollectionFailed is set after construction, so the failure flag is checked on its own,
    // apart from the fraction cases.
    AccessoryView accessory;
    AccessoryView::ImportState failed { 0, { { S::failure, {} } } };
    failed.anyCollectionFailed = true;
    accessory.setImportState(failed);
    EXPECT_TRUE(accessory.importButton()->hasFailed());
}

TEST(AccessoryViewTest, BadgesFollowTheUserTheChatAndTheNotifications)
{
    AccessoryView accessory;
    using U = Quendle::User::Status;
    for (const auto& [status, shown] :
        { std::pair { U::invited, true }, { U::registered, true }, { U::verified, false } }) {
        // Each status follows invited, so the expectation sees a change from a state in which the
        // badge is shown.
        accessory.setUserStatus(U::invited);
        accessory.setUserStatus(status);
        EXPECT_EQ(accessory.profileBadgeView()->isShown(), shown);
    }
    accessory.setUserStatus(U::invited);
    // A cleared status leaves the profile badge shown.
    accessory.setUserStatus(std::nullopt);
    EXPECT_TRUE(accessory.profileBadgeView()->isShown());

    // Before the chat was ever opened the help badge stays hidden.
    accessory.setUnreadChatMessages(std::nullopt);
    EXPECT_FALSE(accessory.supportBadgeView()->isShown());
    // The help badge shows for a positive unread count and hides again at zero.
    accessory.setUnreadChatMessages(2);
    EXPECT_TRUE(accessory.supportBadgeView()->isShown());
    accessory.setUnreadChatMessages(0);
    EXPECT_FALSE(accessory.supportBadgeView()->isShown());

    // A count shows the notification badge, and no count hides it.
    accessory.setNotificationBadge(3);
    EXPECT_TRUE(accessory.notificationBadgeView()->isShown());
    accessory.setNotificationBadge(std::nullopt);
    EXPECT_FALSE(accessory.notificationBadgeView()->isShown());
}

TEST(AccessoryViewTest, TheSearchRowShowsTheShortcutUnderThePointer)
{
    AccessoryView accessory;
    accessory.resize(420, 24);
    accessory.show();
    // Without focus the row shows the workspace title; focus swaps it for the search button and
    // its shortcut.
    EXPECT_FALSE(accessory.searchWorkspaceTitleButton()->isHidden());
    EXPECT_TRUE(accessory.searchButton()->isHidden());
    accessory.searchButtonContainerView()->setFocused(true);
    EXPECT_TRUE(accessory.searchWorkspaceTitleButton()->isHidden());
    EXPECT_FALSE(accessory.searchButton()->isHidden());
    EXPECT_EQ(accessory.searchButton()->title(), QStringLiteral("⌘+K"));
    accessory.searchButtonContainerView()->setFocused(false);
    EXPECT_FALSE(accessory.searchWorkspaceTitleButton()->isHidden());

    QSignalSpy search(&accessory, &AccessoryView::searchClicked);
    QSignalSpy support(&accessory, &AccessoryView::supportClicked);
    // Clicking the title button counts as one search request, just like the shortcut button.
    QTest::mouseClick(accessory.searchWorkspaceTitleButton(), Qt::LeftButton);
    QTest::mouseClick(accessory.supportButton(), Qt::LeftButton);
    EXPECT_EQ(search.count(), 1);
    EXPECT_EQ(support.count(), 1);
    // The groups are 24 points square, 18 apart, the picture last at the right edge.
    EXPECT_EQ(accessory.supportButton()->size(), QSize(24, 24));
    // In a view 420 wide, the right edge of the support button's group is at 420 - 1 - 24 - 18 =
    // 377. The -1 is there because QRect::right is left + width - 1, and the remaining 42 points
    // are the last 24-point group and the 18-point gap before it.
    EXPECT_EQ(accessory.supportButton()->parentWidget()->geometry().right(), 420 - 1 - 24 - 18);
    // The badge is 9 square, 1 point down and 3 in from the right of a 24-point group: x = 24 - 3
    // - 9 = 12.
    EXPECT_EQ(accessory.notificationBadgeView()->geometry(), QRect(24 - 3 - 9, 1, 9, 9));
}

TEST(AccessoryViewTest, TheBellOpensAndLeavesTheNotificationCenter)
{
    MainWindowController controller;
    controller.window()->resize(1000, 600);
    controller.showWindow();
    EXPECT_EQ(controller.navigationController()->navigationBar()->accessoryView(),
        controller.accessoryView());
    controller.orderRoute(Route::fromURL(QStringLiteral("mxr://projects"), false), false);
    Button* bell = controller.accessoryView()->notificationButton();
    // No image colour means the bell is drawn untinted while the notifications page is not shown.
    EXPECT_FALSE(bell->imageColor());

    QTest::mouseClick(bell, Qt::LeftButton);
    ASSERT_TRUE(controller.currentRoute());
    EXPECT_EQ(controller.currentRoute()->destination(), Route::Destination::notifications);
    ASSERT_TRUE(bell->imageColor());
    // The projects page is kept as the one previous route, so the next click can return to it.
    EXPECT_EQ(controller.navigationController()->previousRoutes().size(), 1);

    // The grab is saved to the temporary directory to be looked at by hand; nothing checks it.
    const QImage grab = controller.window()->grab().toImage();
    grab.save(QDir::temp().filePath(QStringLiteral("moxary-accessory.png")));

    // A second click returns to the projects page and clears the previous routes.
    QTest::mouseClick(bell, Qt::LeftButton);
    EXPECT_EQ(controller.currentRoute()->url(), QStringLiteral("mxr://projects"));
    EXPECT_TRUE(controller.navigationController()->previousRoutes().isEmpty());
    EXPECT_FALSE(bell->imageColor());
}

} // namespace
} // namespace Moxary
