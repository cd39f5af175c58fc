/*
 * Tests the session controller: restoring the signed-in user from the secret store at
 * construction, saving it back, the token file on disk, logout messages and what logout remembers,
 * the unauthorized notification, reading token payloads, and the setters that report changes. The
 * fixture clears settings, installs a recording log sink and an in-memory secret store, removes
 * any token file and collects the user info of every authentication-change notification. Teardown
 * undoes each of these, so the next test starts signed out. The user record is JSON held under the
 * service "Moxary Authentication" and the account "user", and storedUser reads it back.
 */
#include <Moxary/Controllers/Session/KeychainController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/MemorySecretStore.h>
#include <Moxary/tests/Support/RecordingLogSink.h>
#include <Moxary/tests/Support/TestApplication.h>
#include <Quendle/DateCoding.h>
#include <Quendle/SignedInUser.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Only the middle part varies: the payload is base64url-encoded without "=" padding and placed
// between fixed header and signature text.
QString tokenWithPayload(const QByteArray& payloadJSON)
{
    return QStringLiteral("header.")
        + QString::fromLatin1(
            payloadJSON.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))
        + QStringLiteral(".signature");
}

class UserControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clearing settings first keeps values such as the last user identifier from carrying over
        // between tests.
        Testing::clearSettings();
        log = Testing::RecordingLogSink::install();
        secrets = std::make_shared<Testing::MemorySecretStore>();
        KeychainController::setStore(secrets);
        // A token file left behind by an earlier test would make the existence checks meaningless.
        QFile::remove(UserController::tokenFilePath());
        // Every authentication change is recorded with its user info, so tests can count the
        // changes and read the logout message.
        token = NotificationCenter::defaultCenter().addObserver(
            QLatin1String(UserController::authenticationDidChangeNotification), nullptr, nullptr,
            [this](const Notification& n) { authenticationChanges.push_back(n.userInfo); });
    }
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(token);
        // The route provider, the store and the sinks are set through static calls, so they are
        // cleared before the next test.
        UserController::setCurrentRouteProvider({});
        KeychainController::setStore(nullptr);
        Logger::setSinks({});
    }

    static std::shared_ptr<Quendle::SignedInUser> user(
        const char* identifier, std::optional<std::string> token = std::nullopt)
    {
        // The email is fixed; without a token, no token file is written, as the unauthorized test
        // checks.
        return std::make_shared<Quendle::SignedInUser>(
            Quendle::User(Quendle::Identifier(identifier), "a@b.c"), std::move(token));
    }
    QByteArray storedUser()
    {
        // An absent item reads as an empty byte array.
        return secrets->items[{ QStringLiteral("Moxary Authentication"), QStringLiteral("user") }];
    }

    std::shared_ptr<Testing::RecordingLogSink> log;
    std::shared_ptr<Testing::MemorySecretStore> secrets;
    std::vector<QVariantHash> authenticationChanges;
    ObserverToken token = 0;
};

} // namespace

TEST_F(UserControllerTest, RestoresTheStoredUserOrStartsSignedOutWithALogLine)
{
    // No identifier, a date in another form, a token of the wrong type: each leaves the
    // application signed out with one log line that names the problem but not the token.
    const char* unreadable[] = {
        R"({"email":"a@b.c","token":"secret-token"})",
        R"({"_id":"u1","token":"secret-token","registeredAt":"2023-04-05 06:07:08"})",
        R"({"_id":"u1","token":17})",
    };
    // The unreadable records are: one missing the identifier, one whose date lacks the "T" and
    // offset form, and one whose token is a number.
    for (const char* stored : unreadable) {
        // A fresh sink for each record, so exactly one line is counted per record.
        log = Testing::RecordingLogSink::install();
        secrets->items[{ QStringLiteral("Moxary Authentication"), QStringLiteral("user") }]
            = stored;
        // Constructing the controller reads the store; an unreadable record leaves it signed out.
        EXPECT_FALSE(UserController().user()) << stored;
        ASSERT_EQ(log->texts().size(), 1) << stored;
        EXPECT_TRUE(log->texts().first().startsWith(
            QStringLiteral("Converting user dictionary to model (from keychain storage) failed")));
        // The log line must name the failure without revealing the token's value.
        EXPECT_FALSE(log->texts().first().contains(QStringLiteral("secret-token")));
        // The item stays as it was until the next save.
        EXPECT_EQ(storedUser(), QByteArray(stored));
    }

    log = Testing::RecordingLogSink::install();
    // A readable record whose date carries a +02:00 offset.
    secrets->items[{ QStringLiteral("Moxary Authentication"), QStringLiteral("user") }]
        = R"({"_id":"u1","email":"a@b.c","token":"t","registeredAt":"2023-04-05T08:07:08.009+02:00",)"
          R"("profession":"designer","privacyPreferences":{"trackingOptOut":{"value":true}}})";
    std::optional<std::string> monitored;
    // Called during construction with the restored user, or with null; it is cleared right after
    // so later controllers cannot write to this local.
    UserController::setMonitoringIdentityHandler([&](const Quendle::User* u) {
        monitored = u ? std::optional(u->identifier.rawValue) : std::nullopt;
    });
    UserController controller;
    UserController::setMonitoringIdentityHandler({});
    ASSERT_TRUE(controller.user());
    EXPECT_EQ(controller.user()->user.identifier.rawValue, "u1");
    EXPECT_EQ(controller.user()->token, std::optional<std::string>("t"));
    ASSERT_TRUE(controller.user()->user.registrationDate);
    // The offset is folded into UTC: 08:07:08.009+02:00 becomes 06:07:08.009Z.
    EXPECT_EQ(Quendle::formatApplicationDate(*controller.user()->user.registrationDate),
        "2023-04-05T06:07:08.009Z");
    ASSERT_TRUE(controller.user()->user.privacyPreferences);
    EXPECT_TRUE(controller.user()->user.privacyPreferences->trackingOptedOut);
    EXPECT_EQ(monitored, std::optional<std::string>("u1"));
    // Restoring is not an authentication change, and it logs nothing.
    EXPECT_TRUE(authenticationChanges.empty());
    EXPECT_TRUE(log->texts().isEmpty());

    // Saving writes the same record back: token beside the user's keys, dates in the service's
    // form (in GMT), nothing lost on the way.
    controller.saveUser();
    const QJsonObject saved = QJsonDocument::fromJson(storedUser()).object();
    EXPECT_EQ(saved.value(QStringLiteral("token")).toString(), QStringLiteral("t"));
    EXPECT_EQ(saved.value(QStringLiteral("registeredAt")).toString(),
        QStringLiteral("2023-04-05T06:07:08.009Z"));
    EXPECT_EQ(saved.value(QStringLiteral("profession")).toString(), QStringLiteral("designer"));
    EXPECT_TRUE(saved.value(QStringLiteral("privacyPreferences"))
                    .toObject()
                    .value(QStringLiteral("trackingOptOut"))
                    .toObject()
                    .value(QStringLiteral("value"))
                    .toBool());
    // A second controller reads what saveUser wrote, and the date comes back equal to the one
    // held.
    EXPECT_EQ(
        UserController().user()->user.registrationDate, controller.user()->user.registrationDate);
}

TEST_F(UserControllerTest, TokenFileIsOwnerOnlyAndGoesAwayWithTheSession)
{
    UserController controller;
    // Setting a user with a token writes the token's raw bytes to the token file.
    controller.setUser(user("u1", "secret-token"));

    QFile file(UserController::tokenFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("secret-token"));
    // ReadUser and WriteUser are masked off because Qt reports them for the current user alongside
    // the owner bits. What remains must be exactly owner read and write, so no group, other or
    // execute bit is set.
    EXPECT_EQ(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
        QFile::ReadOwner | QFile::WriteOwner);
    // The support directory must grant nothing to group or others.
    EXPECT_EQ(QFileInfo(ApplicationIdentity::applicationSupportDirectoryPath()).permissions()
            & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                | QFile::WriteOther | QFile::ExeOther),
        QFile::Permissions());
    EXPECT_EQ(
        QJsonDocument::fromJson(storedUser()).object().value(QStringLiteral("_id")).toString(),
        QStringLiteral("u1"));
    // No stray temporary files beside it.
    EXPECT_EQ(QDir(ApplicationIdentity::applicationSupportDirectoryPath()).entryList(QDir::Files),
        QStringList { QStringLiteral("vk") });

    // Renewing rewrites the file; it is closed and reopened so the new contents are read.
    controller.renewToken(QStringLiteral("renewed"));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("renewed"));

    // Gives logout a current route to remember.
    UserController::setCurrentRouteProvider(
        [] { return std::optional<QString>(QStringLiteral("mxr://project/p1")); });
    // Logging out removes the token file and every secret item, posts one change carrying the
    // reason's message and stores the last user's identifier in settings.
    controller.logout(LogoutReason { LogoutReason::Kind::tooManyDevices, {} });
    EXPECT_FALSE(QFile::exists(UserController::tokenFilePath()));
    EXPECT_TRUE(secrets->items.empty());
    ASSERT_EQ(authenticationChanges.size(), 1u);
    EXPECT_EQ(authenticationChanges[0].value(QStringLiteral("expireMessage")).toString(),
        QStringLiteral("You were logged out because too many devices were logged into one "
                       "account.\nPlease log in again."));
    EXPECT_EQ(
        QSettings().value(QStringLiteral("LastUserIdentifier")).toString(), QStringLiteral("u1"));

    // Signed out already: nothing to remember, no message.
    controller.logout(LogoutReason { LogoutReason::Kind::tooManyDevices, {} });
    // The second logout still posts a change, but its user info is empty.
    ASSERT_EQ(authenticationChanges.size(), 2u);
    EXPECT_TRUE(authenticationChanges[1].isEmpty());
    // By this point the provider's route is kept in settings.
    EXPECT_EQ(QSettings().value(QStringLiteral("RouteURLString")).toString(),
        QStringLiteral("mxr://project/p1"));
    // The whole sequence logs nothing.
    EXPECT_TRUE(log->texts().isEmpty());
}

TEST_F(UserControllerTest, UnauthorisedAnswersEndOnlyAnExistingSession)
{
    UserController controller;
    // Posted before anyone has signed in, the notification ends nothing and posts no change.
    NotificationCenter::defaultCenter().post(
        QLatin1String(UserController::unauthorizedNotification));
    EXPECT_TRUE(authenticationChanges.empty());

    // A user without a token gets a stored record but no token file.
    controller.setUser(user("u1"));
    EXPECT_FALSE(QFile::exists(UserController::tokenFilePath()));
    EXPECT_FALSE(storedUser().isEmpty());
    NotificationCenter::defaultCenter().post(
        QLatin1String(UserController::unauthorizedNotification));
    // Now the notification signs the user out and posts one change carrying the plain message.
    EXPECT_FALSE(controller.user());
    ASSERT_EQ(authenticationChanges.size(), 1u);
    EXPECT_EQ(authenticationChanges[0].value(QStringLiteral("expireMessage")).toString(),
        QStringLiteral("Please log in again."));
}

TEST(LogoutReason, NamesTheUnlinkedProviderCapitalised)
{
    EXPECT_EQ(
        (LogoutReason { LogoutReason::Kind::unlinkedAccount, QStringLiteral("google") }.message()),
        QStringLiteral(
            "You were logged out because you unlinked your Google account.\nPlease log in again."));
    // Each word gets a capital first letter and a lower-case rest, so an all-capitals word keeps
    // only its first letter in capitals.
    EXPECT_TRUE(
        (LogoutReason { LogoutReason::Kind::unlinkedAccount, QStringLiteral("azure ACTIVE") }
                .message())
            .contains(QStringLiteral("your Azure Active account")));
}

TEST(TokenPayload, ReadsTheClaimsOrNothing)
{
    // Parsing gives nothing for a token without dots, one with empty outer parts, a payload that
    // is not base64, a payload without a "jti" claim, or a payload that is not JSON.
    EXPECT_FALSE(TokenPayload::fromToken(QStringLiteral("nodots")));
    EXPECT_FALSE(TokenPayload::fromToken(QStringLiteral(".only.")));
    EXPECT_FALSE(TokenPayload::fromToken(QStringLiteral("a.*not-base64*.c")));
    EXPECT_FALSE(TokenPayload::fromToken(tokenWithPayload(R"({"exp":1})")));
    EXPECT_FALSE(TokenPayload::fromToken(tokenWithPayload("not json")));

    // A token identifier that is not text does not decode.
    EXPECT_FALSE(TokenPayload::fromToken(QStringLiteral("h.eyJqdGkiOjF9.s")));
    // Pieces come without their "=" padding (base64url); 11 characters need one.
    const auto shortPayload = TokenPayload::fromToken(tokenWithPayload(R"({"jti":"a"})"));
    ASSERT_TRUE(shortPayload);
    EXPECT_FALSE(shortPayload->expireDate);

    struct Case
    {
        const char* payload;
        std::optional<qint64> minutes;
    };
    // The duration is exp minus iat in minutes, rounded up: 3601 seconds gives 61 and 3600 gives
    // 60. Without iat there is no duration.
    const Case cases[] = {
        { R"({"jti":"j","iat":1000,"exp":4601})", 61 },
        { R"({"jti":"j","iat":1000,"exp":4600})", 60 },
        { R"({"jti":"j","exp":4600})", std::nullopt },
    };
    for (const Case& c : cases) {
        // Each case gets fresh settings and its own store, so no earlier user is restored.
        Testing::clearSettings();
        auto secrets = std::make_shared<Testing::MemorySecretStore>();
        KeychainController::setStore(secrets);
        UserController controller;
        controller.setUser(std::make_shared<Quendle::SignedInUser>(
            Quendle::User(Quendle::Identifier("u")), tokenWithPayload(c.payload).toStdString()));
        EXPECT_EQ(controller.sessionDurationInMinutes(), c.minutes) << c.payload;
        ASSERT_TRUE(controller.tokenExpirationInterval());
        // These exp values lie about an hour after the epoch, so the interval until expiry is
        // negative.
        EXPECT_LT(*controller.tokenExpirationInterval(), 0.0);
        // The user and the store are cleared before the next case installs its own.
        controller.setUser(nullptr);
        KeychainController::setStore(nullptr);
    }
}

// Changes the service reports for the signed-in user: each is announced with its key paths and
// saved, even when it repeats what is held, and none happens while nobody is signed in.
TEST_F(UserControllerTest, ReportedChangesOfTheUserAreAnnouncedAndSaved)
{
    using Status = Quendle::User::Status;
    // Each case pairs a setter with the key paths it must announce and a check of the user held
    // afterwards.
    const struct
    {
        const char* name;
        std::function<void(UserController&)> change;
        QStringList keyPaths;
        std::function<bool(const Quendle::SignedInUser&)> applied;
    } cases[] = {
        { "username", [](UserController& c) { c.setUsername(QStringLiteral("ada")); },
            { "username" }, [](const auto& u) { return u.user.username == "ada"; } },
        { "no username", [](UserController& c) { c.setUsername(std::nullopt); }, { "username" },
            [](const auto& u) { return !u.user.username; } },
        { "profile",
            [](UserController& c) { c.setFullName(QStringLiteral("Ada L."), std::nullopt); },
            { "fullName", "bio" },
            [](const auto& u) { return u.user.fullName == "Ada L." && !u.user.bio; } },
        { "email", [](UserController& c) { c.setEmail(QStringLiteral("new@b.c")); },
            { "email", "status" },
            [](const auto& u) {
                // Changing the email also sets the status to registered, which is why "status" is
                // among its key paths.
                return u.user.email == "new@b.c" && u.user.status == Status::registered;
            } },
        { "emotar", [](UserController& c) { c.setEmotar(Quendle::allEmotars().front()); },
            { "emotar" },
            [](const auto& u) { return u.user.emotar == Quendle::allEmotars().front(); } },
        { "avatar",
            [](UserController& c) { c.setAvatarURL(QStringLiteral("https://a.example/1.png")); },
            { "avatarURL" },
            [](const auto& u) { return u.user.avatarURL == "https://a.example/1.png"; } },
        { "status", [](UserController& c) { c.setStatus(Status::verified); }, { "status" },
            [](const auto& u) { return u.user.status == Status::verified; } },
        { "email notifications",
            [](UserController& c) { c.setEmailNotificationsEnabled(false); },
            { "emailNotificationsEnabled" },
            [](const auto& u) { return u.user.emailNotificationsEnabled == false; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QStringList> posted;
        const auto observer = NotificationCenter::defaultCenter().addObserver(
            QLatin1String(UserController::userDidChangeNotification), nullptr, nullptr,
            [&](const Notification& n) {
                // A notification without key paths is recorded as an empty list, which would fail
                // the comparison below.
                posted.push_back(ModelChangeNotification::keyPaths(n).value_or(QStringList()));
            });
        // A fresh controller restores from the store; it is then signed out and the store emptied,
        // so the first change meets no user.
        UserController controller;
        controller.setUser(nullptr);
        secrets->items.clear();
        c.change(controller);
        // While nobody is signed in, the setter neither announces nor saves.
        EXPECT_TRUE(posted.empty());
        EXPECT_TRUE(secrets->items.empty());

        controller.setUser(user("u1", "secret-token"));
        secrets->items.clear();
        // Twice: the second call holds the same value and is still announced and saved.
        for (int round = 0; round < 2; ++round) {
            // Clearing the store each round means a non-empty record proves that this very call
            // saved.
            secrets->items.clear();
            c.change(controller);
            ASSERT_TRUE(c.applied(*controller.user()));
            EXPECT_FALSE(storedUser().isEmpty());
        }
        // Exactly two announcements, one per round, each carrying the case's key paths.
        EXPECT_EQ(posted, (std::vector<QStringList> { c.keyPaths, c.keyPaths }));
        // What was saved comes back at the next start.
        const auto restored = UserController().user();
        ASSERT_TRUE(restored);
        EXPECT_TRUE(c.applied(*restored));
        // The observer captures this round's local list, so it is removed before the list goes out
        // of scope; the logout then ends the session before the next case.
        NotificationCenter::defaultCenter().removeObserver(observer);
        controller.logout(std::nullopt);
    }
}
