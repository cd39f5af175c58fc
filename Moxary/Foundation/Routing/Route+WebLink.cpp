/*
 * Converts routes to and from links of the web application. fromWebURL splits a link's path into
 * percent-decoded segments, reads an optional workspace prefix, then a list or barrel segment,
 * then a page and its identifiers, and takes the remaining identifiers from query items through
 * the Route query helpers; it returns nullptr for any link it cannot place. webURL goes the other
 * way: it builds one encoded path segment per identifier and a query in a fixed order, on the host
 * returned by webHost. The page names and query names that webURL writes are ones the parser reads
 * back.
 */
#include "Route.h"

namespace Moxary {

namespace {

// Writes "name=value" with the value percent-encoded, or nothing when the value is absent; the
// name is expected to need no encoding.
void appendWebItem(QStringList& items, const char* name, const std::optional<QString>& value)
{
    if (value)
        items.append(QString::fromLatin1(name) + u'='
            + QString::fromLatin1(QUrl::toPercentEncoding(*value)));
}

// A list writes one item per value under the same name, e.g. {"a","b"} under "pid" gives "pid=a"
// and "pid=b", which allQueryValues reads back as the list; an absent or empty list writes
// nothing.
void appendWebItem(QStringList& items, const char* name, const std::optional<QStringList>& values)
{
    if (!values)
        return;
    for (const QString& value : *values)
        appendWebItem(items, name, std::optional<QString>(value));
}

} // namespace

std::shared_ptr<Route> Route::fromWebURL(const QString& webLink, bool isIntrusive)
{
    QUrl url(webLink);
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("https://") + webLink);
    return fromWebURL(url, isIntrusive);
}

std::shared_ptr<Route> Route::fromWebURL(const QUrl& webLink, bool isIntrusive)
{
    QUrl url = webLink;
    // The same rule for a QUrl; the fully encoded form is used so that percent escapes survive the
    // reparse.
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("https://") + webLink.toString(QUrl::FullyEncoded));
    if (!url.isValid())
        return nullptr;
    // Only the host is compared with the configured web-application address; the scheme and port
    // are not checked, so an "http" link on the right host is read too.
    if (url.host() != webAppURL().host())
        return nullptr;

    // Components stay percent-encoded until split, so that an encoded "/" stays inside its
    // identifier.
    QStringList components;
    // Example: "/project/a%2Fb/screen/s1" splits into "project", "a/b", "screen", "s1"; empty
    // parts from doubled or trailing slashes are dropped.
    for (const QString& part : url.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts))
        components.append(QUrl::fromPercentEncoding(part.toUtf8()));
    if (components.isEmpty())
        return nullptr;
    const bool hasQuery = url.hasQuery();
    // Without a query every lookup below gives nothing, so the lambdas return early instead of
    // searching an empty list.
    const QueryItems items = hasQuery ? queryItems(url.query(QUrl::FullyEncoded)) : QueryItems {};
    const auto first = [&](const char* name) -> std::optional<QString> {
        return hasQuery ? firstQueryValue(QString::fromLatin1(name), items) : std::nullopt;
    };
    // all reads only repeated singular items, while list also accepts the plural comma-separated
    // item (such as "pids=a,b") through queryValues.
    const auto all = [&](const char* name) -> std::optional<QStringList> {
        return hasQuery ? allQueryValues(QString::fromLatin1(name), items) : std::nullopt;
    };
    const auto list = [&](QueryKey key) -> std::optional<QStringList> {
        return hasQuery ? queryValues(key, items) : std::nullopt;
    };

    qsizetype index = 0;
    // Hands out the path segments in order and gives nothing once they run out; the parse below
    // only moves forward.
    const auto next = [&]() -> std::optional<QString> {
        if (index < components.size())
            return components.at(index++);
        return std::nullopt;
    };

    OptionalIdentifier workspace;
    // "/workspace/w1/projects" names workspace w1. A prefix must be followed by a list or barrel
    // segment, so "/workspace/w1" is rejected. A lone "/workspace" is not taken as a prefix and
    // fails as an unknown first segment.
    if ((components.first() == u"workspace" || components.first() == u"organization")
        && components.size() > 1) {
        workspace = components.at(1);
        index = 2;
        if (index >= components.size())
            return nullptr;
    }

    std::optional<BarrelIdentifier> barrel;
    Identifiers highlightedProjects;
    Identifiers highlightedStyleguides;
    Identifiers highlightedScreens;
    OptionalIdentifier highlightedSection;
    Destination destination;
    // components is non-empty and index was checked against its size above, so next() always
    // yields a value here.
    const QString firstComponent = *next();
    if (firstComponent == u"projects") {
        destination = Destination::projects;
        highlightedProjects = list(QueryKey::pid);
        highlightedSection = first("seid");
    } else if (firstComponent == u"styleguides") {
        destination = Destination::styleguides;
        highlightedStyleguides = list(QueryKey::stid);
    } else if (firstComponent == u"project") {
        // "/project" with no identifier falls back to the project list, and "/styleguide" alone
        // falls back to the styleguide list.
        if (const auto project = next()) {
            barrel = BarrelIdentifier::project(*project);
            destination = Destination::project;
        } else {
            destination = Destination::projects;
        }
        highlightedScreens = list(QueryKey::sid);
        highlightedSection = first("seid");
    } else if (firstComponent == u"styleguide") {
        if (const auto styleguide = next()) {
            barrel = BarrelIdentifier::styleguide(*styleguide);
            destination = Destination::styleguide;
        } else {
            destination = Destination::styleguides;
        }
    } else {
        return nullptr;
    }

    // What the page itself reads, filled in before the route exists because its destination is
    // known only at the end.
    OptionalIdentifier flow, node, group, dot, screen, version, annotation;
    Identifiers comments;
    // A styleguide barrel goes straight to its page segment; a project reaches styleguide pages
    // only through its "styleguide" segment below.
    bool styleguidePage = destination == Destination::styleguide;
    std::optional<QString> pageName;
    if (destination == Destination::project) {
        // Comparing the optional with a literal is false when no segment is left, so "/project/p1"
        // keeps Destination::project.
        const auto page = next();
        if (page == u"flow") {
            flow = next();
            if (!flow)
                return nullptr;
            destination = Destination::flow;
            // Query identifiers are tried in order: a node keeps the plain flow destination, a
            // flow group wins only without a node, and a dot only without either. The assignments
            // inside the conditions leave the later identifiers empty once one matches.
            if ((node = first("noid"))) {
            } else if ((group = first("fgid"))) {
                destination = Destination::flowGroup;
            } else if ((dot = first("did"))) {
                comments = all("cmid");
                destination = Destination::flowDot;
            }
        } else if (page == u"styleguide") {
            styleguidePage = true;
            pageName = next();
        } else if (page == u"screen") {
            screen = next();
            if (!screen)
                return nullptr;
            destination = Destination::screen;
            // An optional "version/<id>" pair may follow the screen. "version" with no identifier
            // rejects the link, and any other trailing segment is consumed and ignored.
            if (next() == u"version") {
                version = next();
                if (!version)
                    return nullptr;
            }
            if ((dot = first("did"))) {
                comments = all("cmid");
                destination = Destination::dot;
            }
            // An annotation overrides the dot destination when both are given, while the dot and
            // comments stay set; for "?did=d&atid=a" the route goes to the annotation and keeps
            // dot d.
            if ((annotation = first("atid")))
                destination = Destination::annotation;
        }
    } else if (styleguidePage) {
        pageName = next();
    }

    Identifiers colors, textStyles, spacingTokens, componentIdentifiers;
    OptionalIdentifier spacingSection, componentSection;
    if (styleguidePage) {
        // A missing or unknown page name falls to the last branch: colors for a project's
        // styleguide, the about page for a styleguide. These match the pages webURL writes for
        // Destination::styleguide.
        if (pageName == u"about") {
            destination = Destination::styleguide;
        } else if (pageName == u"colors") {
            colors = all("cid");
            destination = Destination::colors;
        } else if (pageName == u"textStyles" || pageName == u"textstyles") {
            textStyles = all("tsid");
            destination = Destination::textStyles;
        } else if (pageName == u"spacing") {
            spacingTokens = all("sptid");
            // Links written by this application carry the section as "ssid"; older ones as "seid".
            spacingSection = first("ssid");
            if (!spacingSection)
                spacingSection = first("seid");
            destination = Destination::spacing;
        } else if (pageName == u"components") {
            componentIdentifiers = all("coid");
            componentSection = first("cseid");
            if (!componentSection)
                componentSection = first("seid");
            destination = Destination::components;
        } else {
            destination
                = barrel && barrel->isProject() ? Destination::colors : Destination::styleguide;
        }
    }

    // The destination is final only here, so the route is made last and every parsed field is
    // copied in; tag items are read whatever the destination.
    auto route = make(destination, isIntrusive);
    route->workspaceIdentifier = workspace;
    route->barrelIdentifier = barrel;
    route->highlightedProjectIdentifiers = highlightedProjects;
    route->highlightedStyleguideIdentifiers = highlightedStyleguides;
    route->highlightedScreenIdentifiers = highlightedScreens;
    route->highlightedSectionIdentifier = highlightedSection;
    route->flowIdentifier = flow;
    route->nodeIdentifier = node;
    route->flowGroupIdentifier = group;
    route->dotIdentifier = dot;
    route->highlightedCommentIdentifiers = comments;
    route->screenIdentifier = screen;
    route->versionIdentifier = version;
    route->annotationIdentifier = annotation;
    route->highlightedColorIdentifiers = colors;
    route->highlightedTextStyleIdentifiers = textStyles;
    route->highlightedSpacingTokenIdentifiers = spacingTokens;
    route->highlightedSpacingSectionIdentifier = spacingSection;
    route->highlightedComponentIdentifiers = componentIdentifiers;
    route->highlightedComponentSectionIdentifier = componentSection;
    route->tagIdentifiers = all("tid");
    route->tags = all("tag");
    return route;
}

QUrl Route::webURL(bool openInBrowser) const
{
    // For a styleguide barrel, project stays empty, so project-only paths built from it carry an
    // empty segment.
    const QString barrel = barrelIdentifier ? barrelIdentifier->identifier : QString();
    const QString project = barrelIdentifier && barrelIdentifier->isProject() ? barrel : QString();
    const auto text
        = [](const OptionalIdentifier& identifier) { return identifier.value_or(QString()); };
    // Styleguide pages live under a project as "project/<id>/styleguide/<page>" or under a
    // styleguide as "styleguide/<id>/<page>"; without a barrel the path is empty.
    const auto styleguidePage = [&](const char* page) -> QStringList {
        if (!barrelIdentifier)
            return {};
        if (barrelIdentifier->isProject())
            return { QStringLiteral("project"), barrel, QStringLiteral("styleguide"),
                QString::fromLatin1(page) };
        return { QStringLiteral("styleguide"), barrel, QString::fromLatin1(page) };
    };

    QStringList path;
    switch (m_destination) {
    case Destination::projects:
    case Destination::styleguides: {
        // Only the two list pages carry the workspace prefix that fromWebURL reads.
        if (workspaceIdentifier)
            path = QStringList { QStringLiteral("workspace"), *workspaceIdentifier };
        path.append(m_destination == Destination::projects ? QStringLiteral("projects")
                                                           : QStringLiteral("styleguides"));
        break;
    }
    case Destination::project:
        path = QStringList { QStringLiteral("project"), project };
        break;
    case Destination::styleguide:
        path = barrelIdentifier && barrelIdentifier->isProject() ? styleguidePage("colors")
                                                                 : styleguidePage("about");
        break;
    case Destination::colors:
        path = styleguidePage("colors");
        break;
    case Destination::textStyles:
        path = styleguidePage("textstyles");
        break;
    case Destination::spacing:
        path = styleguidePage("spacing");
        break;
    case Destination::components:
        path = styleguidePage("components");
        break;
    case Destination::extensions:
    case Destination::extensionOptions:
        qFatal("Generating web url for extensions, extension options failed");
    // The three screen kinds share one path, and the flow kinds share one below; their dot,
    // annotation, node or group identifiers travel in the query instead.
    case Destination::screen:
    case Destination::annotation:
    case Destination::dot:
        path = QStringList { QStringLiteral("project"), project, QStringLiteral("screen"),
            text(screenIdentifier) };
        if (versionIdentifier)
            path << QStringLiteral("version") << *versionIdentifier;
        break;
    case Destination::notifications:
        path = QStringList { QStringLiteral("notifications") };
        break;
    case Destination::flow:
    case Destination::flowGroup:
    case Destination::flowDot:
        path = QStringList { QStringLiteral("project"), project, QStringLiteral("flow"),
            text(flowIdentifier) };
        break;
    }

    // Query items follow this fixed order and only present values are written; fromWebURL looks
    // items up by name, so the order does not affect parsing.
    QStringList items;
    appendWebItem(items, "noid", nodeIdentifier);
    appendWebItem(items, "fgid", flowGroupIdentifier);
    appendWebItem(items, "atid", annotationIdentifier);
    appendWebItem(items, "did", dotIdentifier);
    appendWebItem(items, "tid", tagIdentifiers);
    appendWebItem(items, "pid", highlightedProjectIdentifiers);
    appendWebItem(items, "stid", highlightedStyleguideIdentifiers);
    appendWebItem(items, "sid", highlightedScreenIdentifiers);
    appendWebItem(items, "coid", highlightedComponentIdentifiers);
    appendWebItem(items, "cseid", highlightedComponentSectionIdentifier);
    appendWebItem(items, "seid", highlightedSectionIdentifier);
    appendWebItem(items, "cid", highlightedColorIdentifiers);
    appendWebItem(items, "tsid", highlightedTextStyleIdentifiers);
    appendWebItem(items, "sptid", highlightedSpacingTokenIdentifiers);
    appendWebItem(items, "ssid", highlightedSpacingSectionIdentifier);
    appendWebItem(items, "atid", highlightedAnnotationIdentifiers);
    appendWebItem(items, "did", highlightedDotIdentifiers);
    appendWebItem(items, "cmid", highlightedCommentIdentifiers);
    // fromWebURL does not read this item, so it has no effect when the link is parsed back.
    if (openInBrowser)
        items.append(QStringLiteral("open-in-browser=true"));

    // Each identifier is one percent-encoded path segment, so "/" or "?" inside one stays in it.
    QString encodedPath;
    // For example "a/b" becomes "/a%2Fb", so it still splits as one segment in fromWebURL.
    for (const QString& segment : path)
        encodedPath += u'/' + QString::fromLatin1(QUrl::toPercentEncoding(segment));

    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(webHost());
    // StrictMode takes the text as already encoded. If it is not valid encoded form, the URL
    // becomes invalid, and the check below turns that into a fatal stop.
    url.setPath(encodedPath, QUrl::StrictMode);
    if (!items.isEmpty())
        url.setQuery(items.join(u'&'), QUrl::StrictMode);
    if (!url.isValid())
        qFatal("Generating web URL from Route failed");
    return url;
}

} // namespace Moxary
