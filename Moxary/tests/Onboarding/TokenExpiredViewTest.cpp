/*
 * Tests the view shown when a session token has expired, and the sheet that presents it. One test
 * checks a static helper that turns a session length in minutes into a clause naming the largest
 * whole unit. The fixture installs an in-memory secret store, then creates a UserController with
 * one signed-in user, and presents the view in a sheet on a shown window. TearDown undoes these
 * steps in reverse order. Clicking Login signs the user out and closes the sheet; an
 * authentication-change notification closes the sheet but keeps the user signed in.
 */
#include <Moxary/Controllers/Session/KeychainController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Onboarding/TokenExpiredView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Sheet.h>
#include <Moxary/Views/Kit/Window.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/MemorySecretStore.h>
#include <Quendle/SignedInUser.h>

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

TEST(TokenExpiredViewTest, NamesTheSessionLengthInItsLargestWholeUnit)
{
    // Each value is rounded down to the largest unit it fills. 1439 minutes is about 23.98 hours,
    // so it reads 23 hours. A month counts as 43200 minutes (30 days), so 43199 falls back to
    // weeks: 43199 / 10080 is about 4.29, giving 4 weeks. Only 1 takes the singular; 0 is plural.
    const std::pair<qint64, const char*> cases[] = {
        { 0, " every 0 minutes" },
        { 1, " every 1 minute" },
        { 59, " every 59 minutes" },
        { 60, " every 1 hour" },
        { 1439, " every 23 hours" },
        { 1440, " every 1 day" },
        { 10079, " every 6 days" },
        { 10080, " every 1 week" },
        { 43199, " every 4 weeks" },
        { 43200, " every 1 month" },
        { 129600, " every 3 months" },
    };
    for (const auto& [minutes, expected] : cases)
        EXPECT_EQ(TokenExpiredView::sessionDurationText(minutes), QString::fromUtf8(expected))
            << minutes;
    // With no session length the clause is empty, so the message ends without it.
    EXPECT_TRUE(TokenExpiredView::sessionDurationText(std::nullopt).isEmpty());
}

class TokenExpiredSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The store is set before any UserController is made, and it is cleared only after the
        // last one is gone.
        KeychainController::setStore(std::make_shared<Testing::MemorySecretStore>());
        users = std::make_unique<UserController>();
        users->setUser(std::make_shared<Quendle::SignedInUser>(
            Quendle::User(Quendle::Identifier("u1"), "a@b.c"), std::string("token")));
        window.show();
        sheet = new Sheet(&window);
        // 20160 minutes is 2 × 10080, which is why the expected message says "every 2 weeks".
        view = new TokenExpiredView(*users, 20160);
        sheet->setContent(view);
        sheet->present();
    }
    void TearDown() override
    {
        // The QPointer is null once the sheet has destroyed itself, so this deletes only a sheet
        // that is still open.
        delete sheet.data();
        users.reset();
        KeychainController::setStore(nullptr);
    }

    std::unique_ptr<UserController> users;
    Window window;
    QPointer<Sheet> sheet;
    QPointer<TokenExpiredView> view;
};

TEST_F(TokenExpiredSheetTest, LoginSignsOutAndClosesTheSheet)
{
    EXPECT_EQ(view->message(),
        QStringLiteral("Your workspace requires you to login again every 2 weeks."));
    EXPECT_EQ(view->loginButton()->title(), QStringLiteral("Login"));
    QTest::mouseClick(view->loginButton(), Qt::LeftButton);
    EXPECT_FALSE(users->user());
    // Closing happens after the click returns, so the test polls until the QPointer reports the
    // sheet destroyed.
    EXPECT_TRUE(Testing::waitUntil([&] { return sheet.isNull(); }));
}

TEST_F(TokenExpiredSheetTest, AnySignInOrSignOutElsewhereClosesTheSheet)
{
    NotificationCenter::defaultCenter().post(
        QLatin1String(UserController::authenticationDidChangeNotification));
    EXPECT_TRUE(Testing::waitUntil([&] { return sheet.isNull(); }));
    // Nobody was signed out by it.
    EXPECT_TRUE(users->user());
}

TEST(TokenExpiredViewTest, WithoutASessionLengthTheSentenceEndsAtOnce)
{
    KeychainController::setStore(std::make_shared<Testing::MemorySecretStore>());
    UserController users;
    // Has no sheet and no signed-in user; only the message text is checked.
    TokenExpiredView view(users, std::nullopt);
    EXPECT_EQ(view.message(), QStringLiteral("Your workspace requires you to login again."));
    KeychainController::setStore(nullptr);
}
