/*
 * Checks WebAppPage's URLs and preferred content sizes, and WebAppInstructions::read, which turns
 * the query items of an address loaded in the page into a loading state, a content size, a
 * redirect and a close request.
 */
#include <Moxary/App/WebAppPage.h>

#include <gtest/gtest.h>

using namespace Moxary;

TEST(WebAppPageTest, PagesAndTheirSizes)
{
    const QUrl base("https://web.example.test");
    // The page path and query are added to the base, and the query carries source=macApp plus the
    // page's own flag.
    EXPECT_EQ(WebAppPage::notificationSettings().url(base).toString(),
        "https://web.example.test/profile/account?source=macApp&notifications=true");
    EXPECT_EQ(WebAppPage::notificationSettings().preferredContentSize(), QSize(400, 702));
    const auto project = WebAppPage::slackPreferences(true, "p/1", "c&2");
    // Values are percent-encoded in both the path and the query: the slash in p/1 becomes %2F and
    // the ampersand in c&2 becomes %26. The base's own /base/ path is kept.
    EXPECT_EQ(project.url(QUrl("https://web.example.test/base/")).toString(QUrl::FullyEncoded),
        "https://web.example.test/base/project/p%2F1?source=macApp&openSlackPreferences=c%262");
    // A true first argument gives the taller 860 height; false gives 540.
    EXPECT_EQ(project.preferredContentSize(), QSize(400, 860));
    EXPECT_EQ(
        WebAppPage::slackPreferences(false, "s", "c").preferredContentSize(), QSize(400, 540));
}

TEST(WebAppPageTest, InstructionsFromThePage)
{
    const QString host = "web.example.test";
    struct Case
    {
        const char* address;
        bool handled;
        std::optional<bool> loading = std::nullopt;
        std::optional<QSizeF> size = std::nullopt;
        std::optional<QUrl> redirect = std::nullopt;
        bool close = false;
    };
    // Width 500 and height 300 give a content size of 500 by 340 and count as handled. A loading
    // flag alone, or a width that is not a number, is read but not handled. close=true without a
    // redirect leaves close false. Only an https redirect on the given host is taken, and then
    // close is set as well.
    const Case cases[] = {
        { "https://web.example.test/x?width=500&height=300", true, std::nullopt, QSizeF(500, 340) },
        { "https://web.example.test/x?loading=false", false, false },
        { "https://web.example.test/x?loading=true&width=a&height=3", false, true },
        { "https://web.example.test/x?close=true", false },
        { "https://web.example.test/x?redirect=https%3A%2F%2Fslack.example%2Fa&close=true", true,
            std::nullopt, std::nullopt, QUrl("https://slack.example/a"), true },
        // Only web addresses are opened, and only when the page is the service's own.
        { "https://web.example.test/x?redirect=file%3A%2F%2F%2Fetc%2Fpasswd&close=true", false },
        { "https://web.example.test/x?redirect=mxr%3A%2F%2Fexport-xd%3Fpath%3D%2Ftmp", false },
        { "https://evil.example/x?redirect=https%3A%2F%2Fevil.example%2Fb&close=true", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // host is the service's host. A redirect is refused when the address is on any other host
        // or when its target is not a web address.
        const auto read = WebAppInstructions::read(QUrl(QString::fromUtf8(c.address)), host);
        EXPECT_EQ(read.handled, c.handled);
        EXPECT_EQ(read.loading, c.loading);
        EXPECT_EQ(read.contentSize, c.size);
        EXPECT_EQ(read.redirect, c.redirect);
        EXPECT_EQ(read.close, c.close);
    }
}
