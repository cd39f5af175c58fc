#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <optional>

namespace Moxary {

// The next hop of a redirect that the client follows itself: its method, whether the body and
// the credentials go along. A redirect may name any host, so what was meant for the first one
// (the body, the caller's credentials) goes only where the first request went.
struct HTTPRedirect
{
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    QUrl url;
    QByteArray method;
    bool keepsBody = false;
    bool keepsCredentials = false;

    static bool isRedirectStatus(int status);
    // None when `location` is not to be followed: not http(s), or from https down to http.
    static std::optional<HTTPRedirect> next(
        int status, const QByteArray& method, const QUrl& from, const QByteArray& location);
    // Whether `url` goes from https to http, which is never followed.
    static bool isDowngrade(const QUrl& from, const QUrl& to);
    static bool isSameOrigin(const QUrl& first, const QUrl& second);
    // Authorization, cookies, the session and socket headers and storage's token, in any case.
    static bool isCredentialHeader(const QByteArray& name);
    // `headers` as the next hop sends them.
    Headers adaptedHeaders(const Headers& headers) const;
};

} // namespace Moxary
