// The web application's side of a browser sign-in, played by the stand-in: the pages of single
// sign-on and of the Figma and Google accounts take a handle and password and send the browser
// back to the application through the "redeem-token" app link with a one-time code, for the
// sign-in that "auth/grant" opened.
#include "RandomSecret.h"
#include "StandinCore.h"
#include "StandinStore.h"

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

} // namespace Moxary::Standin
