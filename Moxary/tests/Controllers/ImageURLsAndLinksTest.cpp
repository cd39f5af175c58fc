/*
 * Checks URL building for the image service, the short-link cache and the workspace-body decoder.
 * imageURL appends the source URL to the service path, percent-encoded as one path segment, and
 * turns size, crop and scale into query items. Given none of these, it returns the source and logs
 * a warning. ShortLinks runs against the scripted server provided by StandinTest.
 */
#include <Moxary/Controllers/Images/ImageURLs.h>
#include <Moxary/Controllers/Network/JiraWorkspaceBody.h>
#include <Moxary/Controllers/Network/ShortLinks.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingLogSink.h>

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::waitUntil;
using Insets = ImageURLs::CropInsets;

TEST(ImageURLs, QueryItemsFollowSizeCropAndScale)
{
    const QUrl service(QStringLiteral("https://images.test/image"));
    const QUrl source(QStringLiteral("https://cdn.test/a b/shot.png?v=1"));
    // Values are multiplied by scale and truncated: 100.7 × 2 = 201.4 gives w=201, 50.2 × 2 =
    // 100.4 gives h=100, and a height of 0 is left out. Negative insets are dropped, so {10, -1,
    // -1, 5} at scale 2 gives only cropTop=20 and cropRight=10. With no insets, or a default
    // Insets, the query gets cropTop=0&cropLeft=0.
    const struct
    {
        const char* name;
        std::optional<QSizeF> size;
        std::optional<QSizeF> cropSize;
        std::optional<Insets> insets;
        double scale;
        QString query;
    } cases[] = {
        { "avatar", QSizeF(96, 0), {}, {}, 1, QStringLiteral("w=96&cropTop=0&cropLeft=0") },
        { "truncated", QSizeF(100.7, 50.2), {}, {}, 2,
            QStringLiteral("w=201&h=100&cropTop=0&cropLeft=0") },
        { "some insets", {}, QSizeF(10, 20), Insets { 10, -1, -1, 5 }, 2,
            QStringLiteral("cropWidth=20&cropHeight=40&cropTop=20&cropRight=10") },
        { "negative insets", {}, {}, Insets {}, 1, QStringLiteral("cropTop=0&cropLeft=0") },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QUrl url = ImageURLs::imageURL(
            source, service, entry.size, entry.cropSize, entry.insets, entry.scale);
        EXPECT_EQ(url.query().toStdString(), entry.query.toStdString());
        // The source is encoded again as a single segment: '/' and '?' become %2F and %3F, and the
        // %20 that stands for the space becomes %2520.
        EXPECT_EQ(url.path(QUrl::FullyEncoded),
            QStringLiteral("/image/https:%2F%2Fcdn.test%2Fa%2520b%2Fshot.png%3Fv=1"));
    }
}

TEST(ImageURLs, WithoutSizeTheSourceComesBackWithAWarning)
{
    auto sink = Moxary::Testing::RecordingLogSink::install();
    const QUrl source(QStringLiteral("https://cdn.test/shot.png"));
    EXPECT_EQ(
        ImageURLs::imageURL(source, QUrl(QStringLiteral("https://images.test/")), {}, {}, {}, 2),
        source);
    EXPECT_EQ(sink->texts(),
        QStringList { QStringLiteral("Image url for https://cdn.test/shot.png failed") });
    // The recording sink is removed once its one warning has been checked.
    Logger::setSinks({});
    // optimizedSVGURL places the encoded source after an svgo segment under the service URL.
    EXPECT_EQ(ImageURLs::optimizedSVGURL(QUrl(QStringLiteral("https://cdn.test/i.svg")),
                  QUrl(QStringLiteral("https://images.test/")))
                  .toString(),
        QStringLiteral("https://images.test/svgo/https:%2F%2Fcdn.test%2Fi.svg"));
}

// makeClient and the scripted server come from StandinTest.
class ShortLinksTest : public Moxary::Testing::StandinTest
{
};

TEST_F(ShortLinksTest, AsksOnceAndMapsBothWays)
{
    auto client = makeClient();
    const QUrl original(QStringLiteral("https://app.test/project/5/screen/6"));
    const QUrl shortLink(QStringLiteral("https://s.test/x1"));

    server.scriptReply("POST", QStringLiteral("/api/urls"),
        Standin::ScriptedReply::error(500, QStringLiteral("Oops"), QStringLiteral("Later")));
    std::optional<Error> failure;
    bool done = false;
    ShortLinks::shortened(
        original, *client, nullptr, [&](std::optional<QUrl>, std::optional<Error> error) {
            failure = error;
            done = true;
        });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_TRUE(failure.has_value());
    // A failed request leaves nothing in the cache, so the next call sends a new request.
    EXPECT_FALSE(ShortLinks::shortenedURLs().contains(original));

    server.scriptReply("POST", QStringLiteral("/api/urls"),
        { 200, R"({"url":"https://s.test/x1","extra":1})", {}, 0 });
    for (int round = 0; round < 2; ++round) {
        std::optional<QUrl> result;
        ShortLinks::shortened(original, *client, nullptr,
            [&](std::optional<QUrl> url, std::optional<Error>) { result = url; });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        EXPECT_EQ(*result, shortLink);
    }
    const auto posts = server.requests("POST", QStringLiteral("/api/urls"));
    // There are two POSTs in all, the failure and the first success, because the second round is
    // answered from the cache without a request.
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts.back().body, R"({"url":"https://app.test/project/5/screen/6"})");
    // The cache also maps the short link back to the original.
    EXPECT_EQ(ShortLinks::originalURLs().value(shortLink), original);
}

// decode gives a variant whose alternative 0 is the body. deploymentUrl must be a string, and
// workspaceName may be absent, null or a string. Other keys are ignored. Any other type, or
// malformed JSON, gives the other alternative.
TEST(JiraWorkspaceBody, DecodesItsTwoKeys)
{
    const struct
    {
        QByteArray json;
        bool decodes;
        std::optional<QString> name;
    } cases[] = {
        { R"({"deploymentUrl":"https://team.atlassian.test","workspaceName":"Team","x":1})", true,
            QStringLiteral("Team") },
        { R"({"deploymentUrl":"https://team.atlassian.test"})", true, std::nullopt },
        { R"({"deploymentUrl":"https://team.atlassian.test","workspaceName":null})", true,
            std::nullopt },
        { R"({"workspaceName":"Team"})", false, std::nullopt },
        { R"({"deploymentUrl":5})", false, std::nullopt },
        { R"({"deploymentUrl":"https://t.test","workspaceName":3})", false, std::nullopt },
        { R"([1,2)", false, std::nullopt },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.json.toStdString());
        const auto result = JiraWorkspaceBody::decode(entry.json);
        ASSERT_EQ(result.index() == 0, entry.decodes);
        if (entry.decodes) {
            EXPECT_EQ(std::get<0>(result).url, QUrl(QStringLiteral("https://team.atlassian.test")));
            EXPECT_EQ(std::get<0>(result).name, entry.name);
        }
    }
}
