/*
 * Checks how a URL is mapped to a SectionLinkKind and the text and icon names each kind carries.
 * It also checks which URLs may be opened and how long link names are shortened for menus.
 * Finally, openServiceURL hands an accepted URL to its opener and keeps a refused one from it.
 */
#include <Moxary/Controllers/Organizations/SectionLinkKind.h>

#include <gtest/gtest.h>

using namespace Moxary;
using K = SectionLinkKind;

TEST(SectionLinkKind, FirstKeywordInTableOrderDecides)
{
    // Matching ignores case and takes the first kind in table order whose keyword appears anywhere
    // in the URL. A keyword in the path can therefore decide over the host. URLs matching nothing,
    // and empty text, fall back to custom.
    const std::pair<const char*, K> cases[] = {
        { "https://www.figma.com/file/abc", K::figma },
        { "https://acme.atlassian.net/browse/APP-1", K::jira },
        { "https://acme.atlassian.net/wiki/confluence/page", K::confluence },
        // "custom" comes before every kind after it in the table.
        { "https://github.com/custom/repo", K::custom },
        { "https://GITHUB.COM/acme", K::gitHub },
        { "slack://channel?id=1", K::slack },
        { "msteams://l/channel", K::teams },
        { "https://example.org/nothing", K::custom },
        { "", K::custom },
        { "mxr://projects/1", K::moxary },
    };
    for (const auto& [url, kind] : cases)
        EXPECT_EQ(sectionLinkKind(QString::fromLatin1(url)), kind) << url;
    // rawValue gives the kind's own name as text, iconName gives asset names of the form
    // productIcons..., and moxary is the last kind listed.
    EXPECT_EQ(rawValue(K::vsCodeInsider), "vsCodeInsider");
    EXPECT_EQ(iconName(K::intellijIdea), "productIconsIntellijIidea");
    EXPECT_EQ(iconName(K::gitLab), "productIconsGitlab");
    EXPECT_EQ(allSectionLinkKinds().back(), K::moxary);
}

TEST(SectionLinkKind, OnlyWebAndChatURLsOpen)
{
    // http and https with a host open, as do the two chat schemes. file, javascript, smb and mxr
    // do not, nor an https URL without a host or text that is not a URL.
    const std::pair<const char*, bool> cases[] = {
        { "https://www.figma.com/file/abc", true },
        { "http://intranet.example/board", true },
        { "slack://channel?team=T1", true },
        { "msteams://l/channel/1", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "smb://server/share", false },
        { "mxr://projects/1", false },
        { "https://", false },
        { "not a url", false },
        { "", false },
    };
    for (const auto& [url, openable] : cases)
        EXPECT_EQ(isOpenableServiceURL(QUrl(QString::fromLatin1(url))), openable) << url;
    // Names of up to 20 characters are kept, and at 21 they are cut to 20 with an ellipsis added.
    EXPECT_EQ(menuLinkName(QStringLiteral("12345678901234567890")), QStringLiteral("12345678901234567890"));
    EXPECT_EQ(menuLinkName(QStringLiteral("123456789012345678901")), QStringLiteral("12345678901234567890\u2026"));
}

#include <Moxary/Dashboard/Common/ServiceURLOpening.h>

TEST(ServiceURLOpening, RefusedLinksNeverReachTheOpener)
{
    std::vector<QUrl> opened;
    const auto record = [&](const QUrl& url) { opened.push_back(url); };
    // The file URL is refused and never recorded, so only the https URL reaches the opener.
    EXPECT_FALSE(openServiceURL(QUrl(QStringLiteral("file:///home/user/.ssh/id_rsa")), record));
    EXPECT_TRUE(openServiceURL(QUrl(QStringLiteral("https://www.notion.so/page")), record));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].host(), QStringLiteral("www.notion.so"));
}
