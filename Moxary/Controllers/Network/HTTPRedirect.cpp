/*
 * Decides how a redirect followed by hand proceeds. next resolves the Location against the current
 * URL and rejects non-http(s), hostless and https-to-http targets. It then rewrites the method by
 * status and records whether the body and credentials may follow. adaptedHeaders filters the
 * caller's headers by those two flags.
 */
#include "HTTPRedirect.h"

namespace Moxary {

namespace {

// Port with the scheme's default filled in, so an explicit 443 on https matches an omitted one;
// any non-https scheme defaults to 80.
int portOf(const QUrl& url)
{
    return url.port(
        url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

bool isHTTP(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

bool HTTPRedirect::isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool HTTPRedirect::isSameOrigin(const QUrl& first, const QUrl& second)
{
    return first.scheme().compare(second.scheme(), Qt::CaseInsensitive) == 0
        && first.host().compare(second.host(), Qt::CaseInsensitive) == 0
        && portOf(first) == portOf(second);
}

bool HTTPRedirect::isDowngrade(const QUrl& from, const QUrl& to)
{
    return from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
}

bool HTTPRedirect::isCredentialHeader(const QByteArray& name)
{
    static constexpr const char* credentials[] = { "Authorization", "Proxy-Authorization", "Cookie",
        "Moxary-Token", "Moxary-Socket-Id", "x-amz-security-token" };
    for (const char* credential : credentials)
        if (name.compare(credential, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::optional<HTTPRedirect> HTTPRedirect::next(
    int status, const QByteArray& method, const QUrl& from, const QByteArray& location)
{
    if (!isRedirectStatus(status) || location.isEmpty())
        return std::nullopt;
    const QUrl url = from.resolved(QUrl::fromEncoded(location));
    if (!url.isValid() || !isHTTP(url) || url.host().isEmpty() || isDowngrade(from, url))
        return std::nullopt;

    HTTPRedirect redirect;
    redirect.url = url;
    redirect.method = method;
    const bool sameOrigin = isSameOrigin(from, url);
    redirect.keepsCredentials = sameOrigin;
    if (status == 303) {
        // "See other": fetch the other resource, whatever asked for it.
        if (method != "HEAD")
            redirect.method = "GET";
    } else if ((status == 301 || status == 302) && method == "POST") {
        // 301 and 302 turn only POST into GET; other methods, and every method on 307 and 308, are
        // repeated as they were.
        redirect.method = "GET";
    }
    // The body follows only when the method is unchanged, carries a body and stays on the same
    // origin. For example, a 307 POST to another host keeps POST but drops the body.
    redirect.keepsBody
        = sameOrigin && redirect.method == method && method != "GET" && method != "HEAD";
    return redirect;
}

HTTPRedirect::Headers HTTPRedirect::adaptedHeaders(const Headers& headers) const
{
    Headers result;
    for (const auto& header : headers) {
        if (!keepsCredentials && isCredentialHeader(header.first))
            continue;
        // Headers that describe the body go with it.
        if (!keepsBody
            && (header.first.compare("Content-Type", Qt::CaseInsensitive) == 0
                || header.first.compare("Content-Encoding", Qt::CaseInsensitive) == 0
                || header.first.compare("Content-Length", Qt::CaseInsensitive) == 0))
            continue;
        result.append(header);
    }
    return result;
}

} // namespace Moxary
