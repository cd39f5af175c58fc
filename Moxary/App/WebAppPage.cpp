/*
 * Builds web application addresses for settings pages and reads the instruction addresses those
 * pages navigate to. url appends a path and query that depend on the kind to the base address.
 * read accepts only addresses on the given host and turns their query items into loading, size,
 * redirect and close instructions.
 */
#include "WebAppPage.h"

#include <QUrlQuery>

namespace Moxary {

QUrl WebAppPage::url(const QUrl& webAppURL) const
{
    QUrl url = webAppURL;
    QString path = url.path(QUrl::FullyEncoded);
    // The slash lets the page path be appended to any base path; for example, "/app" becomes
    // "/app/profile/account".
    if (!path.endsWith(u'/'))
        path += u'/';
    const auto segment
        = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    QString query = QStringLiteral("source=macApp&");
    switch (kind) {
    case Kind::notificationSettings:
        path += QStringLiteral("profile/account");
        query += QStringLiteral("notifications=true");
        break;
    case Kind::projectSlackPreferences:
    case Kind::styleguideSlackPreferences:
        path += (kind == Kind::projectSlackPreferences ? QStringLiteral("project/")
                                                       : QStringLiteral("styleguide/"))
            + segment(barrelIdentifier);
        query += QStringLiteral("openSlackPreferences=") + segment(slackIdentifier);
        break;
    }
    // StrictMode is used because the pieces are already percent-encoded.
    url.setPath(path, QUrl::StrictMode);
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

QSize WebAppPage::preferredContentSize() const
{
    switch (kind) {
    case Kind::notificationSettings:
        return { 400, 702 };
    case Kind::projectSlackPreferences:
        return { 400, 860 };
    case Kind::styleguideSlackPreferences:
        return { 400, 540 };
    }
    return {};
}

WebAppInstructions WebAppInstructions::read(const QUrl& address, const QString& webAppHost)
{
    WebAppInstructions instructions;
    if (!address.isValid() || address.host() != webAppHost)
        return instructions;
    const QUrlQuery query(address);
    const auto value = [&](const QString& name) -> std::optional<QString> {
        if (!query.hasQueryItem(name))
            return std::nullopt;
        return query.queryItemValue(name, QUrl::FullyDecoded);
    };
    if (const auto loading = value(QStringLiteral("loading")))
        instructions.loading = *loading == u"true";

    bool widthOK = false;
    bool heightOK = false;
    const double width = value(QStringLiteral("width")).value_or(QString()).toDouble(&widthOK);
    const double height = value(QStringLiteral("height")).value_or(QString()).toDouble(&heightOK);
    if (widthOK && heightOK) {
        // Example: width=400 and height=662 give a content size of 400 by 702.
        instructions.contentSize = QSizeF(width, height + 40);
    } else if (const auto redirect = value(QStringLiteral("redirect"))) {
        const QUrl target(*redirect, QUrl::StrictMode);
        if (!target.isValid() || (target.scheme() != u"https" && target.scheme() != u"http"))
            return instructions;
        instructions.redirect = target;
    } else {
        return instructions;
    }
    // Only the exact value "true" closes; an absent item compares unequal.
    instructions.close = value(QStringLiteral("close")) == QStringLiteral("true");
    instructions.handled = true;
    return instructions;
}

} // namespace Moxary
