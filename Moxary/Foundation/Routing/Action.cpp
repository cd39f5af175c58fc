/*
 * Maps an app URI to one Action kind, chosen by its host, and reads the arguments from the query
 * with Route's helpers. Another scheme, an unknown host or a missing required value gives nullopt.
 */
#include "Action.h"

#include "Route.h"

#include <QUrl>

namespace Moxary {

std::optional<Action> Action::fromURL(const QString& appURI)
{
    const QUrl url(appURI, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != Route::scheme())
        return std::nullopt;
    // The host is compared in its own letter case, which QUrl would fold.
    const qsizetype start = appURI.indexOf(QStringLiteral("://"));
    if (start < 0)
        return std::nullopt;
    QStringView rest = QStringView(appURI).mid(start + 3);
    qsizetype end = 0;
    // The host runs up to the first '/', '?' or '#', so for "…://update?x=1" the host is "update".
    while (
        end < rest.size() && rest.at(end) != u'/' && rest.at(end) != u'?' && rest.at(end) != u'#')
        ++end;
    const QString host = rest.left(end).toString();
    const Route::QueryItems items = Route::queryItems(url.query(QUrl::FullyEncoded));
    const auto first = [&](const char* name) {
        return Route::firstQueryValue(QString::fromLatin1(name), items);
    };

    if (host == u"redeem-token") {
        if (const auto code = first("code"))
            return Action { Login { *code } };
    } else if (host == u"redeem-slack-code") {
        const auto code = first("code");
        const auto state = first("state");
        // Both code and state are required; either one alone gives no action.
        if (code && state)
            return Action { AddToSlack { *code, *state } };
    } else if (host == u"export-xd") {
        if (const auto path = first("path"))
            return Action { ExportXD { *path } };
    } else if (host == u"update") {
        // Update actions take no query values, so any query is ignored.
        return Action { Update {} };
    } else if (host == u"update-photoshop-plugin") {
        return Action { UpdatePhotoshopPlugin {} };
    }
    return std::nullopt;
}

} // namespace Moxary
