#include <Moxary/Controllers/KeychainController.h>
#include <Moxary/Controllers/UserController.h>
#include <Moxary/Views/ApplicationIdentity.h>
#include <Moxary/Views/Notification.h>
#include <Moxary/Views/NotificationCenter.h>
#include <Moxary/tests/Support/MemorySecretStore.h>
#include <Moxary/tests/Support/RecordingLogSink.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSettings>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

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
        Testing::clearSettings();
        log = Testing::RecordingLogSink::install();
        secrets = std::make_shared<Testing::MemorySecretStore>();
        KeychainController::setStore(secrets);
        QFile::remove(UserController::tokenFilePath());
        token = NotificationCenter::defaultCenter().addObserver(
            QLatin1String(UserController::authenticationDidChangeNotification), nullptr, nullptr,
            [this](const Notification& n) { authenticationChanges.push_back(n.userInfo); });
    }
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(token);
        UserController::setCurrentRouteProvider({});
        KeychainController::setStore(nullptr);
        Logger::setSinks({});
    }

    static SessionUser user(const QJsonObject& json) { return *SessionUser::fromJSON(json); }
    QByteArray storedUser()
    {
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
    secrets->items[{ QStringLiteral("Moxary Authentication"), QStringLiteral("user") }]
        = R"({"email":"a@b.c"})";
    EXPECT_FALSE(UserController().user());
    EXPECT_EQ(log->texts().size(), 1);
    EXPECT_TRUE(log->texts().first().startsWith(
        QStringLiteral("Converting user dictionary to model (from keychain storage) failed")));

    secrets->items[{ QStringLiteral("Moxary Authentication"), QStringLiteral("user") }]
        = R"({"_id":"u1","email":"a@b.c","token":"t"})";
    std::optional<SessionUser> monitored;
    UserController::setMonitoringIdentityHandler(
        [&](const std::optional<SessionUser>& u) { monitored = u; });
    UserController controller;
    UserController::setMonitoringIdentityHandler({});
    ASSERT_TRUE(controller.user());
    EXPECT_EQ(controller.user()->identifier(), QStringLiteral("u1"));
    EXPECT_EQ(monitored, controller.user());
    EXPECT_TRUE(authenticationChanges.empty());
}

TEST_F(UserControllerTest, TokenFileIsOwnerOnlyAndGoesAwayWithTheSession)
{
    UserController controller;
    controller.setUser(user({ { QStringLiteral("_id"), QStringLiteral("u1") },
        { QStringLiteral("token"), QStringLiteral("secret-token") } }));

    QFile file(UserController::tokenFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("secret-token"));
    EXPECT_EQ(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
        QFile::ReadOwner | QFile::WriteOwner);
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

    controller.renewToken(QStringLiteral("renewed"));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("renewed"));

    UserController::setCurrentRouteProvider(
        [] { return std::optional<QString>(QStringLiteral("mxr://project/p1")); });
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
    ASSERT_EQ(authenticationChanges.size(), 2u);
    EXPECT_TRUE(authenticationChanges[1].isEmpty());
    EXPECT_EQ(QSettings().value(QStringLiteral("RouteURLString")).toString(),
        QStringLiteral("mxr://project/p1"));
    EXPECT_TRUE(log->texts().isEmpty());
}

TEST_F(UserControllerTest, UnauthorisedAnswersEndOnlyAnExistingSession)
{
    UserController controller;
    NotificationCenter::defaultCenter().post(
        QLatin1String(UserController::unauthorizedNotification));
    EXPECT_TRUE(authenticationChanges.empty());

    controller.setUser(user({ { QStringLiteral("_id"), QStringLiteral("u1") } }));
    EXPECT_FALSE(QFile::exists(UserController::tokenFilePath()));
    EXPECT_FALSE(storedUser().isEmpty());
    NotificationCenter::defaultCenter().post(
        QLatin1String(UserController::unauthorizedNotification));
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
    EXPECT_TRUE(
        (LogoutReason { LogoutReason::Kind::unlinkedAccount, QStringLiteral("azure ACTIVE") }
                .message())
            .contains(QStringLiteral("your Azure Active account")));
}

TEST(TokenPayload, ReadsTheClaimsOrNothing)
{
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
    const Case cases[] = {
        { R"({"jti":"j","iat":1000,"exp":4601})", 61 },
        { R"({"jti":"j","iat":1000,"exp":4600})", 60 },
        { R"({"jti":"j","exp":4600})", std::nullopt },
    };
    for (const Case& c : cases) {
        Testing::clearSettings();
        auto secrets = std::make_shared<Testing::MemorySecretStore>();
        KeychainController::setStore(secrets);
        UserController controller;
        controller.setUser(SessionUser::fromJSON({ { QStringLiteral("_id"), QStringLiteral("u") },
            { QStringLiteral("token"), tokenWithPayload(c.payload) } }));
        EXPECT_EQ(controller.sessionDurationInMinutes(), c.minutes) << c.payload;
        ASSERT_TRUE(controller.tokenExpirationInterval());
        EXPECT_LT(*controller.tokenExpirationInterval(), 0.0);
        controller.setUser(std::nullopt);
        KeychainController::setStore(nullptr);
    }
}
