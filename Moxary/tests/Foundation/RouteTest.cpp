/*
 * Checks Route, which reads and writes in-app links with the mxr scheme and web links on a
 * configured web-application address, and the Routing helpers that find a child's route or the
 * next child able to route. The fixture installs a provider returning a fixed test host and clears
 * it afterwards, so each test sees a known address. Case tables check which inputs give a route,
 * its destination and fields, the exact text written back, and that written routes read back
 * unchanged. In these cases, isIntrusive reports the flag passed to fromURL or fromWebURL; routes
 * from user notifications are not intrusive, and routes built by the static initialisers are.
 */
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Foundation/Routing/Routing.h>

#include <QObject>

#include <gtest/gtest.h>

using namespace Moxary;
using D = Route::Destination;

namespace {

// Links are read against the configured web-application address; tests give their own.
class RouteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host here must match web below, or every web-link comparison fails.
        Route::setWebAppURLProvider(
            [] { return QUrl(QStringLiteral("https://web.example.test")); });
    }
    // An empty provider is put back so this test's address does not leak into tests outside the
    // fixture.
    void TearDown() override { Route::setWebAppURLProvider({}); }
};

QString webText(const Route& route, bool openInBrowser = false)
{
    // FullyEncoded keeps percent escapes in the text, so expected links must spell them out, as in
    // a%2Fb.
    return route.webURL(openInBrowser).toString(QUrl::FullyEncoded);
}

const QString web = QStringLiteral("https://web.example.test");

} // namespace

TEST_F(RouteTest, DestinationsAndQueryReaders)
{
    // 16 maps to flowDot, while 17 and -1 give no destination.
    EXPECT_FALSE(Route::destinationFromRaw(17));
    EXPECT_FALSE(Route::destinationFromRaw(-1));
    EXPECT_EQ(Route::destinationFromRaw(16), D::flowDot);
    EXPECT_EQ(Route::title(D::textStyles), "Text Style Catalog");
    EXPECT_EQ(Route::appURIHost(D::flowDot), "dot");

    // The query mixes a comma list (pids), a single pid, a bare did with no "=", did=2, an empty
    // sids and a percent-encoded value.
    const auto items = Route::queryItems(QStringLiteral("pids=a,b&pid=c&did&did=2&sids=&x=%2F%26"));
    // The plural key wins here: pids=a,b is split on commas and pid=c is ignored.
    EXPECT_EQ(Route::queryValues(Route::QueryKey::pid, items), QStringList({ "a", "b" }));
    // An empty sids gives a list holding one empty string, not an empty list.
    EXPECT_EQ(Route::queryValues(Route::QueryKey::sid, items), QStringList({ "" }));
    // queryValue gives nothing for did even though did=2 appears later, while queryValues below
    // keeps only the item that has a value.
    EXPECT_FALSE(Route::queryValue(Route::QueryKey::did, items));
    EXPECT_EQ(Route::queryValues(Route::QueryKey::did, items), QStringList({ "2" }));
    // A key that does not appear gives no list at all, which differs from an empty list.
    EXPECT_FALSE(Route::queryValues(Route::QueryKey::cid, items));
    EXPECT_EQ(items.last().value, QStringLiteral("/&"));
}

TEST_F(RouteTest, AppURIsReadIntoRoutes)
{
    struct Case
    {
        const char* uri;
        std::optional<D> destination;
        std::function<void(const Route&)> check = {};
    };
    // Rules shown by the table: the scheme is case-sensitive; notifications and unknown hosts are
    // refused; a query with none of its keys gives an empty highlight list rather than none; wid
    // beats oid, and oid stands in when wid is missing; a bare pid is refused, but pid= gives an
    // empty project identifier; the styleguide host with a pid means colors; hosts are
    // case-sensitive (textStyles, not textstyles); screen and dot need their identifiers;
    // extensionOptions and an annotation without atid are refused.
    const Case cases[] = {
        { "mxr://projects", D::projects,
            [](const Route& r) { EXPECT_FALSE(r.highlightedProjectIdentifiers); } },
        { "mxr://projects?x=1", D::projects,
            [](const Route& r) { EXPECT_EQ(r.highlightedProjectIdentifiers, QStringList()); } },
        { "mxr://projects?oid=o&wid=w", D::projects,
            [](const Route& r) { EXPECT_EQ(r.workspaceIdentifier, "w"); } },
        { "mxr://projects?oid=o", D::projects,
            [](const Route& r) { EXPECT_EQ(r.workspaceIdentifier, "o"); } },
        { "MXR://projects", std::nullopt },
        { "https://projects", std::nullopt },
        { "mxr://notifications", std::nullopt },
        { "mxr://bogus?pid=1", std::nullopt },
        { "mxr://project", std::nullopt },
        { "mxr://project?pid=p&tids=t1,t2", D::project,
            [](const Route& r) {
                // tids fills tagIdentifiers and leaves tags unset. A project route with no screen
                // keys still gets an empty highlighted-screen list.
                EXPECT_FALSE(r.tags);
                EXPECT_EQ(r.tagIdentifiers, QStringList({ "t1", "t2" }));
                EXPECT_EQ(r.highlightedScreenIdentifiers, QStringList());
            } },
        { "mxr://project?pid", std::nullopt },
        { "mxr://project?pid=", D::project,
            [](const Route& r) { EXPECT_EQ(r.barrelIdentifier, BarrelIdentifier::project("")); } },
        { "mxr://styleguide?pid=p&stid=s", D::colors,
            [](const Route& r) { EXPECT_EQ(r.barrelIdentifier, BarrelIdentifier::project("p")); } },
        { "mxr://styleguide?pid=p&cid=", D::colors,
            [](const Route& r) { EXPECT_EQ(r.highlightedColorIdentifiers, QStringList({ "" })); } },
        { "mxr://styleguide?pid=p&tsid=t", D::textStyles,
            [](const Route& r) {
                // A single tsid is read as a one-item list.
                EXPECT_EQ(r.highlightedTextStyleIdentifiers, QStringList({ "t" }));
            } },
        { "mxr://styleguide?stid=s", D::styleguide,
            [](const Route& r) {
                EXPECT_EQ(r.barrelIdentifier, BarrelIdentifier::styleguide("s"));
            } },
        { "mxr://textStyles?stid=s&tsids=a,b", D::textStyles,
            [](const Route& r) {
                EXPECT_EQ(r.highlightedTextStyleIdentifiers, QStringList({ "a", "b" }));
            } },
        { "mxr://textstyles?stid=s", std::nullopt },
        { "mxr://spacing?pid=p&ssid=sec", D::spacing,
            [](const Route& r) { EXPECT_EQ(r.highlightedSpacingSectionIdentifier, "sec"); } },
        { "mxr://components?stid=s&cseid=sec", D::components,
            [](const Route& r) { EXPECT_EQ(r.highlightedComponentSectionIdentifier, "sec"); } },
        { "mxr://screen?pid=p&sids=a,b", D::screen,
            [](const Route& r) { EXPECT_EQ(r.screenIdentifier, "a"); } },
        { "mxr://screen?pid=p", std::nullopt },
        { "mxr://dot?pid=p&did=d&sid=s&flid=f", D::dot,
            [](const Route& r) {
                // When dot has a sid it is a screen dot, and the flow identifier is dropped.
                // Without sid but with flid, the next row gives flowDot.
                EXPECT_EQ(r.screenIdentifier, "s");
                EXPECT_FALSE(r.flowIdentifier);
            } },
        { "mxr://dot?pid=p&did=d&flid=f", D::flowDot,
            [](const Route& r) { EXPECT_EQ(r.flowIdentifier, "f"); } },
        { "mxr://dot?pid=p&did=d", std::nullopt },
        { "mxr://extensionOptions?pid=p", std::nullopt },
        { "mxr://extensions?pid=p", D::extensions,
            [](const Route& r) { EXPECT_EQ(r.highlightedExtensionIdentifiers, QStringList()); } },
        { "mxr://flowGroup?pid=p&flid=f&fgid=g", D::flowGroup,
            [](const Route& r) { EXPECT_EQ(r.flowGroupIdentifier, "g"); } },
        { "mxr://annotation?pid=p&sid=s", std::nullopt },
        // Percent-encoded identifiers come back decoded, whole.
        { "mxr://screen?pid=a%2Fb&sid=c%26d", D::screen,
            [](const Route& r) {
                // Percent escapes are undone only after the query is split, so the encoded "&"
                // stays inside the screen identifier.
                EXPECT_EQ(r.barrelIdentifier, BarrelIdentifier::project("a/b"));
                EXPECT_EQ(r.screenIdentifier, "c&d");
            } },
        { "not a url at all", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        const auto route = Route::fromURL(QString::fromUtf8(c.uri), false);
        // A null route is expected exactly when the row has no destination.
        ASSERT_EQ(route != nullptr, c.destination.has_value());
        if (!route)
            continue;
        EXPECT_EQ(route->destination(), *c.destination);
        // Reading with false gives a route that is not intrusive.
        EXPECT_FALSE(route->isIntrusive());
        if (c.check)
            c.check(*route);
    }
}

TEST_F(RouteTest, UserNotificationsCarryOnlyAppURIs)
{
    // Only the "routeURLString" entry is read, and only as an app URI. A web link, a non-string
    // value or a missing entry gives no route.
    EXPECT_TRUE(Route::fromUserNotification({ { "routeURLString", "mxr://flow?pid=p&flid=f" } }));
    EXPECT_FALSE(
        Route::fromUserNotification({ { "routeURLString", QVariant(web + "/projects") } }));
    EXPECT_FALSE(Route::fromUserNotification({ { "routeURLString", 42 } }));
    EXPECT_FALSE(Route::fromUserNotification({}));
    EXPECT_FALSE(Route::fromUserNotification({ { "routeURLString", "mxr://flow?pid=p&flid=f" } })
                     ->isIntrusive());
}

TEST_F(RouteTest, WebLinksReadIntoRoutes)
{
    struct Case
    {
        QString link;
        std::optional<D> destination;
        std::function<void(const Route&)> check = {};
    };
    // Rules shown by the table: http and scheme-less links count if the host matches, any other
    // host does not; the bare root, /workspace/w and /nothing are refused; singular /project and
    // /styleguide open the list pages; a workspace or organization prefix sets
    // workspaceIdentifier; /project/p/styleguide opens colors and /about opens the styleguide; an
    // unknown or wrongly cased subpage falls back to the parent page instead of failing; /flow and
    // /version need an identifier after them.
    const Case cases[] = {
        { web + "/projects", D::projects },
        { "http://web.example.test/projects", D::projects },
        { "web.example.test/projects", D::projects },
        { "https://elsewhere.test/projects", std::nullopt },
        { web, std::nullopt },
        { web + "/project", D::projects },
        { web + "/styleguide", D::styleguides },
        { web + "/workspace/w/projects", D::projects,
            [](const Route& r) { EXPECT_EQ(r.workspaceIdentifier, "w"); } },
        { web + "/organization/w/styleguides", D::styleguides,
            [](const Route& r) { EXPECT_EQ(r.workspaceIdentifier, "w"); } },
        { web + "/workspace/w", std::nullopt },
        { web + "/nothing", std::nullopt },
        { web + "/project/p/preview", D::project },
        { web + "/project/p/styleguide", D::colors,
            [](const Route& r) { EXPECT_EQ(r.barrelIdentifier, BarrelIdentifier::project("p")); } },
        { web + "/project/p/styleguide/about", D::styleguide,
            [](const Route& r) { EXPECT_EQ(r.barrelIdentifier, BarrelIdentifier::project("p")); } },
        { web + "/styleguide/s", D::styleguide },
        { web + "/styleguide/s/textstyles", D::textStyles },
        { web + "/styleguide/s/TEXTSTYLES", D::styleguide },
        { web + "/project/p/screen/s?did=d&atid=a", D::annotation,
            [](const Route& r) {
                // did together with atid turns a screen link into an annotation.
                EXPECT_EQ(r.dotIdentifier, "d");
                EXPECT_EQ(r.annotationIdentifier, "a");
            } },
        { web + "/project/p/screen/s?did=d", D::dot,
            [](const Route& r) { EXPECT_FALSE(r.highlightedCommentIdentifiers); } },
        { web + "/project/p/screen/s?did=d&cmid=1&cmid=2", D::dot,
            [](const Route& r) {
                // A repeated cmid key is gathered into one list.
                EXPECT_EQ(r.highlightedCommentIdentifiers, QStringList({ "1", "2" }));
            } },
        { web + "/project/p/flow/f?noid=n&fgid=g", D::flow,
            [](const Route& r) {
                // On a flow, noid sets the node and fgid is ignored.
                EXPECT_EQ(r.nodeIdentifier, "n");
                EXPECT_FALSE(r.flowGroupIdentifier);
            } },
        { web + "/project/p/flow", std::nullopt },
        { web + "/project/p/screen/s/version", std::nullopt },
        { web + "/project/p/screen/s/other", D::screen },
        { web + "/project/p/screen/s/version/v", D::screen,
            [](const Route& r) { EXPECT_EQ(r.versionIdentifier, "v"); } },
        { web + "/project/p/styleguide/spacing?seid=x", D::spacing,
            [](const Route& r) {
                // On a project styleguide, seid sets both the generic section highlight and the
                // spacing one.
                EXPECT_EQ(r.highlightedSectionIdentifier, "x");
                EXPECT_EQ(r.highlightedSpacingSectionIdentifier, "x");
            } },
        // The section highlights the web link writes are read back.
        { web + "/styleguide/s/spacing?ssid=x", D::spacing,
            [](const Route& r) { EXPECT_EQ(r.highlightedSpacingSectionIdentifier, "x"); } },
        { web + "/styleguide/s/components?cseid=x", D::components,
            [](const Route& r) { EXPECT_EQ(r.highlightedComponentSectionIdentifier, "x"); } },
        { web + "/styleguide/s/colors?cids=a,b&cid=c", D::colors,
            [](const Route& r) {
                // Here the single cid wins over the cids list, the reverse of pid and pids in the
                // query-reader test.
                EXPECT_EQ(r.highlightedColorIdentifiers, QStringList({ "c" }));
            } },
        { web + "/projects?pids=a,b", D::projects,
            [](const Route& r) {
                EXPECT_EQ(r.highlightedProjectIdentifiers, QStringList({ "a", "b" }));
            } },
        { web + "/styleguides?tid=t", D::styleguides,
            [](const Route& r) { EXPECT_EQ(r.tagIdentifiers, QStringList({ "t" })); } },
        { web + "/project/a%2Fb/screen/c%3Fd", D::screen,
            [](const Route& r) {
                // Path segments are decoded whole, so the encoded "/" and "?" stay inside their
                // identifiers.
                EXPECT_EQ(r.barrelIdentifier, BarrelIdentifier::project("a/b"));
                EXPECT_EQ(r.screenIdentifier, "c?d");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        const auto route = Route::fromWebURL(c.link, true);
        ASSERT_EQ(route != nullptr, c.destination.has_value());
        if (!route)
            continue;
        EXPECT_EQ(route->destination(), *c.destination);
        // fromWebURL was given true, so every route read here is intrusive.
        EXPECT_TRUE(route->isIntrusive());
        if (c.check)
            c.check(*route);
    }
}

TEST_F(RouteTest, RoutesWriteAppURIsAndWebLinks)
{
    struct Case
    {
        std::shared_ptr<Route> route;
        QString appURI;
        QString webLink;
    };
    // An empty screen list is written as nothing at all, not as an empty key.
    const auto screens = Route::project("p1", QStringList { "s1", "s2" });
    const auto emptyList = Route::project("p1", QStringList {});
    auto emptyIdentifier = Route::screen("p1", "s1");
    // A null dotIdentifier is left out of the app URI, but the web link still writes "did=" with
    // no value.
    emptyIdentifier->dotIdentifier = QString();
    auto noProject = Route::screen("p1", "SC");
    // Without a barrel, the app URI omits pid, while the web link keeps an empty segment:
    // "/project//screen/SC".
    noProject->barrelIdentifier.reset();
    // App URIs join lists with commas (sids=s1,s2), while web links repeat the key
    // (sid=s1&sid=s2). The styleguide page is written with a trailing /about. "/", "?" and "#" are
    // encoded in both forms.
    const Case cases[] = {
        { Route::notifications(), "mxr://notifications", web + "/notifications" },
        { Route::screen("p1", "s1"), "mxr://screen?pid=p1&sid=s1", web + "/project/p1/screen/s1" },
        { Route::screenVersion("p1", "s1", QString("ver1")), "mxr://screen?pid=p1&sid=s1&vid=ver1",
            web + "/project/p1/screen/s1/version/ver1" },
        { Route::flowDot("p1", "f1", "d1"), "mxr://dot?pid=p1&flid=f1&did=d1",
            web + "/project/p1/flow/f1?did=d1" },
        { screens, "mxr://project?pid=p1&sids=s1,s2", web + "/project/p1?sid=s1&sid=s2" },
        { emptyList, "mxr://project?pid=p1", web + "/project/p1" },
        { emptyIdentifier, "mxr://screen?pid=p1&sid=s1", web + "/project/p1/screen/s1?did=" },
        { Route::projects(std::nullopt), "mxr://projects", web + "/projects" },
        { Route::projects(QString("w1")), "mxr://projects?wid=w1", web + "/workspace/w1/projects" },
        { Route::project(""), "mxr://project", web + "/project/" },
        { Route::styleguide("s"), "mxr://styleguide?stid=s", web + "/styleguide/s/about" },
        { Route::colors(BarrelIdentifier::project("P")), "mxr://colors?pid=P",
            web + "/project/P/styleguide/colors" },
        { Route::textStyles(BarrelIdentifier::styleguide("S")), "mxr://textStyles?stid=S",
            web + "/styleguide/S/textstyles" },
        { noProject, "mxr://screen?sid=SC", web + "/project//screen/SC" },
        { Route::spacingSection(BarrelIdentifier::styleguide("S"), QString("x")),
            "mxr://spacing?stid=S&ssid=x", web + "/styleguide/S/spacing?ssid=x" },
        // Identifiers stay whole: encoded in the query and as single path segments.
        { Route::screen("a/b", "c?d#e"), "mxr://screen?pid=a%2Fb&sid=c%3Fd%23e",
            web + "/project/a%2Fb/screen/c%3Fd%23e" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appURI.toStdString());
        EXPECT_EQ(c.route->url(), c.appURI);
        EXPECT_EQ(webText(*c.route), c.webLink);
    }
    // openInBrowser adds open-in-browser=true after any other query items, as the dot link on the
    // next line shows.
    EXPECT_EQ(webText(*Route::notifications(), true), web + "/notifications?open-in-browser=true");
    EXPECT_TRUE(webText(*Route::dot("p", "s", "d"), true).endsWith("did=d&open-in-browser=true"));
}

// Every route written as an app URI or a web link reads back as the same page with the same
// identifiers, section highlights included.
TEST_F(RouteTest, RoutesSurviveTheRoundTrip)
{
    const std::shared_ptr<Route> routes[] = {
        Route::projects(QString("w"), QStringList { "a", "b" }),
        Route::styleguides(QString("w"), QStringList { "x" }),
        Route::project("p/1", QStringList { "s" }, QStringList { "t" }),
        Route::styleguide("s"),
        Route::colors(BarrelIdentifier::styleguide("s"), QStringList { "c1", "c2" }),
        Route::textStyles(BarrelIdentifier::project("p"), QStringList { "t" }),
        Route::spacingSection(BarrelIdentifier::project("p"), QString("sec")),
        Route::spacingTokens(BarrelIdentifier::styleguide("s"), QStringList { "t1" }),
        Route::componentSection(BarrelIdentifier::styleguide("s"), QString("sec")),
        Route::components(BarrelIdentifier::project("p"), QStringList { "k" }),
        Route::screenVersion("p", "s?x", QString("v")),
        Route::annotation("p", "s", "a"),
        Route::dot("p", "s", "d", QStringList { "c1", "c2" }),
        Route::flowNode("p", "f", "n"),
        Route::flowGroup("p", "f", "g"),
        Route::flowDot("p", "f", "d"),
    };
    for (const auto& original : routes) {
        SCOPED_TRACE(original->url().toStdString());
        // Both forms are read back with the intrusive flag set; the web form is passed as a QUrl,
        // not a string.
        for (const auto& read : { Route::fromURL(original->url(), true),
                 Route::fromWebURL(original->webURL(false), true) }) {
            ASSERT_TRUE(read);
            EXPECT_EQ(read->destination(), original->destination());
            EXPECT_EQ(read->barrelIdentifier, original->barrelIdentifier);
            EXPECT_EQ(read->screenIdentifier, original->screenIdentifier);
            EXPECT_EQ(read->versionIdentifier, original->versionIdentifier);
            EXPECT_EQ(read->flowIdentifier, original->flowIdentifier);
            EXPECT_EQ(read->nodeIdentifier, original->nodeIdentifier);
            EXPECT_EQ(read->flowGroupIdentifier, original->flowGroupIdentifier);
            EXPECT_EQ(read->dotIdentifier, original->dotIdentifier);
            EXPECT_EQ(read->annotationIdentifier, original->annotationIdentifier);
            EXPECT_EQ(read->highlightedSpacingSectionIdentifier,
                original->highlightedSpacingSectionIdentifier);
            EXPECT_EQ(read->highlightedComponentSectionIdentifier,
                original->highlightedComponentSectionIdentifier);
            // Highlight lists are compared only when the original route sets them.
            if (original->highlightedColorIdentifiers) {
                EXPECT_EQ(read->highlightedColorIdentifiers, original->highlightedColorIdentifiers);
            }
            if (original->highlightedCommentIdentifiers) {
                EXPECT_EQ(
                    read->highlightedCommentIdentifiers, original->highlightedCommentIdentifiers);
            }
            if (original->highlightedProjectIdentifiers) {
                EXPECT_EQ(
                    read->highlightedProjectIdentifiers, original->highlightedProjectIdentifiers);
            }
        }
    }
}

TEST_F(RouteTest, WebHostFollowsTheConfiguration)
{
    QUrl configured(QStringLiteral("https://first.example.test"));
    // The provider captures configured by reference, so each webURL call reads the current value.
    Route::setWebAppURLProvider([&] { return configured; });
    const auto route = Route::projects(std::nullopt);
    EXPECT_EQ(route->webURL(false).host(), "first.example.test");
    configured = QUrl(QStringLiteral("https://second.example.test"));
    EXPECT_EQ(route->webURL(false).host(), "second.example.test");
    // A link is accepted when its host matches the address configured at the time of reading.
    EXPECT_TRUE(Route::fromWebURL(route->webURL(false), true));
    configured = QUrl(QStringLiteral("file:///no-host"));
    // A configured address with no host falls back to defaultWebHost.
    EXPECT_EQ(route->webURL(false).host(), Route::defaultWebHost());
}

TEST_F(RouteTest, InitialisersAreIntrusiveAndSetOnlyTheirFields)
{
    // A route from an initialiser is intrusive and sets only its own fields; isPrevious, userInfo,
    // tags and the screen highlights stay unset.
    const auto node = Route::flowNode("p", "f", "n");
    EXPECT_EQ(node->destination(), D::flow);
    EXPECT_TRUE(node->isIntrusive());
    EXPECT_FALSE(node->isPrevious);
    EXPECT_FALSE(node->userInfo);
    EXPECT_FALSE(node->tags);
    EXPECT_FALSE(node->highlightedScreenIdentifiers);
    EXPECT_EQ(node->url(), "mxr://flow?pid=p&flid=f&noid=n");
    // A null version writes exactly the same app URI and web link as a plain screen route.
    const auto a = Route::screenVersion("p", "s", std::nullopt);
    const auto b = Route::screen("p", "s");
    EXPECT_EQ(a->url(), b->url());
    EXPECT_EQ(webText(*a), webText(*b));
}

namespace {

// A QObject that is also a Routing, with a fixed answer to canRoute and a fixed current route.
// route does nothing, which is enough for the container helpers.
class RoutingChild : public QObject, public Routing
{
public:
    RoutingChild(std::shared_ptr<Route> current, bool accepts)
        : m_current(std::move(current))
        , m_accepts(accepts)
    { }
    bool canRoute(const Route&) const override { return m_accepts; }
    void route(const std::shared_ptr<Route>&) override { }
    std::shared_ptr<Route> currentRoute() const override { return m_current; }

private:
    std::shared_ptr<Route> m_current;
    bool m_accepts;
};

} // namespace

TEST_F(RouteTest, ContainersFindTheChildRouteAndTheNextRoutingChild)
{
    const auto lower = Route::notifications();
    RoutingChild bottom(lower, true);
    RoutingChild middle(nullptr, false);
    QObject plain;
    const QList<QObject*> children { &bottom, &middle, &plain };
    // The only child with a current route is bottom, and its route comes back; middle has none,
    // and plain is not a Routing at all.
    EXPECT_EQ(Routing::currentChildRoute(children), lower);
    // After bottom, middle refuses and plain is not a Routing, so no next child is found.
    EXPECT_EQ(Routing::routingChild(children, &bottom, *lower), nullptr);
    EXPECT_EQ(Routing::routingChild(children, &plain, *lower), nullptr);
    RoutingChild top(nullptr, true);
    const QList<QObject*> accepting { &bottom, &top };
    // Starting from bottom, the next child that accepts is top.
    EXPECT_EQ(Routing::routingChild(accepting, &bottom, *lower), &top);
    // middle is not in this list, so there is no child after it to find.
    EXPECT_EQ(Routing::routingChild(accepting, &middle, *lower), nullptr);
}
