// The profile of the popover against the stand-in's demo workspaces: the card, the workspaces the
// user fully belongs to and the height of their list, what rebuilds them, and the actions.
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Session/KeychainController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Onboarding/ActionItemView.h>
#include <Moxary/Onboarding/ProfileView.h>
#include <Moxary/Onboarding/ProfileViewController.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Text/ClickTextField.h>
#include <Moxary/tests/Support/MemorySecretStore.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/Organization.h>
#include <Quendle/SignedInUser.h>

#include <QSignalSpy>
#include <QTest>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// Identifiers of two users and two workspaces on the server. The tests rely on Carla being
// restricted in one workspace and absent from the other.
const QString ada = QStringLiteral("5f1a00000000000000000a01");
const QString carla = QStringLiteral("5f1a00000000000000000a03");
const Identifier demoWorkspace("5f1a00000000000000000b01");
const Identifier sideStudio("5f1a00000000000000000b02");
const QUrl profilePage(QStringLiteral("https://app.moxary.test/profile"));

class ProfileViewControllerTest : public Testing::StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        secrets = std::make_shared<Testing::MemorySecretStore>();
        KeychainController::setStore(secrets);
        client = makeClient();
        organizations.setNetworkClient(client.get());
        // The lambda reads the signed-in user each time it is called, so it follows every signIn
        // later in the test.
        organizations.setSignedInUserIdentifier([this]() -> std::optional<Identifier> {
            return users.user() ? std::optional(users.user()->user.identifier) : std::nullopt;
        });
    }
    void TearDown() override
    {
        // The controller goes first because it holds references to `users` and `organizations`.
        controller.reset();
        users.setUser(nullptr);
        KeychainController::setStore(nullptr);
    }

    // The server issues a token for the identifier. It is stored in the fixture's session for the
    // client's requests and given to the SignedInUser as well.
    void signIn(const QString& userId, Quendle::User user)
    {
        user.identifier = Identifier(userId.toStdString());
        session->token = QString::fromUtf8(server.issueToken(userId));
        users.setUser(std::make_shared<Quendle::SignedInUser>(
            std::move(user), session->token->toStdString()));
    }

    // Loads the workspaces and the user's memberships, then shows the profile.
    void showProfile(bool loadMemberships = true)
    {
        bool listed = false;
        // The callback only sets a flag; the wait spins events until it has run.
        organizations.fetchOrganizations([&](const auto&, const auto&) { listed = true; });
        ASSERT_TRUE(Testing::waitUntil([&] { return listed; }));
        if (loadMemberships) {
            int answered = 0;
            // Both membership requests run at once, and the wait needs both answers.
            for (const auto& workspace : { demoWorkspace, sideStudio })
                organizations.fetchMemberProfile(
                    workspace, [&](const auto&, const auto&) { ++answered; });
            ASSERT_TRUE(Testing::waitUntil([&] { return answered == 2; }));
        }
        ProfileViewController::Environment environment;
        environment.profileURL = [] { return profilePage; };
        environment.openURL = [this](const QUrl& url) { opened.append(url); };
        // Each call replaces any earlier controller, so a test can show the profile more than
        // once.
        controller = std::make_unique<ProfileViewController>(
            users.user(), users, organizations, environment);
        controller->view()->show();
        // Lets queued layout and updates run before the test reads the view.
        Testing::drainEvents();
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (const auto& organization : controller->shownOrganizations())
            names.append(QString::fromStdString(organization->name));
        return names;
    }

    // The local identifier is replaced when signIn is called.
    static Quendle::User person(const std::string& email, std::optional<std::string> fullName,
        std::optional<Quendle::User::Status> status)
    {
        Quendle::User user(Identifier::local(), email);
        user.fullName = std::move(fullName);
        user.status = status;
        return user;
    }

    std::shared_ptr<Testing::MemorySecretStore> secrets;
    std::unique_ptr<NetworkClient> client;
    UserController users;
    OrganizationController organizations;
    std::unique_ptr<ProfileViewController> controller;
    QList<QUrl> opened;
};

} // namespace

TEST_F(ProfileViewControllerTest, TheCardShowsNameAddressAndTheVerificationNote)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> fullName;
        std::optional<Quendle::User::Status> status;
        QString shownName;
        bool notVerifiedShown;
    };
    // The name falls back to the address when the full name is empty or missing. The not-verified
    // note shows for every status except verified, including no status at all.
    const Case cases[] = {
        { "verified, named", "Ada Lovelace", Quendle::User::Status::verified,
            QStringLiteral("Ada Lovelace"), false },
        { "empty name", "", Quendle::User::Status::registered, QStringLiteral("ada@moxary.test"),
            true },
        { "no name, invited", std::nullopt, Quendle::User::Status::invited,
            QStringLiteral("ada@moxary.test"), true },
        { "no status", "Ada", std::nullopt, QStringLiteral("Ada"), true },
    };
    // Each case signs in afresh and rebuilds the controller, so no card state carries over between
    // cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signIn(ada, person("ada@moxary.test", c.fullName, c.status));
        showProfile(false);
        ProfileView* card = controller->profileView();
        EXPECT_EQ(card->nameTextField()->text(), c.shownName);
        EXPECT_EQ(card->emailTextField()->fullText(), QStringLiteral("ada@moxary.test"));
        EXPECT_EQ(card->statusTextField()->isVisible(), c.notVerifiedShown);
    }
}

TEST_F(ProfileViewControllerTest, OnlyUnrestrictedWorkspacesAreListedAndTheListGrowsToItsLimit)
{
    signIn(carla, person("carla@moxary.test", "Carla", Quendle::User::Status::verified));
    showProfile();
    EXPECT_TRUE(shownNames().isEmpty()) << "restricted in one workspace, no member of the other";
    // Expected height of the list with no rows.
    EXPECT_EQ(controller->scrollAreaHeight(), ptInt(86));

    signIn(ada, person("ada@moxary.test", "Ada", Quendle::User::Status::verified));
    // Clears Carla's workspaces and memberships before Ada's are loaded.
    organizations.reset();
    showProfile();
    EXPECT_EQ(shownNames(),
        (QStringList { QStringLiteral("Demo Workspace"), QStringLiteral("Side Studio") }));
    EXPECT_EQ(controller->scrollAreaHeight(), ptInt(254));

    // Names compare as people read them: 9 before 10, case aside.
    organizations.updateName("studio 10", *organizations.organization(demoWorkspace));
    organizations.updateName("Studio 9", *organizations.organization(sideStudio));
    EXPECT_EQ(
        shownNames(), (QStringList { QStringLiteral("Studio 9"), QStringLiteral("studio 10") }));
}

TEST_F(ProfileViewControllerTest, OnlyChangesOfTheShownFieldsOfThisUserRebuildTheCard)
{
    signIn(ada, person("ada@moxary.test", "Ada", Quendle::User::Status::verified));
    showProfile(false);
    auto& center = NotificationCenter::defaultCenter();
    const auto& user = users.user();

    // The name changes in place, but the notification lists only "bio", so the card is not
    // rebuilt.
    user->user.fullName = "Ada Byron";
    ModelChangeNotification::post(center, QLatin1String(UserController::userDidChangeNotification),
        QStringList { QStringLiteral("bio") }, user.get(), ChangeSource::unspecified);
    // A change for a different user object is ignored even though it names fullName. The card
    // still shows "Ada".
    Quendle::SignedInUser other;
    ModelChangeNotification::post(center, QLatin1String(UserController::userDidChangeNotification),
        QStringList { QStringLiteral("fullName") }, &other, ChangeSource::unspecified);
    EXPECT_EQ(controller->profileView()->nameTextField()->text(), QStringLiteral("Ada"));

    // Changes made through the user controller rebuild the card with the new value.
    users.setFullName(QStringLiteral("Ada King"), std::nullopt);
    EXPECT_EQ(controller->profileView()->nameTextField()->text(), QStringLiteral("Ada King"));
    users.setEmail(QStringLiteral("countess@moxary.test"));
    EXPECT_EQ(controller->profileView()->emailTextField()->fullText(),
        QStringLiteral("countess@moxary.test"));
    // After the address changes, the not-verified note shows even though the user was verified.
    EXPECT_TRUE(controller->profileView()->statusTextField()->isVisible());
}

TEST_F(ProfileViewControllerTest, TheCardAndTheActionRowsAnswerTheirClicks)
{
    Quendle::User user = person("ada@moxary.test", "Ada", Quendle::User::Status::verified);
    user.emotar = Quendle::User::Emotar::heartEyes;
    signIn(ada, user);
    showProfile(false);
    std::vector<std::optional<Quendle::User::Emotar>> emotar;
    QObject::connect(controller.get(), &ProfileViewController::emotarPickerRequested,
        [&](std::optional<Quendle::User::Emotar> selected) { emotar.push_back(selected); });
    QSignalSpy settings(controller.get(), &ProfileViewController::notificationSettingsRequested);

    QTest::mouseClick(controller->profileView()->emotarButton(), Qt::LeftButton);
    ASSERT_EQ(emotar.size(), 1);
    EXPECT_EQ(emotar.front(), user.emotar);
    QTest::mouseClick(controller->profileView()->webProfileButton(), Qt::LeftButton);
    QTest::mouseClick(controller->profileView()->nameTextField(), Qt::LeftButton);
    // The web profile button and the name field both open the profile page.
    EXPECT_EQ(opened, (QList<QUrl> { profilePage, profilePage }));

    QTest::mouseClick(
        controller->actionItemView(ActionItemView::Item::notifications)->button(), Qt::LeftButton);
    EXPECT_EQ(settings.size(), 1);
    // The notifications row only emits its signal and leaves the user signed in.
    EXPECT_TRUE(users.user());

    // Signing out does not wait for the service.
    QTest::mouseClick(
        controller->actionItemView(ActionItemView::Item::logout)->button(), Qt::LeftButton);
    // The user is cleared after the click returns, so the test waits instead of checking at once.
    ASSERT_TRUE(Testing::waitUntil([&] { return !users.user(); }));
}
