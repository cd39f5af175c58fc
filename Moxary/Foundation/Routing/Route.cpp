/*
 * Holds the tables and helpers that the Route parsers and writers share, plus the named
 * constructors. Destination titles, app-URI hosts and query key names are plain arrays indexed by
 * the enum's value, so their order must follow the enums declared in Route.h. queryItems splits
 * query text into decoded items, and the lookup helpers read single values or lists from those
 * items. The web-application address comes from a provider set through setWebAppURLProvider,
 * guarded by a mutex, and falls back to the built-in default host. Each named constructor makes an
 * intrusive route of one destination and fills only the fields that destination reads.
 */
#include "Route.h"

#include <QMutex>

#include <array>

namespace Moxary {

namespace {

// title is the name shown for a destination; host is the app-URI host returned by appURIHost.
struct DestinationInfo
{
    const char* title;
    const char* host;
};

// Entry n belongs to the Destination whose value is n, so the 17 entries must stay in enum order;
// a new destination needs its entry inserted at the same position.
constexpr std::array<DestinationInfo, 17> destinationInfos { {
    { "Projects", "projects" },
    { "Styleguides", "styleguides" },
    { "Dashboard", "project" },
    { "Styleguide", "styleguide" },
    { "Color Palette", "colors" },
    { "Text Style Catalog", "textStyles" },
    { "Spacing and Layout", "spacing" },
    { "Extensions", "extensions" },
    { "Extension Preferences", "extensionOptions" },
    { "Screen", "screen" },
    { "Components", "components" },
    { "Annotation", "annotation" },
    { "Comment", "dot" },
    { "Notifications", "notifications" },
    { "Flow", "flow" },
    { "Flow Group", "flowGroup" },
    { "Flow Comment", "dot" },
} };

// Indexed by QueryKey's value like the table above: 22 names, one per key, in declaration order.
constexpr std::array<const char*, 22> queryKeyNames { "oid", "wid", "pid", "stid", "eid", "sid",
    "vid", "seid", "coid", "cseid", "cid", "tsid", "ssid", "sptid", "atid", "did", "cmid", "tag",
    "tid", "flid", "fgid", "noid" };

// The provider is set on the GUI thread at start-up and read wherever links are written.
QMutex providerMutex;
// A function-local static is constructed on first use, which avoids depending on the start-up
// order of globals; it is read and written only while providerMutex is held.
std::function<QUrl()>& webAppURLProvider()
{
    static std::function<QUrl()> provider;
    return provider;
}

} // namespace

Route::Route(Destination destination, bool isIntrusive)
    : m_destination(destination)
    , m_isIntrusive(isIntrusive)
{ }

// The constructor is private, so std::make_shared cannot reach it and the route is built with new.
std::shared_ptr<Route> Route::make(Destination destination, bool isIntrusive)
{
    return std::shared_ptr<Route>(new Route(destination, isIntrusive));
}

std::optional<Route::Destination> Route::destinationFromRaw(int rawValue)
{
    // The enum runs without gaps from projects (0) to flowDot (16), so any value in that range
    // names a destination; 17 or -1 gives nothing.
    if (rawValue < 0 || rawValue > static_cast<int>(Destination::flowDot))
        return std::nullopt;
    return static_cast<Destination>(rawValue);
}

QString Route::title(Destination destination)
{
    // std::array::at throws std::out_of_range for a value past the table instead of reading beyond
    // it.
    return QString::fromLatin1(destinationInfos.at(static_cast<size_t>(destination)).title);
}

QString Route::appURIHost(Destination destination)
{
    return QString::fromLatin1(destinationInfos.at(static_cast<size_t>(destination)).host);
}

QString Route::queryKeyName(QueryKey key)
{
    return QString::fromLatin1(queryKeyNames.at(static_cast<size_t>(key)));
}

std::optional<QString> Route::firstQueryValue(const QString& name, const QueryItems& items)
{
    for (const QueryItem& item : items) {
        // Only the first item with the name counts, and an item written without "=" yields nothing
        // even when later items with that name have values.
        if (item.name == name)
            return item.value;
    }
    return std::nullopt;
}

std::optional<QStringList> Route::allQueryValues(const QString& name, const QueryItems& items)
{
    // found separates "no such item" (nothing) from "items without values" (an empty list): "?cid"
    // gives an empty list, and "?cid=a&cid=b" gives {"a","b"}.
    bool found = false;
    QStringList values;
    for (const QueryItem& item : items) {
        if (item.name != name)
            continue;
        found = true;
        if (item.value)
            values.append(*item.value);
    }
    if (!found)
        return std::nullopt;
    return values;
}

std::optional<QString> Route::queryValue(QueryKey key, const QueryItems& items)
{
    return firstQueryValue(queryKeyName(key), items);
}

std::optional<QStringList> Route::queryValues(QueryKey key, const QueryItems& items)
{
    const QString name = queryKeyName(key);
    // The plural name is the key name plus "s", e.g. "pid" becomes "pids". The first plural item
    // with a value is split at commas, so "pids=a,b" gives {"a","b"} and "pids=" gives one empty
    // identifier. A plural item without "=" ends the search, and the singular items are read
    // instead, as they are when no plural item exists.
    const QString plural = name + u's';
    for (const QueryItem& item : items) {
        if (item.name == plural) {
            if (item.value)
                return item.value->split(u',');
            break;
        }
    }
    return allQueryValues(name, items);
}

Route::QueryItems Route::queryItems(const QString& encodedQuery)
{
    QueryItems items;
    if (encodedQuery.isEmpty())
        return items;
    // Each part splits at its first "=", so "a=b=c" gives name "a" and value "b=c". A part without
    // "=" gives a name with no value, and an empty part from "&&" gives an empty name.
    for (const QString& part : encodedQuery.split(u'&')) {
        const qsizetype equals = part.indexOf(u'=');
        // fromPercentEncoding decodes only %XX escapes, so "+" stays a plus sign rather than
        // becoming a space.
        const auto decode
            = [](QStringView text) { return QUrl::fromPercentEncoding(text.toUtf8()); };
        if (equals < 0)
            items.append({ decode(part), std::nullopt });
        else
            items.append({ decode(QStringView(part).left(equals)),
                decode(QStringView(part).mid(equals + 1)) });
    }
    return items;
}

QString Route::scheme()
{
    return QStringLiteral("mxr");
}

QString Route::defaultWebHost()
{
    return QStringLiteral("app.moxary.com");
}

void Route::setWebAppURLProvider(std::function<QUrl()> provider)
{
    // Replaced under the mutex so that a reader in webAppURL never sees a half-assigned
    // std::function.
    QMutexLocker locker(&providerMutex);
    webAppURLProvider() = std::move(provider);
}

QUrl Route::webAppURL()
{
    std::function<QUrl()> provider;
    {
        QMutexLocker locker(&providerMutex);
        // The provider is copied under the lock and called after the lock is released. A slow
        // provider therefore does not block other threads, and one that calls setWebAppURLProvider
        // does not deadlock on the non-recursive mutex.
        provider = webAppURLProvider();
    }
    if (provider)
        return provider();
    // With no provider set, the default host is used over https.
    return QUrl(QStringLiteral("https://") + defaultWebHost());
}

QString Route::webHost()
{
    const QString host = webAppURL().host();
    // A provider that returns a URL without a host, including an empty QUrl, also falls back to
    // the default host.
    return host.isEmpty() ? defaultWebHost() : host;
}

std::shared_ptr<Route> Route::projects(
    OptionalIdentifier workspace, Identifiers highlightedProjects)
{
    // Every named constructor below passes true for isIntrusive; fromWebURL instead takes the flag
    // from its caller.
    auto route = make(Destination::projects, true);
    route->workspaceIdentifier = std::move(workspace);
    route->highlightedProjectIdentifiers = std::move(highlightedProjects);
    return route;
}

std::shared_ptr<Route> Route::projectsWithSection(
    OptionalIdentifier workspace, OptionalIdentifier highlightedSection)
{
    // Same destination as projects, but it highlights a section ("seid" in a web link) instead of
    // projects.
    auto route = make(Destination::projects, true);
    route->workspaceIdentifier = std::move(workspace);
    route->highlightedSectionIdentifier = std::move(highlightedSection);
    return route;
}

std::shared_ptr<Route> Route::styleguides(
    OptionalIdentifier workspace, Identifiers highlightedStyleguides)
{
    auto route = make(Destination::styleguides, true);
    route->workspaceIdentifier = std::move(workspace);
    route->highlightedStyleguideIdentifiers = std::move(highlightedStyleguides);
    return route;
}

std::shared_ptr<Route> Route::project(
    const QString& project, Identifiers highlightedScreens, Identifiers tagIdentifiers)
{
    auto route = make(Destination::project, true);
    // The project constructors wrap the plain identifier with BarrelIdentifier::project, so webURL
    // writes them under "project/<id>".
    route->barrelIdentifier = BarrelIdentifier::project(project);
    route->highlightedScreenIdentifiers = std::move(highlightedScreens);
    route->tagIdentifiers = std::move(tagIdentifiers);
    return route;
}

std::shared_ptr<Route> Route::projectWithSection(
    const QString& project, OptionalIdentifier highlightedSection)
{
    auto route = make(Destination::project, true);
    route->barrelIdentifier = BarrelIdentifier::project(project);
    route->highlightedSectionIdentifier = std::move(highlightedSection);
    return route;
}

std::shared_ptr<Route> Route::styleguide(const QString& styleguide)
{
    auto route = make(Destination::styleguide, true);
    // webURL writes this route as the styleguide's about page, "styleguide/<id>/about".
    route->barrelIdentifier = BarrelIdentifier::styleguide(styleguide);
    return route;
}

// Takes either kind of barrel; with a project barrel, webURL places the page under the project's
// styleguide.
std::shared_ptr<Route> Route::colors(const BarrelIdentifier& barrel, Identifiers highlightedColors)
{
    auto route = make(Destination::colors, true);
    route->barrelIdentifier = barrel;
    route->highlightedColorIdentifiers = std::move(highlightedColors);
    return route;
}

std::shared_ptr<Route> Route::textStyles(
    const BarrelIdentifier& barrel, Identifiers highlightedTextStyles)
{
    auto route = make(Destination::textStyles, true);
    route->barrelIdentifier = barrel;
    route->highlightedTextStyleIdentifiers = std::move(highlightedTextStyles);
    return route;
}

std::shared_ptr<Route> Route::spacingTokens(
    const BarrelIdentifier& barrel, Identifiers highlightedSpacingTokens)
{
    // spacingTokens and spacingSection share Destination::spacing and differ only in which
    // highlight they set, written as "sptid" or "ssid".
    auto route = make(Destination::spacing, true);
    route->barrelIdentifier = barrel;
    route->highlightedSpacingTokenIdentifiers = std::move(highlightedSpacingTokens);
    return route;
}

std::shared_ptr<Route> Route::spacingSection(
    const BarrelIdentifier& barrel, OptionalIdentifier highlightedSpacingSection)
{
    auto route = make(Destination::spacing, true);
    route->barrelIdentifier = barrel;
    route->highlightedSpacingSectionIdentifier = std::move(highlightedSpacingSection);
    return route;
}

std::shared_ptr<Route> Route::extensions(
    const BarrelIdentifier& barrel, Identifiers highlightedExtensions)
{
    // Extension destinations have no web link; webURL stops the program for routes made here.
    auto route = make(Destination::extensions, true);
    route->barrelIdentifier = barrel;
    route->highlightedExtensionIdentifiers = std::move(highlightedExtensions);
    return route;
}

std::shared_ptr<Route> Route::extensionOptions(
    const BarrelIdentifier& barrel, const QString& extension)
{
    auto route = make(Destination::extensionOptions, true);
    route->barrelIdentifier = barrel;
    route->extensionIdentifier = extension;
    return route;
}

std::shared_ptr<Route> Route::screen(const QString& project, const QString& screen,
    Identifiers highlightedDots, Identifiers highlightedAnnotations)
{
    auto route = make(Destination::screen, true);
    // The highlighted dots and annotations here are lists, unlike the single dot and annotation
    // set by the dot and annotation constructors; webURL writes both kinds under "did" and "atid".
    route->barrelIdentifier = BarrelIdentifier::project(project);
    route->screenIdentifier = screen;
    route->highlightedDotIdentifiers = std::move(highlightedDots);
    route->highlightedAnnotationIdentifiers = std::move(highlightedAnnotations);
    return route;
}

std::shared_ptr<Route> Route::screenVersion(
    const QString& project, const QString& screen, OptionalIdentifier version)
{
    // A version keeps Destination::screen; webURL appends "version/<id>" to the screen path when
    // one is set.
    auto route = make(Destination::screen, true);
    route->barrelIdentifier = BarrelIdentifier::project(project);
    route->screenIdentifier = screen;
    route->versionIdentifier = std::move(version);
    return route;
}

std::shared_ptr<Route> Route::components(
    const BarrelIdentifier& barrel, Identifiers highlightedComponents)
{
    auto route = make(Destination::components, true);
    route->barrelIdentifier = barrel;
    route->highlightedComponentIdentifiers = std::move(highlightedComponents);
    return route;
}

std::shared_ptr<Route> Route::componentSection(
    const BarrelIdentifier& barrel, OptionalIdentifier highlightedComponentSection)
{
    // Written to web links as "cseid"; fromWebURL also accepts "seid" for it.
    auto route = make(Destination::components, true);
    route->barrelIdentifier = barrel;
    route->highlightedComponentSectionIdentifier = std::move(highlightedComponentSection);
    return route;
}

std::shared_ptr<Route> Route::annotation(
    const QString& project, const QString& screen, const QString& annotation)
{
    // An annotation route also names its screen, since webURL builds the screen path from
    // screenIdentifier.
    auto route = make(Destination::annotation, true);
    route->barrelIdentifier = BarrelIdentifier::project(project);
    route->screenIdentifier = screen;
    route->annotationIdentifier = annotation;
    return route;
}

std::shared_ptr<Route> Route::dot(const QString& project, const QString& screen, const QString& dot,
    Identifiers highlightedComments)
{
    auto route = make(Destination::dot, true);
    route->barrelIdentifier = BarrelIdentifier::project(project);
    route->screenIdentifier = screen;
    route->dotIdentifier = dot;
    route->highlightedCommentIdentifiers = std::move(highlightedComments);
    return route;
}

std::shared_ptr<Route> Route::notifications()
{
    // A notifications route needs no identifiers, and its web link path is just "/notifications".
    return make(Destination::notifications, true);
}

std::shared_ptr<Route> Route::flow(
    const QString& project, const QString& flow, Identifiers highlightedScreens)
{
    auto route = make(Destination::flow, true);
    route->barrelIdentifier = BarrelIdentifier::project(project);
    route->flowIdentifier = flow;
    route->highlightedScreenIdentifiers = std::move(highlightedScreens);
    return route;
}

std::shared_ptr<Route> Route::flowNode(
    const QString& project, const QString& flow, const QString& node)
{
    // A node stays on Destination::flow, matching fromWebURL, where "noid" keeps the plain flow
    // destination.
    auto route = make(Destination::flow, true);
    route->barrelIdentifier = BarrelIdentifier::project(project);
    route->flowIdentifier = flow;
    route->nodeIdentifier = node;
    return route;
}

std::shared_ptr<Route> Route::flowGroup(
    const QString& project, const QString& flow, const QString& group)
{
    // fromWebURL gives this destination from "fgid" only when no "noid" is present in the link.
    auto route = make(Destination::flowGroup, true);
    route->barrelIdentifier = BarrelIdentifier::project(project);
    route->flowIdentifier = flow;
    route->flowGroupIdentifier = group;
    return route;
}

std::shared_ptr<Route> Route::flowDot(const QString& project, const QString& flow,
    const QString& dot, Identifiers highlightedComments)
{
    // Comments are written as repeated "cmid" items, and fromWebURL reads them back only when a
    // dot is present.
    auto route = make(Destination::flowDot, true);
    route->barrelIdentifier = BarrelIdentifier::project(project);
    route->flowIdentifier = flow;
    route->dotIdentifier = dot;
    route->highlightedCommentIdentifiers = std::move(highlightedComments);
    return route;
}

} // namespace Moxary
