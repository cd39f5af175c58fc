/*
 * Rewrites a link in three steps: a resolved short link replaces the address,
 * "open-in-browser=true" then returns that address as is, and otherwise the app URI lookup may
 * replace it.
 */
#include "LinkRewriting.h"

#include "ArrayHelpers.h"

namespace Moxary {

QUrl LinkRewriting::rewrite(const QUrl& url, const Lookup& resolvedLink, const Lookup& appURI)
{
    QUrl address = url;
    // An empty lookup is skipped, so either one may be left out.
    if (resolvedLink) {
        if (auto resolved = resolvedLink(url))
            address = *resolved;
    }
    if (queryItemValue(address, QStringLiteral("open-in-browser")) == QStringLiteral("true"))
        return address;
    if (appURI) {
        if (auto own = appURI(address))
            return *own;
    }
    return address;
}

} // namespace Moxary
