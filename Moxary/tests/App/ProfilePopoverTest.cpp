// The profile popover of the main window: the avatar opens it for the signed-in user, what the
// profile opens stays inside it, and every opening starts on the profile again.
#include <Moxary/App/AccessoryView.h>
#include <Moxary/App/MainWindowController.h>
#include <Moxary/App/NavigationController.h>
#include <Moxary/App/ProfilePopoverViewController.h>
#include <Moxary/Controllers/Session/KeychainController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Onboarding/EmotarPicker.h>
#include <Moxary/Onboarding/ProfileView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/UserImageView.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/MemorySecretStore.h>
#include <Quendle/SignedInUser.h>

#include <QDir>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Each test runs with a signed-in user set on the shared UserController; TearDown clears the user
// and then the store, the reverse of SetUp.
class ProfilePopoverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // KeychainController is given an in-memory secret store before the user is set.
        KeychainController::setStore(std::make_shared<Testing::MemorySecretStore>());
        // These values are checked later: the email on the avatar, the full name in the name
        // field, the grin emotar in the picker.
        Quendle::User user(Quendle::Identifier("5f1a00000000000000000a01"), "ada@moxary.test");
        user.fullName = "Ada Lovelace";
        user.status = Quendle::User::Status::verified;
        user.emotar = Quendle::User::Emotar::grin;
        UserController::shared().setUser(std::make_shared<Quendle::SignedInUser>(user, "token"));
    }
    void TearDown() override
    {
        UserController::shared().setUser(nullptr);
        KeychainController::setStore(nullptr);
    }
};

} // namespace

// The window is sized and shown before its avatar button is clicked.
TEST_F(ProfilePopoverTest, TheAvatarOpensTheProfileAndTheEmotarPickerStaysInside)
{
    MainWindowController controller;
    controller.window()->resize(1000, 600);
    controller.showWindow();
    UserImageView* avatar = controller.accessoryView()->profileImageView();
    ASSERT_TRUE(avatar->user());
    EXPECT_EQ(avatar->user()->email, "ada@moxary.test");

    ASSERT_TRUE(avatar->button());
    QTest::mouseClick(avatar->button(), Qt::LeftButton);
    // One click on the avatar leaves the controller holding a profile popover controller and a
    // visible popover.
    ProfilePopoverViewController* popover = controller.profilePopoverViewController();
    ASSERT_TRUE(popover);
    ASSERT_TRUE(controller.popover() && controller.popover()->isVisible());
    NavigationController* stack = popover->childrenNavigationController();
    // An opening starts with the profile view controller on top of the popover's own navigation
    // stack.
    EXPECT_EQ(stack->topViewController(), popover->profileViewController());
    EXPECT_EQ(popover->profileViewController()->profileView()->nameTextField()->text(),
        QStringLiteral("Ada Lovelace"));
    // Saves a screenshot to the temporary folder; nothing in the test reads it back.
    controller.popover()->grab().save(QDir::temp().filePath(QStringLiteral("moxary-profile.png")));

    // The emotar button pushes onto the same stack a view that is an EmotarPicker, preselected
    // with the user's emotar and living in the popover's window rather than a new one.
    QTest::mouseClick(
        popover->profileViewController()->profileView()->emotarButton(), Qt::LeftButton);
    ASSERT_NE(stack->topViewController(), popover->profileViewController());
    auto* picker = qobject_cast<EmotarPicker*>(stack->topViewController()->view());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selectedEmotar(), Quendle::User::Emotar::grin);
    EXPECT_EQ(picker->window(), controller.popover()->window());
    // Pending events are processed before the second screenshot so it shows the picker.
    Testing::drainEvents();
    controller.popover()->grab().save(
        QDir::temp().filePath(QStringLiteral("moxary-profile-emotar.png")));

    // A second click closes it; the next opening is a new profile on top of its stack.
    QPointer<ProfilePopoverViewController> first(popover);
    // A second click closes the popover; events are drained before its visibility is checked.
    QTest::mouseClick(avatar->button(), Qt::LeftButton);
    Testing::drainEvents();
    EXPECT_FALSE(controller.popover() && controller.popover()->isVisible());
    // A third click opens it again: the QPointer going null shows the first controller was
    // destroyed, and the new one starts on the profile.
    QTest::mouseClick(avatar->button(), Qt::LeftButton);
    ASSERT_TRUE(controller.profilePopoverViewController());
    EXPECT_FALSE(first);
    EXPECT_EQ(controller.profilePopoverViewController()
                  ->childrenNavigationController()
                  ->topViewController(),
        controller.profilePopoverViewController()->profileViewController());
}
