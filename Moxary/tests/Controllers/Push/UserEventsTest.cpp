// Pushed events about user accounts: the signed-in user Ada (u1, token "t-current", signed in
// with the provider "google-1"), the project's members Ada and Grace (u2), and the session.
#include "PushedModelFixture.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Push/PusherController+UserEvents.h>
#include <Moxary/Controllers/Session/KeychainController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/tests/Support/MemorySecretStore.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Moxary/tests/Support/RecordingLogSink.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/SingleSignOn.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace Moxary {
namespace {

using Strings = std::vector<std::string>;

// Builds a three-part token whose middle is the base64url payload without padding. Its jti claim
// is the given identifier, which is what the session-ending events compare against, such as
// "t-current". The header and signature parts are literal placeholders.
std::string tokenWithIdentifier(const char* identifier)
{
    const QByteArray payload = QByteArray(R"({"jti":")") + identifier + R"(","sub":"u1","iat":1000,"exp":9999999999})";
    return "header." + payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString()
        + ".signature";
}

// A sign-on whose provider has the given identifier and kind.
std::shared_ptr<Quendle::SingleSignOn> signOn(const char* provider, const char* kind)
{
    auto made = std::make_shared<Quendle::SingleSignOn>();
    made->provider = std::make_shared<Quendle::SingleSignOnProvider>(provider, kind);
    return made;
}

class PushedUserEvents : public ::testing::Test
{
protected:
    // Clears stored settings, swaps in an in-memory secret store and removes the token file, so no
    // earlier session is picked up. Ada gets three sign-ons, okta-1 twice, with google-1 as the
    // current provider. The loop tests call this again for each case.
    void SetUp() override
    {
        Testing::clearSettings();
        KeychainController::setStore(std::make_shared<Testing::MemorySecretStore>());
        QFile::remove(UserController::tokenFilePath());
        users = std::make_unique<UserController>();
        Quendle::User ada(Quendle::Identifier("u1"), "ada@moxary.test");
        ada.singleSignOns = { signOn("google-1", "google workspace"), signOn("okta-1", "okta"), signOn("okta-1", "okta") };
        ada.currentSSOProvider = ada.singleSignOns->front()->provider;
        users->setUser(std::make_shared<Quendle::SignedInUser>(ada, tokenWithIdentifier("t-current")));
        model.environment.users = users.get();
    }
    // The user controller is destroyed while the memory store is still installed.
    void TearDown() override
    {
        users.reset();
        KeychainController::setStore(nullptr);
    }

    // Only valid while a user is signed in, because it dereferences `user()`.
    const Quendle::User& signedIn() const { return users->user()->user; }
    // `at` throws if the barrel has fewer members than `index + 1`.
    std::shared_ptr<Quendle::User> member(int index) const { return model.project->members().at(index)->user; }
    // One message per session notification; it is empty when the notification carries no
    // expireMessage.
    std::vector<QString> signOuts() const
    {
        std::vector<QString> result;
        for (const auto& notification : sessionChanges.posted)
            result.push_back(notification.userInfo.value(QStringLiteral("expireMessage")).toString());
        return result;
    }
    // Provider identifiers in list order; an absent sign-on list gives an empty result.
    Strings signOnProviders() const
    {
        Strings result;
        for (const auto& listed : signedIn().singleSignOns.value_or(std::vector<std::shared_ptr<Quendle::SingleSignOn>> {}))
            result.push_back(listed->provider->identifier);
        return result;
    }

    Testing::PushedModel model;
    std::unique_ptr<UserController> users;
    // Watches the default centre for changes to the signed-in user.
    Testing::PostedChanges ownChanges { NotificationCenter::defaultCenter(),
        { QStringLiteral("UserDidChangeNotification"), QStringLiteral("MutedBarrelsDidChangeNotification"),
            QStringLiteral("TermsAgreementsDidChangeNotification") } };
    Testing::PostedChanges sessionChanges { NotificationCenter::defaultCenter(),
        { QStringLiteral("UserControllerAuthenticationDidChangeNotification") } };
    // Built after `model`, because it observes `model.center`; members follow declaration order.
    Testing::PostedChanges memberChanges { model.center, { QStringLiteral("UserDidChangeNotification") } };
};

TEST_F(PushedUserEvents, ProfileChangesReachTheSignedInUserOrTheNamedBarrelsMember)
{
    // Without a barrel: the signed-in user, when "uid" names it.
    model.push("UpdateEmail", R"({"params":{"uid":"u1"},"body":{"email":"ada@lovelace.test"}})");
    EXPECT_EQ(signedIn().email, "ada@lovelace.test");
    // The email change also sets the status to registered, so the notification names both fields.
    EXPECT_EQ(signedIn().status, Quendle::User::Status::registered);
    EXPECT_EQ(member(0)->email, "ada@moxary.test");
    EXPECT_EQ(ownChanges.summary(), Strings { "UserDidChangeNotification email,status" });

    // With a barrel: that barrel's member only, even for the signed-in user's own identifier.
    model.push("UpdateUsername", R"({"params":{"pid":"p1","uid":"u1"},"body":{"username":"countess"}})");
    EXPECT_EQ(member(0)->username, "countess");
    // An event with a pid reaches the barrel's member only, even when uid names the signed-in
    // user.
    EXPECT_NE(signedIn().username, "countess");
    model.push("UpdateUser", R"({"params":{"pid":"p1","uid":"u2"},"body":{"fullName":"Grace B. Hopper"}})");
    EXPECT_EQ(member(1)->fullName, "Grace B. Hopper");
    EXPECT_FALSE(member(1)->bio) << "an absent bio clears it";
    model.push("UpdateUserEmotar", R"({"params":{"pid":"p1","uid":"u2"},"body":{"emotar":"unicorn"}})");
    // The emotar is cleared rather than left as it was.
    EXPECT_FALSE(member(1)->emotar) << "an unknown emotar clears it";
    model.push("VerifyUser", R"({"params":{"pid":"p1","uid":"u2"},"body":{}})");
    EXPECT_EQ(member(1)->status, Quendle::User::Status::verified);
    EXPECT_EQ(memberChanges.summary(),
        (Strings { "UserDidChangeNotification username", "UserDidChangeNotification fullName,bio",
            "UserDidChangeNotification emotar", "UserDidChangeNotification status" }));

    // Anything else changes nothing.
    ownChanges.posted.clear();
    memberChanges.posted.clear();
    // None of these should change anything. u2 is not the signed-in user, p9 is not a loaded
    // barrel, the email body is empty and u7 is not a member. The avatar body has no avatar,
    // VerifyUser has no uid, CreateUser comes without a pid, and the email-notifications setting
    // is for u2.
    for (const auto& [name, data] : std::vector<std::pair<std::string, std::string>> {
             { "UpdateEmail", R"({"params":{"uid":"u2"},"body":{"email":"x@y.z"}})" },
             { "UpdateEmail", R"({"params":{"pid":"p9","uid":"u1"},"body":{"email":"x@y.z"}})" },
             { "UpdateEmail", R"({"params":{"uid":"u1"},"body":{}})" },
             { "UpdateUsername", R"({"params":{"pid":"p1","uid":"u7"},"body":{"username":"ghost"}})" },
             { "UpdateUserAvatar", R"({"params":{"uid":"u1"},"body":{"username":"no avatar"}})" },
             { "VerifyUser", R"({"params":{"pid":"p1"},"body":{}})" },
             { "CreateUser", R"({"params":{"uid":"u2"},"body":{"_id":"u2","email":"g@h.i"}})" },
             { "UpdateEmailNotifications", R"({"params":{"uid":"u2"},"body":{"emailNotifications":false}})" },
         })
        model.push(name, data);
    EXPECT_EQ(signedIn().email, "ada@lovelace.test");
    // Grace's email is still the fixture's, so the CreateUser without a pid was not applied.
    EXPECT_EQ(member(1)->email, "grace@moxary.test");
    EXPECT_TRUE(ownChanges.posted.empty());
    EXPECT_TRUE(memberChanges.posted.empty());
}

TEST_F(PushedUserEvents, ARegisteredMemberAndTheEmailSwitchAreTaken)
{
    // With a pid, CreateUser overwrites the existing member u2's fields and status.
    model.push("CreateUser",
        R"({"params":{"pid":"p1","uid":"u2"},"body":{"_id":"u2","email":"grace@navy.test","username":"amazing","status":"verified"}})");
    EXPECT_EQ(member(1)->email, "grace@navy.test");
    EXPECT_EQ(member(1)->status, Quendle::User::Status::verified);

    model.push("UpdateEmailNotifications", R"({"params":{"uid":"u1"},"body":{"emailNotifications":false}})");
    EXPECT_EQ(signedIn().emailNotificationsEnabled, false);
    // An empty body leaves the setting not enabled, but it still posts a change, which is why two
    // notifications are expected.
    model.push("UpdateEmailNotifications", R"({"params":{"uid":"u1"},"body":{}})");
    EXPECT_FALSE(signedIn().emailNotificationsEnabled);
    EXPECT_EQ(ownChanges.summary(),
        (Strings { "UserDidChangeNotification emailNotificationsEnabled", "UserDidChangeNotification emailNotificationsEnabled" }));
}

TEST_F(PushedUserEvents, SessionsEndedElsewhereSignOutWithTheirSentence)
{
    struct Case
    {
        const char* name;
        const char* data;
        // Passed to `model.push` as whether the event arrived on the user's own channel.
        bool isOwnChannel;
        std::vector<QString> signOuts;
    };
    const QString again = QStringLiteral("Please log in again.");
    // UpdatePassword signs out only on the user's own channel, even when the data is not JSON.
    // TerminateSession signs out only when tokenIds lists "t-current", whatever the channel, and a
    // lone tokenId field does nothing. Unlinking the current provider google-1 signs out with a
    // sentence naming its kind.
    const Case cases[] = {
        { "UpdatePassword", R"({"body":{}})", false, {} },
        { "UpdatePassword", "not even json", true, { again } },
        { "DeleteUser", R"({})", true, { again } },
        { "TerminateSession", R"({"params":{"uid":"u1"},"body":{"tokenIds":["t-other","t-third"]}})", true, {} },
        { "TerminateSession", R"({"body":{"tokenIds":["t-other","t-current"]}})", false,
            { QStringLiteral("You were logged out because too many devices were logged into one account.\n") + again } },
        { "TerminateSession", R"({"body":{"tokenId":"t-current"}})", true, {} },
        { "LogoutUser", R"({"body":{}})", false,
            { QStringLiteral("You've been logged out because an organization you belong to has updated their security "
                             "settings.\n")
                + again } },
        { "DeleteUserSSO", R"({"params":{"uid":"u1"},"body":{"provider":{"identifier":"google-1","type":"google workspace"}}})",
            false, { QStringLiteral("You were logged out because you unlinked your Google Workspace account.\n") + again } },
    };
    for (const auto& testCase : cases) {
        // Rebuilds the signed-in user for each case; `TearDown` at the end drops it again.
        SetUp();
        sessionChanges.posted.clear();
        model.push(testCase.name, testCase.data, testCase.isOwnChannel);
        EXPECT_EQ(signOuts(), testCase.signOuts) << testCase.name << " " << testCase.data;
        // The user is cleared exactly when a sign-out message is expected.
        EXPECT_EQ(users->user() == nullptr, !testCase.signOuts.empty()) << testCase.name << " " << testCase.data;
        TearDown();
    }
}

TEST_F(PushedUserEvents, AnOrganizationsSignOutIsCountedOnce)
{
    auto analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
    // Events are sent to the recording client; the client is reset before the checks so it does
    // not outlive this test.
    Tracker::setClient(analytics);
    Tracker::setSendsEvents(true);
    model.push("LogoutUser", R"({"params":{"oid":"o1"},"body":{}})");
    Tracker::setClient(nullptr);
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events.front().name, QStringLiteral("Logged out"));
}

TEST_F(PushedUserEvents, SignOnChangesCountOnlyForTheSignedInUser)
{
    const std::string okta = R"("body":{"provider":{"identifier":"okta-1","type":"okta"}})";
    const std::string azure = R"("body":{"provider":{"identifier":"azure-1","type":"azure"}})";
    // Another user's change, heard on a barrel's channel, is not this user's.
    model.push("DeleteUserSSO", R"({"params":{"pid":"p1","uid":"u2"},)" + okta + "}");
    model.push("AddUserSSO", R"({"params":{"pid":"p1","uid":"u2"},)" + azure + "}");
    model.push("AddUserSSO", "{" + azure + "}");
    EXPECT_EQ(signOnProviders(), (Strings { "google-1", "okta-1", "okta-1" }));

    // This removes one of the two okta-1 entries. The adds that follow go through both with a pid
    // naming u1 and on the own channel, so azure-1 ends up twice.
    model.push("DeleteUserSSO", "{" + okta + "}", true);
    model.push("AddUserSSO", R"({"params":{"pid":"p1","uid":"u1"},)" + azure + "}");
    model.push("AddUserSSO", "{" + azure + "}", true);
    EXPECT_EQ(signOnProviders(), (Strings { "google-1", "okta-1", "azure-1", "azure-1" }));
    EXPECT_TRUE(sessionChanges.posted.empty());
    EXPECT_TRUE(ownChanges.posted.empty());
}

TEST_F(PushedUserEvents, MutingFollowsTheBarrelsKindAndOnlyRealChangesAreAnnounced)
{
    // p1 is a project, so the styleguide mute is ignored. The stid pushes name another user and an
    // unknown styleguide.
    model.push("MuteStyleguideNotifications", R"({"params":{"pid":"p1","uid":"u1"},"body":{}})");
    model.push("MuteProjectNotifications", R"({"params":{"pid":"p1","uid":"u1"},"body":{}})");
    model.push("MuteProjectNotifications", R"({"params":{"stid":"st1","uid":"u2"},"body":{}})");
    model.push("MuteProjectNotifications", R"({"params":{"stid":"st9","uid":"u1"},"body":{}})");
    ASSERT_TRUE(signedIn().notificationSettings);
    EXPECT_EQ(signedIn().notificationSettings->mutedProjectIdentifiers, std::vector { Quendle::Identifier("p1") });
    EXPECT_TRUE(signedIn().notificationSettings->mutedStyleguideIdentifiers.empty());
    // st1 is not muted, so nothing changes. The unmute with a pid then clears p1 from the muted
    // projects even though the event names styleguides.
    model.push("UnmuteStyleguideNotifications", R"({"params":{"stid":"st1","uid":"u1"},"body":{}})");
    model.push("UnmuteStyleguideNotifications", R"({"params":{"pid":"p1","uid":"u1"},"body":{}})");
    EXPECT_TRUE(signedIn().notificationSettings->mutedProjectIdentifiers.empty());
    // Only the mute and the unmute of p1 change anything, so only they are announced.
    EXPECT_EQ(ownChanges.summary(),
        (Strings { "MutedBarrelsDidChangeNotification 1", "MutedBarrelsDidChangeNotification 2" }));
}

TEST_F(PushedUserEvents, TermsAndTheJiraConnectionFollowOtherClients)
{
    // Two pending agreements. Only te1 is then accepted for the signed-in user, which leaves one.
    users->termsAgreements = QJsonArray { QJsonObject { { "_id", "te1" } }, QJsonObject { { "_id", "te2" } } };
    model.push("AcceptTerms", R"({"params":{"uid":"u1","teid":"te1"},"body":{}})");
    model.push("AcceptTerms", R"({"params":{"uid":"u1","teid":"te9"},"body":{}})");
    model.push("AcceptTerms", R"({"params":{"uid":"u1"},"body":{}})");
    model.push("AcceptTerms", R"({"params":{"uid":"u2","teid":"te2"},"body":{}})");
    EXPECT_EQ(users->termsAgreements->size(), 1);
    EXPECT_EQ(ownChanges.summary(),
        (Strings { "TermsAgreementsDidChangeNotification", "TermsAgreementsDidChangeNotification" }));

    std::vector<std::string> workspaces;
    // Records each announced workspace as its URL, its name or "-", and " +" when it has a token.
    // The cast assumes the notification's object is a `JiraWorkspace`.
    const auto token = model.center.addObserver(
        jiraIntegrationWorkspaceDidChangeNotification, nullptr, nullptr, [&](const Notification& notification) {
            const auto* workspace = static_cast<const Quendle::JiraWorkspace*>(notification.object);
            workspaces.push_back(workspace->url + " " + workspace->name.value_or("-") + (workspace->hasToken ? " +" : ""));
        });
    model.push("UpdateUserJiraConnection", R"({"params":{"uid":"u1"},"body":{"deploymentUrl":"https://ada.atlassian.net"}})");
    model.push("UpdateUserJiraConnection",
        R"({"params":{"uid":"u1"},"body":{"deploymentUrl":"https://ada.atlassian.net","workspaceName":"Ada"}})");
    // A body without deploymentUrl, and an event for u2, announce nothing.
    model.push("UpdateUserJiraConnection", R"({"params":{"uid":"u1"},"body":{"workspaceName":"No address"}})");
    model.push("UpdateUserJiraConnection", R"({"params":{"uid":"u2"},"body":{"deploymentUrl":"https://x.test"}})");
    model.center.removeObserver(token);
    EXPECT_EQ(workspaces, (Strings { "https://ada.atlassian.net - +", "https://ada.atlassian.net Ada +" }));
}

TEST_F(PushedUserEvents, SuggestionsAreFetchedOnlyWithAClientAndOnlyOverSafeAddresses)
{
    // No client: nothing to fetch with, nothing happens.
    model.push("UpdateUserProjectSuggestions", R"({"params":{"pid":"p1","uid":"u1"},"body":{"colors":"https://cdn.test/c.json"}})");

    NetworkClient client(NetworkClient::Configuration {});
    auto sink = Testing::RecordingLogSink::install();
    // The outer optional tells whether the completion ran; the inner one holds its error.
    std::optional<std::optional<Error>> outcome;
    UserController::StyleguideSuggestionResponse response;
    response.colorsURL = QUrl(QStringLiteral("http://cdn.moxary.test/colors.json"));
    response.textStylesURL = QUrl(QStringLiteral("file:///etc/passwd"));
    // Neither the http address nor the file address is fetched. The completion runs before this
    // call returns and reports an error, and one log line is written for each address.
    users->applySuggestions(client, response, model.project, [&](std::optional<Error> error) { outcome = error; });
    ASSERT_TRUE(outcome) << "nothing was started";
    EXPECT_TRUE(*outcome);
    EXPECT_EQ(sink->texts().size(), 2);
    EXPECT_FALSE(model.project->candidateTextStyles);

    auto badBody = Testing::RecordingLogSink::install();
    // A number where an address is expected logs one line.
    model.push("UpdateUserStyleguideSuggestions", R"({"params":{"pid":"p1","uid":"u1"},"body":{"colors":3}})");
    EXPECT_EQ(badBody->texts().size(), 1);
}

} // namespace
} // namespace Moxary
