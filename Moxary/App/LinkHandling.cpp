/*
 * Rewrites the links that views show, and installs that rewrite, together with an app-link
 * handler, into LinkPolicy. rewrite passes LinkRewriting two lookups: one from short links to
 * their original addresses, and one from links to app URIs.
 */
#include "LinkHandling.h"

#include <Moxary/Controllers/Network/ShortLinks.h>
#include <Moxary/Foundation/LinkRewriting.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Text/LinkPolicy.h>

namespace Moxary::LinkHandling {

QUrl rewrite(const QUrl& url)
{
    const auto resolved = [](const QUrl& link) -> std::optional<QUrl> {
        const auto& originals = ShortLinks::originalURLs();
        if (const auto found = originals.constFind(link); found != originals.cend())
            return *found;
        return std::nullopt;
    };
    const auto appURI = [](const QUrl& link) -> std::optional<QUrl> {
        // The link is tried as an app URI first, then as a web link; the route's own URL is what
        // is returned.
        auto route = Route::fromURL(link.toString(QUrl::FullyEncoded), true);
        if (!route)
            route = Route::fromWebURL(link, true);
        if (!route)
            return std::nullopt;
        return QUrl(route->url(), QUrl::StrictMode);
    };
    return LinkRewriting::rewrite(url, resolved, appURI);
}

void install(std::function<void(const QString& appURI)> openAppLink)
{
    LinkPolicy::setRewriter(&rewrite);
    LinkPolicy::setAppLinkHandler([openAppLink = std::move(openAppLink)](const QUrl& url) {
        // An empty callback leaves app links unopened.
        if (openAppLink)
            openAppLink(url.toString(QUrl::FullyEncoded));
    });
}

} // namespace Moxary::LinkHandling
