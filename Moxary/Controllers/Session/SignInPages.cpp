/*
 * Builds the web application's sign-in page addresses. Each page name is appended to the base
 * address's path, and for some pages a query string is set from parts percent-encoded here.
 */
#include "SignInPages.h"

#include <QUrlQuery>

namespace Moxary {

namespace {

QUrl page(const QUrl& webAppURL, const QString& name)
{
    QUrl url = webAppURL;
    QString path = url.path();
    // Guarantees exactly one slash before the name: path "/app" gives "/app/forgot-password", and
    // an empty path gives "/forgot-password".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + name, QUrl::TolerantMode);
    return url;
}

} // namespace

QUrl SignInPages::forgotPassword(const QUrl& webAppURL, const QString& handle)
{
    QUrl url = page(webAppURL, QStringLiteral("forgot-password"));
    if (!handle.isEmpty()) {
        // QUrlQuery leaves "&", "=" and "+" alone in values it is given decoded; they are
        // percent-encoded here so that the page reads back the handle as typed.
        QString value = QString::fromLatin1(QUrl::toPercentEncoding(handle));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("handle"), value);
        // StrictMode takes the query as already encoded, so the escapes above are not decoded
        // again.
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    return url;
}

QUrl SignInPages::browserSignIn(
    const QUrl& webAppURL, BrowserSignIn kind, const QString& redeemerIdentifier)
{
    QString name;
    switch (kind) {
    case BrowserSignIn::sso:
        name = QStringLiteral("login/sso");
        break;
    case BrowserSignIn::ssoRequired:
        name = QStringLiteral("login/sso-required");
        break;
    case BrowserSignIn::figma:
        name = QStringLiteral("auth/figma");
        break;
    case BrowserSignIn::google:
        name = QStringLiteral("auth/google");
        break;
    }
    QUrl url = page(webAppURL, name);
    // The identifier is encoded as one path segment, so a "/" in it cannot add a level to the
    // path.
    const QUrl back = page(webAppURL,
        QStringLiteral("grant-token/")
            + QString::fromLatin1(QUrl::toPercentEncoding(redeemerIdentifier)));
    QString query;
    // Only the Figma and Google pages get "action=login"; the SSO pages have just "redirect".
    if (kind == BrowserSignIn::figma || kind == BrowserSignIn::google)
        query = QStringLiteral("action=login&");
    // The fully encoded return address is encoded again as one query value, so its own ":", "/"
    // and "?" cannot end or split the outer query.
    query += QStringLiteral("redirect=")
        + QString::fromLatin1(QUrl::toPercentEncoding(back.toString(QUrl::FullyEncoded)));
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

QUrl SignInPages::registration(const QUrl& webAppURL)
{
    return page(webAppURL, QStringLiteral("register"));
}

} // namespace Moxary
