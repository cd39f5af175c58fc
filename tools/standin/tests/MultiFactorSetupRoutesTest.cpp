// The service's side of setting a second factor up: who gets a set-up step, the keys handed out
// for it and the first code that confirms them.
#include "StandinSuite.h"
#include "StandinTestClient.h"
#include "Totp.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <tools/standin/StandinServer.h>

namespace Moxary::Standin {
namespace {

using Testing::send;

const QString ada = QStringLiteral("5f1a00000000000000000a01");

class MultiFactorSetupRoutesTest : public Testing::StandinSuite
{
protected:
    // Wraps the step token from a refused login as the Moxary-Token header for the set-up and
    // verification routes.
    static QList<QPair<QByteArray, QByteArray>> step(const QByteArray& token)
    {
        return { { QByteArrayLiteral("Moxary-Token"), token } };
    }
    Testing::Response login() const
    {
        return send("POST", server->apiUrl(QStringLiteral("v2/users/login")),
            QByteArrayLiteral(R"({"handle":"ada","password":"demo-password"})"));
    }
    // Posts to a control route on the server's origin, outside the API, and requires 204.
    void control(const QString& path, const QByteArray& body) const
    {
        ASSERT_EQ(send("POST", server->origin() + path, body).status, 204);
    }
    Testing::Response keys(const QByteArray& token) const
    {
        return send("POST", server->apiUrl(QStringLiteral("users/mfa")), {}, step(token));
    }
    Testing::Response verify(const QByteArray& token, const QString& code) const
    {
        return send("POST", server->apiUrl(QStringLiteral("users/mfa/verify")),
            QStringLiteral(R"({"code":"%1"})").arg(code).toUtf8(), step(token));
    }
    // Computes the TOTP code for the present second from a base32 secret, as an authenticator
    // holding that secret would.
    static QString currentCode(const QString& secret)
    {
        return Totp::code(Totp::decodeBase32(secret), QDateTime::currentSecsSinceEpoch());
    }
};

TEST_F(MultiFactorSetupRoutesTest, KeysNeedAStepOfAUserWhoMustSetUp)
{
    // Without a token, or with one the server never issued, the keys route answers 401.
    EXPECT_EQ(keys({}).status, 401);
    EXPECT_EQ(keys(QByteArrayLiteral("made-up")).status, 401);

    // A user who already has a second factor gets a verification step, not a set-up.
    control(QStringLiteral("/control/mfa"),
        QStringLiteral(R"({"userId":"%1","secret":"JBSWY3DPEHPK3PXP"})").arg(ada).toUtf8());
    const auto refused = login();
    // The login is refused with 403, but the reply still holds a step token.
    ASSERT_EQ(refused.status, 403);
    EXPECT_FALSE(refused.json().value(QStringLiteral("mfaSetupRequired")).toBool());
    // That step belongs to a user who already has a factor, so asking for set-up keys gives 409.
    EXPECT_EQ(keys(refused.json().value(QStringLiteral("token")).toString().toUtf8()).status, 409);
}

TEST_F(MultiFactorSetupRoutesTest, TheLatestKeysAreConfirmedByAFirstCodeWithRecoveryCodes)
{
    // Marks ada as a user who must set a second factor up before signing in.
    control(QStringLiteral("/control/mfa-setup"),
        QStringLiteral(R"({"userId":"%1"})").arg(ada).toUtf8());
    const auto refused = login();
    ASSERT_EQ(refused.status, 403);
    EXPECT_TRUE(refused.json().value(QStringLiteral("mfaSetupRequired")).toBool());
    const QByteArray token = refused.json().value(QStringLiteral("token")).toString().toUtf8();

    const auto first = keys(token);
    ASSERT_EQ(first.status, 200);
    const QString firstSecret = first.json().value(QStringLiteral("secret")).toString();
    // The otpauth address must carry the same secret in its query as the reply's secret member.
    const QUrl address(first.json().value(QStringLiteral("mfaURL")).toString());
    EXPECT_EQ(address.scheme(), QStringLiteral("otpauth"));
    EXPECT_EQ(QUrlQuery(address).queryItemValue(QStringLiteral("secret")), firstSecret);

    // Asking again replaces the keys: a code of the first secret no longer confirms.
    const auto second = keys(token);
    ASSERT_EQ(second.status, 200);
    const QString secret = second.json().value(QStringLiteral("secret")).toString();
    ASSERT_NE(secret, firstSecret);
    // Two secrets can happen to give the same code at the same moment; only when they differ does
    // the first secret's code show that it is no longer accepted.
    if (currentCode(firstSecret) != currentCode(secret)) {
        EXPECT_EQ(verify(token, currentCode(firstSecret)).status, 403);
    }

    // The code of the latest secret confirms it and yields a token and ten recovery codes of eight
    // characters each.
    const auto confirmed = verify(token, currentCode(secret));
    ASSERT_EQ(confirmed.status, 200);
    EXPECT_FALSE(confirmed.json().value(QStringLiteral("token")).toString().isEmpty());
    const QJsonArray codes = confirmed.json().value(QStringLiteral("recoveryCodes")).toArray();
    ASSERT_EQ(codes.size(), 10);
    for (const QJsonValue& code : codes)
        EXPECT_EQ(code.toString().size(), 8);

    // From now on a sign-in asks for a code of that secret; no set-up any more.
    const auto again = login();
    ASSERT_EQ(again.status, 403);
    EXPECT_FALSE(again.json().value(QStringLiteral("mfaSetupRequired")).toBool());
    const QByteArray next = again.json().value(QStringLiteral("token")).toString().toUtf8();
    // Once set-up is confirmed, the step token is for verification, so set-up keys are refused
    // with 409.
    EXPECT_EQ(keys(next).status, 409);
    const auto signedIn = verify(next, currentCode(secret));
    EXPECT_EQ(signedIn.status, 200);
    // Recovery codes come only with the confirming code, not with later sign-ins.
    EXPECT_FALSE(signedIn.json().contains(QStringLiteral("recoveryCodes")));
}

} // namespace
} // namespace Moxary::Standin
