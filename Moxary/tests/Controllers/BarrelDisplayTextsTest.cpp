/*
 * Checks the display-text helpers for barrels: densityName turns a scale into a platform-specific
 * density label, densityScale parses such labels back, nameWithPlatform appends the platform, and
 * jiraIssuesURL builds a browse link for attached Jira issues.
 */
#include <Moxary/Controllers/Barrels/Barrel+DisplayTexts.h>
#include <Moxary/tests/Support/TestApplication.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Project.h>

#include <QSettings>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <cmath>

using namespace Moxary;

namespace {

TEST(BarrelDisplayTextsTest, DensityNamesFollowThePlatform)
{
    Quendle::Project ios;
    ios.kind = Quendle::Barrel::Kind::iOS;
    Quendle::Project android;
    android.kind = Quendle::Barrel::Kind::android;
    Quendle::Project web;
    web.kind = Quendle::Barrel::Kind::web;
    struct Case
    {
        std::optional<double> scale;
        const Quendle::Barrel& barrel;
        std::optional<QString> expected;
    };
    // iOS and web print the scale with an "x" suffix while Android uses dpi bucket names; 2.5 has
    // no Android bucket, so it yields nullopt, and -0.0 prints as "0x".
    const Case cases[] = {
        { 2, ios, QStringLiteral("2x") },
        { 2, android, QStringLiteral("xhdpi") },
        { 2.5, android, std::nullopt },
        { 1.5, web, QStringLiteral("1.5x") },
        { -0.0, web, QStringLiteral("0x") },
        { std::nullopt, ios, std::nullopt },
    };
    for (const auto& entry : cases)
        EXPECT_EQ(densityName(entry.scale, entry.barrel), entry.expected) << entry.scale.value_or(NAN);

    EXPECT_EQ(densityScale(QStringLiteral("xxhdpi")), 3);
    EXPECT_EQ(densityScale(QStringLiteral("1.5x")), 1.5);
    // Parsing is case-sensitive: the upper-case bucket name is not recognised.
    EXPECT_FALSE(densityScale(QStringLiteral("XHDPI")));
    EXPECT_EQ(nameWithPlatform(ios).right(5), ", iOS");
}

TEST(BarrelDisplayTextsTest, JiraLinksListEveryIssueOnce)
{
    // Clears settings so a leftover origin token cannot add a query to the single-issue link.
    Testing::clearSettings();
    const auto attachment = [](const char* key) {
        auto result = std::make_shared<Quendle::JiraAttachment>();
        result->url = "https://team.atlassian.test";
        result->issueKey = key;
        return result;
    };
    // No attachments gives no URL at all.
    EXPECT_FALSE(jiraIssuesURL({}));
    const auto single = jiraIssuesURL({ attachment("AB-1") });
    ASSERT_TRUE(single);
    EXPECT_EQ(single->toString(), "https://team.atlassian.test/browse/AB-1");

    QSettings().setValue(QStringLiteral("JiraPartnerOriginToken"), QStringLiteral("token"));
    // The duplicate AB-1 shows that each key is listed once, in first-seen order, while the path
    // browses the first issue.
    const auto several = jiraIssuesURL({ attachment("AB-1"), attachment("AB-2"), attachment("AB-1") });
    ASSERT_TRUE(several);
    EXPECT_EQ(several->path(), "/browse/AB-1");
    const QUrlQuery query(*several);
    EXPECT_EQ(query.queryItemValue("jql", QUrl::FullyDecoded), "issuekey in (AB-1,AB-2)");
    EXPECT_EQ(query.queryItemValue("atlOrigin"), "token");
    // Cleared again so the token does not leak into later tests.
    Testing::clearSettings();
}

} // namespace
