#pragma once

#include "BarrelIdentifier.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <any>
#include <functional>
#include <memory>
#include <optional>

namespace Moxary {

// The application's navigation value: one page of the main window and the identifiers that select
// its content and the items to highlight on it. Routes are shared by reference (two routes are the
// same route only when they are the same object) and are made by the named constructors below, by
// the app-URI parser (`fromURL`) or by the web-link parser (`fromWebURL`); `url()` and `webURL()`
// write them back.
//
// Identifiers are taken exactly as given; they reach the service's paths only through the API
// client, which percent-encodes each as one path segment, and the web link written here encodes
// them the same way, so an identifier holding "/" or "?" never changes the page a link names.
class Route
{
public:
    enum class Destination {
        projects = 0,
        styleguides = 1,
        project = 2,
        styleguide = 3,
        colors = 4,
        textStyles = 5,
        spacing = 6,
        extensions = 7,
        extensionOptions = 8,
        screen = 9,
        components = 10,
        annotation = 11,
        dot = 12,
        notifications = 13,
        flow = 14,
        flowGroup = 15,
        flowDot = 16,
    };

    // The names of query items shared by app URIs and web links.
    enum class QueryKey {
        oid,
        wid,
        pid,
        stid,
        eid,
        sid,
        vid,
        seid,
        coid,
        cseid,
        cid,
        tsid,
        ssid,
        sptid,
        atid,
        did,
        cmid,
        tag,
        tid,
        flid,
        fgid,
        noid,
    };

    // One query item: a name and a value, which an item written without "=" does not have.
    struct QueryItem
    {
        QString name;
        std::optional<QString> value;
        bool operator==(const QueryItem&) const = default;
    };
    using QueryItems = QList<QueryItem>;
    using Identifiers = std::optional<QStringList>;
    using OptionalIdentifier = std::optional<QString>;

    // Keys of `userInfo`. "previousRoute" holds a `PreviousRoute`, "Source" a QString.
    static inline const QString previousRouteKey = QStringLiteral("previousRoute");
    static inline const QString sourceKey = QStringLiteral("Source");
    struct PreviousRoute
    {
        std::shared_ptr<Route> route;
        std::optional<QString> title;
    };

    static std::optional<Destination> destinationFromRaw(int rawValue);
    static QString title(Destination destination);
    static QString appURIHost(Destination destination);
    static QString queryKeyName(QueryKey key);

    // The value of the first item named by the key, or nothing when that item has no value.
    static std::optional<QString> queryValue(QueryKey key, const QueryItems& items);
    // The plural item ("pids") split at commas, else every singular item's value, else nothing.
    static std::optional<QStringList> queryValues(QueryKey key, const QueryItems& items);
    // The same by a plain name: the first item's value, and every value of the items so named
    // (absent when no item has the name).
    static std::optional<QString> firstQueryValue(const QString& name, const QueryItems& items);
    static std::optional<QStringList> allQueryValues(const QString& name, const QueryItems& items);
    // Splits an encoded query ("a=1&b") into items with percent-decoded names and values.
    static QueryItems queryItems(const QString& encodedQuery);

    // "mxr", compared exactly.
    static QString scheme();
    // The host web links are written with: the web application's configured address, read at
    // the time of writing so that it follows the configuration like the parser does.
    static QString webHost();
    static QUrl webAppURL();
    // Where the configured web-application address comes from; set once at start-up (tests set
    // their own). Without one, the built-in default host is used.
    static void setWebAppURLProvider(std::function<QUrl()> provider);
    static QString defaultWebHost();

    // Constructors by kind of place. Every route made here is intrusive.
    static std::shared_ptr<Route> projects(
        OptionalIdentifier workspace, Identifiers highlightedProjects = {});
    static std::shared_ptr<Route> projectsWithSection(
        OptionalIdentifier workspace, OptionalIdentifier highlightedSection);
    static std::shared_ptr<Route> styleguides(
        OptionalIdentifier workspace, Identifiers highlightedStyleguides = {});
    static std::shared_ptr<Route> project(const QString& project,
        Identifiers highlightedScreens = {}, Identifiers tagIdentifiers = {});
    static std::shared_ptr<Route> projectWithSection(
        const QString& project, OptionalIdentifier highlightedSection);
    static std::shared_ptr<Route> styleguide(const QString& styleguide);
    static std::shared_ptr<Route> colors(
        const BarrelIdentifier& barrel, Identifiers highlightedColors = {});
    static std::shared_ptr<Route> textStyles(
        const BarrelIdentifier& barrel, Identifiers highlightedTextStyles = {});
    static std::shared_ptr<Route> spacingTokens(
        const BarrelIdentifier& barrel, Identifiers highlightedSpacingTokens);
    static std::shared_ptr<Route> spacingSection(
        const BarrelIdentifier& barrel, OptionalIdentifier highlightedSpacingSection);
    static std::shared_ptr<Route> extensions(
        const BarrelIdentifier& barrel, Identifiers highlightedExtensions = {});
    static std::shared_ptr<Route> extensionOptions(
        const BarrelIdentifier& barrel, const QString& extension);
    static std::shared_ptr<Route> screen(const QString& project, const QString& screen,
        Identifiers highlightedDots = {}, Identifiers highlightedAnnotations = {});
    static std::shared_ptr<Route> screenVersion(
        const QString& project, const QString& screen, OptionalIdentifier version);
    static std::shared_ptr<Route> components(
        const BarrelIdentifier& barrel, Identifiers highlightedComponents);
    static std::shared_ptr<Route> componentSection(
        const BarrelIdentifier& barrel, OptionalIdentifier highlightedComponentSection);
    static std::shared_ptr<Route> annotation(
        const QString& project, const QString& screen, const QString& annotation);
    static std::shared_ptr<Route> dot(const QString& project, const QString& screen,
        const QString& dot, Identifiers highlightedComments = {});
    static std::shared_ptr<Route> notifications();
    static std::shared_ptr<Route> flow(
        const QString& project, const QString& flow, Identifiers highlightedScreens = {});
    static std::shared_ptr<Route> flowNode(
        const QString& project, const QString& flow, const QString& node);
    static std::shared_ptr<Route> flowGroup(
        const QString& project, const QString& flow, const QString& group);
    static std::shared_ptr<Route> flowDot(const QString& project, const QString& flow,
        const QString& dot, Identifiers highlightedComments = {});

    // An app URI ("mxr://screen?pid=...") as text: the host names the destination in its own
    // letter case ("textStyles"), which a QUrl would fold to lower case. Nothing for anything else,
    // whatever its scheme.
    static std::shared_ptr<Route> fromURL(const QString& appURI, bool isIntrusive);
    // A link of the web application on its configured host (a link without a scheme is read as
    // "https://" and the link). Nothing for any other link.
    static std::shared_ptr<Route> fromWebURL(const QString& webLink, bool isIntrusive);
    static std::shared_ptr<Route> fromWebURL(const QUrl& webLink, bool isIntrusive);
    // The route of a delivered user notification: its "routeURLString" app URI, not intrusive.
    static std::shared_ptr<Route> fromUserNotification(const QVariantMap& userInfo);

    // The app URI of this route, as text (see `fromURL` for why not a QUrl).
    QString url() const;
    // The web link of this route; with `openInBrowser` it ends with "open-in-browser=true".
    // Extension pages have no web link: asking for one stops the program.
    QUrl webURL(bool openInBrowser) const;

    Destination destination() const { return m_destination; }
    bool isIntrusive() const { return m_isIntrusive; }

    std::optional<BarrelIdentifier> barrelIdentifier;
    OptionalIdentifier workspaceIdentifier;
    OptionalIdentifier extensionIdentifier;
    OptionalIdentifier flowIdentifier;
    OptionalIdentifier nodeIdentifier;
    OptionalIdentifier flowGroupIdentifier;
    OptionalIdentifier screenIdentifier;
    OptionalIdentifier versionIdentifier;
    OptionalIdentifier annotationIdentifier;
    OptionalIdentifier dotIdentifier;
    std::optional<QStringList> tags;
    Identifiers tagIdentifiers;
    Identifiers highlightedProjectIdentifiers;
    Identifiers highlightedStyleguideIdentifiers;
    Identifiers highlightedExtensionIdentifiers;
    Identifiers highlightedScreenIdentifiers;
    OptionalIdentifier highlightedSectionIdentifier;
    Identifiers highlightedColorIdentifiers;
    Identifiers highlightedTextStyleIdentifiers;
    OptionalIdentifier highlightedSpacingSectionIdentifier;
    Identifiers highlightedSpacingTokenIdentifiers;
    Identifiers highlightedComponentIdentifiers;
    OptionalIdentifier highlightedComponentSectionIdentifier;
    Identifiers highlightedAnnotationIdentifiers;
    Identifiers highlightedDotIdentifiers;
    Identifiers highlightedCommentIdentifiers;
    bool isPrevious = false;
    std::optional<QHash<QString, std::any>> userInfo;

private:
    Route(Destination destination, bool isIntrusive);
    static std::shared_ptr<Route> make(Destination destination, bool isIntrusive);

    Destination m_destination;
    bool m_isIntrusive;
};

} // namespace Moxary
