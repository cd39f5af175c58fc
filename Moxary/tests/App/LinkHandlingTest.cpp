#include <Moxary/App/LinkHandling.h>
#include <Moxary/Controllers/Network/ShortLinks.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Links opened through the views land in one of two places: the application's own handler (app URIs)
// or the desktop (everything else). The test records both.
class LinkHandlingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Route::setWebAppURLProvider([] { return QUrl(QStringLiteral("https://web.example.test")); });
        LinkHandling::install([this](const QString& uri) { inApp.append(uri); });
        LinkPolicy::setExternalOpener([this](const QUrl& url) { outside.append(url); });
    }
    void TearDown() override
    {
        LinkPolicy::setRewriter({});
        LinkPolicy::setAppLinkHandler({});
        LinkPolicy::setExternalOpener({});
        Route::setWebAppURLProvider({});
    }

    QStringList inApp;
    QList<QUrl> outside;
};

} // namespace

TEST_F(LinkHandlingTest, PlacesTheApplicationShowsOpenInsideItAndTheRestOutside)
{
    const auto project = Route::fromWebURL(QStringLiteral("https://web.example.test/project/p1"), true);
    ASSERT_TRUE(project);

    ASSERT_TRUE(LinkPolicy::open(QUrl(QStringLiteral("https://web.example.test/project/p1"))));
    ASSERT_EQ(inApp.size(), 1);
    const auto opened = Route::fromURL(inApp.front(), true);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->url(), project->url());
    EXPECT_TRUE(outside.isEmpty());

    // Asking for the browser, or naming a place outside the application, opens the link as it is.
    const QUrl inBrowser(QStringLiteral("https://web.example.test/project/p1?open-in-browser=true"));
    const QUrl elsewhere(QStringLiteral("https://elsewhere.test/projects"));
    EXPECT_TRUE(LinkPolicy::open(inBrowser));
    EXPECT_TRUE(LinkPolicy::open(elsewhere));
    EXPECT_EQ(outside, (QList<QUrl> { inBrowser, elsewhere }));
    EXPECT_EQ(inApp.size(), 1);

    // A scheme the application does not open stays refused after the rewriting.
    EXPECT_FALSE(LinkPolicy::open(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_EQ(outside.size(), 2);
}

TEST_F(LinkHandlingTest, AResolvedShortLinkOpensWhatItStandsFor)
{
    const QUrl original(QStringLiteral("https://web.example.test/project/p2"));
    const QUrl shortLink(QStringLiteral("https://short.example.test/x1"));
    ShortLinks::finishShortening(shortLink, original, [](std::optional<QUrl>, std::optional<Error>) { });
    ASSERT_EQ(ShortLinks::originalURLs().value(shortLink), original);

    EXPECT_TRUE(LinkPolicy::open(shortLink));
    ASSERT_EQ(inApp.size(), 1);
    const auto opened = Route::fromURL(inApp.front(), true);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->barrelIdentifier, BarrelIdentifier::project(QStringLiteral("p2")));
}
