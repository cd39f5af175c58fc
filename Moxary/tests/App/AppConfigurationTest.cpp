/*
 * Checks the static addresses and defaults of AppConfiguration. Pages append their paths to their
 * hosts, and the web app address is fixed by its first read. Help, short-link and
 * push-authentication addresses carry the expected paths and scheme, and attachments sit under the
 * temporary directory. The POSIX locale uses a dot, and the two default onboarding videos cover
 * one barrel kind each and every profession.
 */
#include <Moxary/App/AppConfiguration.h>
#include <Quendle/OnboardingVideo.h>

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>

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
    // Clearing the provider keeps it out of later tests in the same process.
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

TEST(AppConfiguration, OnboardingDefaultsCoverBothBarrelKindsAndEveryProfession)
{
    using Quendle::OnboardingVideo;
    const auto& videos = AppConfiguration::defaultOnboardingVideos();
    ASSERT_EQ(videos.size(), 2u);
    const OnboardingVideo::BarrelKind kinds[]
        = { OnboardingVideo::BarrelKind::project, OnboardingVideo::BarrelKind::styleguide };
    // Video i must name exactly kinds[i] as its barrel kind and list every profession that
    // EnumText knows.
    for (std::size_t index = 0; index < videos.size(); ++index) {
        const OnboardingVideo& video = *videos[index];
        ASSERT_TRUE(video.videoIdentifier && video.barrelKinds && video.targetProfessions);
        EXPECT_EQ(video.videoIdentifier->size(), 11u);
        EXPECT_EQ(*video.barrelKinds, std::vector { kinds[index] });
        for (const auto& profession : Quendle::EnumText<Quendle::User::Profession>::cases)
            EXPECT_NE(std::ranges::find(*video.targetProfessions, profession.first),
                video.targetProfessions->end());
    }
    EXPECT_NE(videos[0]->videoIdentifier, videos[1]->videoIdentifier);
    EXPECT_EQ(Quendle::formatApplicationDate(
                  AppConfiguration::defaultOnboardingMinimumRegistrationDate()),
        "2021-08-01T00:00:00.000Z");
}
