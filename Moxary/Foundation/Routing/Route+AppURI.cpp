/*
 * Converts between routes and app URIs. fromURL first lets QUrl accept the text, then splits it
 * with splitAppURI so the host keeps its letter case. It checks the scheme and picks a Destination
 * from the host, filling identifiers from query items through queryValue and queryValues; a
 * missing required item gives nullptr. fromUserNotification reads a URI from a notification's user
 * info. url() works the other way, writing each set identifier as a percent-encoded query item
 * after the scheme and the destination's host.
 */
#include "Route.h"

namespace Moxary {

namespace {

// The parts of an app URI that decide the route. QUrl folds a host to lower case, and app-URI hosts
// are case-sensitive ("textStyles"), so the text is split here.
struct AppURIParts
{
    QString scheme;
    std::optional<QString> host;
    std::optional<QString> query;
};

std::optional<AppURIParts> splitAppURI(const QString& text)
{
    // QUrl validation comes first so that malformed text is refused before the manual split, which
    // assumes a well-formed URI.
    if (!QUrl(text, QUrl::StrictMode).isValid())
        return std::nullopt;
    const qsizetype colon = text.indexOf(u':');
    // No colon, or a colon at the very start, means there is no scheme.
    if (colon <= 0)
        return std::nullopt;
    AppURIParts parts;
    parts.scheme = text.left(colon);
    QStringView rest = QStringView(text).mid(colon + 1);
    // The fragment is dropped before the query is sought, so a '?' inside the fragment never
    // starts a query.
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0)
        rest = rest.left(hash);
    const qsizetype question = rest.indexOf(u'?');
    if (question >= 0) {
        parts.query = rest.mid(question + 1).toString();
        rest = rest.left(question);
    }
    // Only the "//" form carries a host; without it, host stays unset and fromURL returns nullptr.
    if (rest.startsWith(u"//")) {
        QStringView authority = rest.mid(2);
        const qsizetype slash = authority.indexOf(u'/');
        if (slash >= 0)
            authority = authority.left(slash);
        // User information before the last '@' is dropped.
        const qsizetype at = authority.lastIndexOf(u'@');
        if (at >= 0)
            authority = authority.mid(at + 1);
        // A colon is taken as the port separator only when no ']' appears, so the colons of a
        // bracketed address are kept.
        const qsizetype portColon = authority.lastIndexOf(u':');
        if (portColon >= 0 && !authority.contains(u']'))
            authority = authority.left(portColon);
        // An empty authority leaves host unset; otherwise the host is percent-decoded but keeps
        // its letter case.
        if (!authority.isEmpty())
            parts.host = QUrl::fromPercentEncoding(authority.toUtf8());
    }
    return parts;
}

void appendAppItem(QStringList& items, const char* name, const std::optional<QString>& value)
{
    // Unset and empty values both write nothing, so an empty identifier does not survive a round
    // trip through url().
    if (!value || value->isEmpty())
        return;
    // Commas are left unescaped so a joined list keeps its separators; every other reserved
    // character is percent-encoded.
    items.append(QString::fromLatin1(name) + u'='
        + QString::fromLatin1(QUrl::toPercentEncoding(*value, ",")));
}

void appendAppItem(QStringList& items, const char* name, const std::optional<QStringList>& value)
{
    if (!value)
        return;
    // ["a", "b"] becomes "a,b"; an empty list joins to an empty string and is then skipped.
    appendAppItem(items, name, std::optional<QString>(value->join(u',')));
}

} // namespace

std::shared_ptr<Route> Route::fromURL(const QString& appURI, bool isIntrusive)
{
    const auto parts = splitAppURI(appURI);
    // The scheme is compared exactly as written, and a URI without a host yields no route.
    if (!parts || parts->scheme != scheme() || !parts->host)
        return nullptr;
    const QString& host = *parts->host;
    const bool hasQuery = parts->query.has_value();
    // A '?' with nothing after it still counts as a query and gives an empty item list.
    const QueryItems items = hasQuery ? queryItems(*parts->query) : QueryItems {};
    const auto single = [&](QueryKey key) { return queryValue(key, items); };
    const auto list
        = [&](QueryKey key) { return queryValues(key, items).value_or(QStringList {}); };
    // pid wins when both pid and stid are present.
    const auto barrel = [&]() -> std::optional<BarrelIdentifier> {
        if (const auto project = single(QueryKey::pid))
            return BarrelIdentifier::project(*project);
        if (const auto styleguide = single(QueryKey::stid))
            return BarrelIdentifier::styleguide(*styleguide);
        return std::nullopt;
    };
    // wid is preferred; oid is read only when wid is absent.
    const auto workspace = [&] {
        const auto wid = single(QueryKey::wid);
        return wid ? wid : single(QueryKey::oid);
    };

    if (host == u"projects") {
        auto route = make(Destination::projects, isIntrusive);
        // Without a '?', the workspace and highlight fields stay unset rather than holding empty
        // lists.
        if (hasQuery) {
            route->workspaceIdentifier = workspace();
            route->highlightedProjectIdentifiers = list(QueryKey::pid);
            route->highlightedSectionIdentifier = single(QueryKey::seid);
        }
        return route;
    }
    if (host == u"styleguides") {
        auto route = make(Destination::styleguides, isIntrusive);
        if (hasQuery) {
            route->workspaceIdentifier = workspace();
            route->highlightedStyleguideIdentifiers = list(QueryKey::stid);
        }
        return route;
    }
    // Every host below needs at least one query item.
    if (items.isEmpty())
        return nullptr;

    const auto project = single(QueryKey::pid);
    if (host == u"project") {
        if (!project)
            return nullptr;
        auto route = make(Destination::project, isIntrusive);
        route->barrelIdentifier = BarrelIdentifier::project(*project);
        route->highlightedScreenIdentifiers = list(QueryKey::sid);
        route->tags = queryValues(QueryKey::tag, items);
        route->tagIdentifiers = list(QueryKey::tid);
        route->highlightedSectionIdentifier = single(QueryKey::seid);
        return route;
    }
    if (host == u"styleguide") {
        if (project) {
            const auto colors = queryValues(QueryKey::cid, items);
            const auto textStyles = queryValues(QueryKey::tsid, items);
            // A present cid gives colors, tsid alone gives textStyles, and neither also gives
            // colors. For example, "styleguide?pid=p&tsid=t" opens textStyles with t highlighted,
            // under project p.
            auto route = make(
                !colors && textStyles ? Destination::textStyles : Destination::colors, isIntrusive);
            route->barrelIdentifier = BarrelIdentifier::project(*project);
            if (colors)
                route->highlightedColorIdentifiers = colors;
            else if (textStyles)
                route->highlightedTextStyleIdentifiers = textStyles;
            return route;
        }
        // Without pid, the styleguide page needs stid.
        const auto styleguide = single(QueryKey::stid);
        if (!styleguide)
            return nullptr;
        auto route = make(Destination::styleguide, isIntrusive);
        route->barrelIdentifier = BarrelIdentifier::styleguide(*styleguide);
        return route;
    }

    // Pages of either kind of barrel.
    static const QHash<QString, Destination> barrelPages {
        { QStringLiteral("colors"), Destination::colors },
        { QStringLiteral("textStyles"), Destination::textStyles },
        { QStringLiteral("spacing"), Destination::spacing },
        { QStringLiteral("components"), Destination::components },
        { QStringLiteral("extensions"), Destination::extensions },
        { QStringLiteral("extensionOptions"), Destination::extensionOptions },
    };
    // Host lookup is case-sensitive, so "textstyles" matches no barrel page and falls through to
    // the project pages.
    if (const auto page = barrelPages.constFind(host); page != barrelPages.cend()) {
        const auto barrelIdentifier = barrel();
        if (!barrelIdentifier)
            return nullptr;
        auto route = make(*page, isIntrusive);
        route->barrelIdentifier = barrelIdentifier;
        switch (*page) {
        case Destination::colors:
            route->highlightedColorIdentifiers = list(QueryKey::cid);
            break;
        case Destination::textStyles:
            route->highlightedTextStyleIdentifiers = list(QueryKey::tsid);
            break;
        case Destination::spacing:
            route->highlightedSpacingTokenIdentifiers = list(QueryKey::sptid);
            route->highlightedSpacingSectionIdentifier = single(QueryKey::ssid);
            break;
        case Destination::components:
            route->highlightedComponentIdentifiers = list(QueryKey::coid);
            route->highlightedComponentSectionIdentifier = single(QueryKey::cseid);
            break;
        case Destination::extensions:
            route->highlightedExtensionIdentifiers = list(QueryKey::eid);
            break;
        // Of the barrel pages, only extensionOptions reaches here, and it needs an eid.
        default:
            route->extensionIdentifier = single(QueryKey::eid);
            if (!route->extensionIdentifier)
                return nullptr;
            break;
        }
        return route;
    }

    // Every other page belongs to a project.
    if (!project)
        return nullptr;
    std::shared_ptr<Route> route;
    if (host == u"screen") {
        // Only the first of the sid values becomes the screen; an empty list refuses the URI.
        const QStringList screens = list(QueryKey::sid);
        if (screens.isEmpty())
            return nullptr;
        route = make(Destination::screen, isIntrusive);
        route->screenIdentifier = screens.first();
        route->versionIdentifier = single(QueryKey::vid);
        route->highlightedDotIdentifiers = list(QueryKey::did);
        route->highlightedAnnotationIdentifiers = list(QueryKey::atid);
    } else if (host == u"annotation") {
        const auto screen = single(QueryKey::sid);
        const auto annotation = single(QueryKey::atid);
        if (!screen || !annotation)
            return nullptr;
        route = make(Destination::annotation, isIntrusive);
        route->screenIdentifier = screen;
        route->annotationIdentifier = annotation;
    } else if (host == u"dot") {
        const auto dot = single(QueryKey::did);
        const auto screen = single(QueryKey::sid);
        const auto flow = single(QueryKey::flid);
        if (!dot || (!screen && !flow))
            return nullptr;
        // With both sid and flid, sid wins: the route is a screen dot and flowIdentifier stays
        // unset.
        route = make(screen ? Destination::dot : Destination::flowDot, isIntrusive);
        if (screen)
            route->screenIdentifier = screen;
        else
            route->flowIdentifier = flow;
        route->dotIdentifier = dot;
        route->highlightedCommentIdentifiers = list(QueryKey::cmid);
    } else if (host == u"flow") {
        const auto flow = single(QueryKey::flid);
        if (!flow)
            return nullptr;
        route = make(Destination::flow, isIntrusive);
        route->flowIdentifier = flow;
        route->nodeIdentifier = single(QueryKey::noid);
    } else if (host == u"flowGroup") {
        const auto flow = single(QueryKey::flid);
        const auto group = single(QueryKey::fgid);
        if (!flow || !group)
            return nullptr;
        route = make(Destination::flowGroup, isIntrusive);
        route->flowIdentifier = flow;
        route->flowGroupIdentifier = group;
    } else {
        return nullptr;
    }
    // Each page in this chain belongs to the project named by pid.
    route->barrelIdentifier = BarrelIdentifier::project(*project);
    return route;
}

std::shared_ptr<Route> Route::fromUserNotification(const QVariantMap& userInfo)
{
    const QVariant value = userInfo.value(QStringLiteral("routeURLString"));
    // A missing key or a non-string value gives no route, and a URI found here is always read as
    // non-intrusive.
    if (value.typeId() != QMetaType::QString)
        return nullptr;
    return fromURL(value.toString(), false);
}

QString Route::url() const
{
    // pid is written only for a project barrel, and stid only for a styleguide barrel.
    const auto barrelOfKind = [this](BarrelIdentifier::Kind kind) -> std::optional<QString> {
        if (barrelIdentifier && barrelIdentifier->kind == kind)
            return barrelIdentifier->identifier;
        return std::nullopt;
    };
    QStringList items;
    // Items come out in this fixed order, whatever order the URI was parsed from.
    appendAppItem(items, "wid", workspaceIdentifier);
    appendAppItem(items, "pid", barrelOfKind(BarrelIdentifier::Kind::project));
    appendAppItem(items, "stid", barrelOfKind(BarrelIdentifier::Kind::styleguide));
    appendAppItem(items, "eid", extensionIdentifier);
    appendAppItem(items, "sid", screenIdentifier);
    appendAppItem(items, "vid", versionIdentifier);
    appendAppItem(items, "flid", flowIdentifier);
    appendAppItem(items, "noid", nodeIdentifier);
    appendAppItem(items, "fgid", flowGroupIdentifier);
    appendAppItem(items, "atid", annotationIdentifier);
    appendAppItem(items, "did", dotIdentifier);
    appendAppItem(items, "tids", tagIdentifiers);
    appendAppItem(items, "pids", highlightedProjectIdentifiers);
    appendAppItem(items, "stids", highlightedStyleguideIdentifiers);
    appendAppItem(items, "eids", highlightedExtensionIdentifiers);
    appendAppItem(items, "sids", highlightedScreenIdentifiers);
    appendAppItem(items, "coids", highlightedComponentIdentifiers);
    appendAppItem(items, "cseid", highlightedComponentSectionIdentifier);
    appendAppItem(items, "seid", highlightedSectionIdentifier);
    appendAppItem(items, "cids", highlightedColorIdentifiers);
    appendAppItem(items, "tsids", highlightedTextStyleIdentifiers);
    appendAppItem(items, "sptids", highlightedSpacingTokenIdentifiers);
    appendAppItem(items, "ssid", highlightedSpacingSectionIdentifier);
    appendAppItem(items, "atids", highlightedAnnotationIdentifiers);
    appendAppItem(items, "dids", highlightedDotIdentifiers);
    appendAppItem(items, "cmids", highlightedCommentIdentifiers);

    // appURIHost supplies the host for the route's destination; the query is added only when some
    // item was written.
    QString text = scheme() + QStringLiteral("://") + appURIHost(m_destination);
    if (!items.isEmpty())
        text += u'?' + items.join(u'&');
    // qFatal ends the process rather than returning text that QUrl rejects.
    if (!QUrl(text, QUrl::StrictMode).isValid())
        qFatal("Generating URL from Route failed");
    return text;
}

} // namespace Moxary
