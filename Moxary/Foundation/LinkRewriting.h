#pragma once

#include <QUrl>

#include <functional>
#include <optional>

namespace Moxary {

// Every link the application opens passes here first: a link to a place the application can show
// itself (an app URI, or a web link that names such a place) is opened as its own app URI inside
// the application, unless it asks for the browser with "open-in-browser=true".
//
// The two lookups are the application's: the table of resolved short links, and the route parsing
// that turns an address into the app URI of the place it names (none: not such a place).
struct LinkRewriting
{
    using Lookup = std::function<std::optional<QUrl>(const QUrl&)>;

    static QUrl rewrite(const QUrl& url, const Lookup& resolvedLink, const Lookup& appURI);
};

} // namespace Moxary
