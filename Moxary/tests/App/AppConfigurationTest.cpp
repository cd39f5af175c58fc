#include <Moxary/App/AppConfiguration.h>

#include <QLocale>

#include <gtest/gtest.h>

using namespace Moxary;

TEST(AppConfiguration, PagesAndLinksAppendTheirPathsToTheirHosts)
{
    // The first read fixes a page: a later server-delivered address does not move it.
    AppConfiguration::setWebAppURLProvider(
        [] { return QUrl(QStringLiteral("https://web.example.test/app")); });
    EXPECT_EQ(AppConfiguration::profileURL(),
        QUrl(QStringLiteral("https://web.example.test/app/profile")));
    AppConfiguration::setWebAppURLProvider(
        [] { return QUrl(QStringLiteral("https://other.example.test")); });
    EXPECT_EQ(AppConfiguration::profileURL(),
        QUrl(QStringLiteral("https://web.example.test/app/profile")));
    AppConfiguration::setWebAppURLProvider({});

    EXPECT_EQ(AppConfiguration::fixingConnectivityIssuesURL().path(),
        QStringLiteral("/access-and-security/fixing-connectivity-issues"));
    EXPECT_EQ(AppConfiguration::notActualSizeURL().scheme(), QStringLiteral("http"));
    EXPECT_EQ(AppConfiguration::shortLinkURL(QStringLiteral("article/markdown-support")).path(),
        QStringLiteral("/article/markdown-support"));
    EXPECT_EQ(AppConfiguration::attachmentDirectoryPath(),
        AppConfiguration::temporaryDirectoryPath() + QStringLiteral("/attachment"));
    EXPECT_EQ(AppConfiguration::pusherBatchAuthenticationURL().path(), QStringLiteral("/v2/auth"));
    EXPECT_EQ(AppConfiguration::posixLocale().decimalPoint(), QStringLiteral("."));
}
