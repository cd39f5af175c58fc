// The web application's side of a browser sign-in, played by the stand-in: the pages of single
// sign-on and of the Figma and Google accounts take a handle and password and send the browser
// back to the application through the "redeem-token" app link with a one-time code, for the
// sign-in that "auth/grant" opened.
#include "RandomSecret.h"
#include "StandinCore.h"
#include "StandinStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace Moxary::Standin {

namespace {

HttpReply page(int status, const QString& title, const QString& body)
{
    HttpReply reply;
    reply.status = status;
    reply.contentType = QByteArrayLiteral("text/html; charset=utf-8");
    reply.body = (QStringLiteral("<!doctype html><html><head><title>") + title.toHtmlEscaped()
        + QStringLiteral("</title></head><body>") + body + QStringLiteral("</body></html>"))
                     .toUtf8();
    return reply;
}

// RFC 4648 base32 without padding, as authenticator applications take secrets.
QString base32(const QByteArray& bytes)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    QString text;
    quint32 buffer = 0;
    int bits = 0;
    for (const char byte : bytes) {
        buffer = (buffer << 8) | static_cast<quint8>(byte);
        bits += 8;
        while (bits >= 5) {
            text.append(QLatin1Char(alphabet[(buffer >> (bits - 5)) & 0x1f]));
            bits -= 5;
        }
    }
    if (bits > 0)
        text.append(QLatin1Char(alphabet[(buffer << (5 - bits)) & 0x1f]));
    return text;
}

} // namespace

void StandinCore::installIdentityRoutes()
{
    using Access = Router::Access;
    const QStringList pages = { QStringLiteral("login/sso"), QStringLiteral("login/sso-required"),
        QStringLiteral("auth/figma"), QStringLiteral("auth/google") };

    // The redeemer of the pending sign-in that a "redirect" names: only this origin's own
    // "grant-token" page, so the page cannot be used to send anyone elsewhere.
    const auto pendingRedeemer = [this](const QString& redirect) -> std::optional<QString> {
        const QUrl url(redirect, QUrl::StrictMode);
        const QUrl own(origin());
        if (!url.isValid() || url.scheme() != own.scheme() || url.host() != own.host()
            || url.port() != own.port() || url.hasQuery() || url.hasFragment())
            return std::nullopt;
        const QString prefix = QStringLiteral("/grant-token/");
        const QString path = url.path();
        if (!path.startsWith(prefix))
            return std::nullopt;
        const QString redeemer = path.mid(prefix.size());
        if (redeemer.isEmpty() || !m_pendingGrants.contains(redeemer))
            return std::nullopt;
        return redeemer;
    };

    for (const QString& name : pages) {
        m_router.add("GET", name, Access::Public, [pendingRedeemer, name](HttpCall& call) {
            const QString redirect
                = call.query.queryItemValue(QStringLiteral("redirect"), QUrl::FullyDecoded);
            if (!pendingRedeemer(redirect))
                return page(400, QStringLiteral("Sign-in"),
                    QStringLiteral("<p>This sign-in is not pending any more.</p>"));
            QUrlQuery query;
            query.addQueryItem(
                QStringLiteral("redirect"), QString::fromLatin1(QUrl::toPercentEncoding(redirect)));
            return page(200, QStringLiteral("Sign in to Moxary"),
                QStringLiteral("<form method=\"post\" action=\"/") + name + QStringLiteral("?")
                    + query.query(QUrl::FullyEncoded).toHtmlEscaped()
                    + QStringLiteral("\"><input name=\"handle\" placeholder=\"email\">"
                                     "<input name=\"password\" type=\"password\">"
                                     "<button>Sign in</button></form>"));
        });
        m_router.add("POST", name, Access::Public, [this, pendingRedeemer](HttpCall& call) {
            const QString redirect
                = call.query.queryItemValue(QStringLiteral("redirect"), QUrl::FullyDecoded);
            const auto redeemer = pendingRedeemer(redirect);
            if (!redeemer)
                return page(400, QStringLiteral("Sign-in"),
                    QStringLiteral("<p>This sign-in is not pending any more.</p>"));
            // The form's fields, "+" for spaces as browsers send them.
            QByteArray form = call.body;
            form.replace('+', ' ');
            const QUrlQuery fields(QString::fromUtf8(form));
            const auto entry = m_store->authenticate(
                fields.queryItemValue(QStringLiteral("handle"), QUrl::FullyDecoded),
                fields.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded));
            if (!entry)
                return page(401, QStringLiteral("Sign-in failed"),
                    QStringLiteral(
                        "<p>The e-mail address, user name or password is incorrect.</p>"));
            const PendingGrant grant { entry->id, randomSecret(16) };
            m_pendingGrants.insert(*redeemer, grant);
            HttpReply reply = page(303, QStringLiteral("Signed in"),
                QStringLiteral("<p>You can go back to Moxary now.</p>"));
            reply.headers.append({ QByteArrayLiteral("Location"),
                QByteArrayLiteral("mxr://redeem-token?code=")
                    + QUrl::toPercentEncoding(QString::fromLatin1(grant.code)) });
            return reply;
        });
    }
}

QStringList StandinCore::confirmMultiFactorSetup(const QString& userId)
{
    m_mfaKeys.insert(userId, m_mfaPendingKeys.take(userId));
    m_mfaSetupRequired.remove(userId);
    QStringList codes;
    for (int i = 0; i < 10; ++i)
        codes.append(QString::fromLatin1(randomSecret(4)));
    m_mfaRecoveryCodes.insert(userId, codes);
    return codes;
}

void StandinCore::installMultiFactorSetupRoutes()
{
    using Access = Router::Access;

    // {"userId"}: the user's next password sign-ins demand that a second factor is set up.
    m_router.add(
        "POST", QStringLiteral("control/mfa-setup"), Access::Control, [this](HttpCall& call) {
            QJsonObject body;
            call.jsonObject(body);
            const QString userId = body.value(QStringLiteral("userId")).toString();
            if (m_store->record(QStringLiteral("user"), userId).isEmpty())
                return HttpReply::error(
                    404, QStringLiteral("Not found"), QStringLiteral("No such user."));
            m_mfaSetupRequired.insert(userId);
            return HttpReply::empty(204);
        });

    // The authenticator keys of a set-up, for the step token of the refused sign-in. A new
    // request replaces the keys handed out before; the verification of a first code with the
    // same step token confirms them.
    m_router.add("POST", QStringLiteral("api/users/mfa"), Access::Public, [this](HttpCall& call) {
        const QByteArray step = call.header(QByteArrayLiteral("Moxary-Token"));
        const auto user = m_mfaTokens.constFind(step);
        if (step.isEmpty() || user == m_mfaTokens.constEnd())
            return HttpReply::error(401, QStringLiteral("Unauthorized"),
                QStringLiteral("The verification step has expired."));
        const QString userId = *user;
        if (!m_mfaSetupRequired.contains(userId))
            return HttpReply::error(409, QStringLiteral("Conflict"),
                QStringLiteral("Two-step verification is already set up."));
        const QByteArray key = QByteArray::fromHex(randomSecret(20));
        m_mfaPendingKeys.insert(userId, key);
        const QString secret = base32(key);
        const QJsonObject record
            = QJsonDocument::fromJson(m_store->record(QStringLiteral("user"), userId)).object();
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("secret"), secret);
        query.addQueryItem(QStringLiteral("issuer"), QStringLiteral("Moxary"));
        QUrl address;
        address.setScheme(QStringLiteral("otpauth"));
        address.setHost(QStringLiteral("totp"));
        address.setPath(QStringLiteral("/Moxary:") + record.value(QStringLiteral("email")).toString());
        address.setQuery(query);
        return HttpReply::json(QJsonDocument(
            QJsonObject { { QStringLiteral("mfaURL"), address.toString(QUrl::FullyEncoded) },
                { QStringLiteral("secret"), secret } }));
    });
}

} // namespace Moxary::Standin
