/*
 * Tests how ScreenLoadingSpans time a visit to a screen: one navigation transaction, plus one
 * child span for each data request step. play drives a ScreenLoadingSpans over the given
 * transactions from a short script, and RecordingPerformance keeps a "start"/"finish" line for
 * each span and each transaction. The scripts show that once "settle" has been called, the
 * navigation finishes as soon as no timed request is running; retrieveImage does not hold it open.
 * Requests started after that finish are not timed, a new "begin" cancels the open navigation, and
 * destroying the spans cancels whatever is still open.
 */
#include <Moxary/Controllers/Monitoring/ScreenLoadingSpans.h>
#include <Moxary/tests/Support/RecordingTracing.h>

#include <gtest/gtest.h>

#include <memory>

using namespace Moxary;
using Step = PerformanceTransactions::ScreenStep;

namespace {

// What a screen view does, one word each: "begin <screen>", "on <step>", "off <step>", "settle"
// (its loads are started) and "drop" (the view goes).
void play(const QStringList& moves, PerformanceTransactions& transactions)
{
    // Maps the script's short step words to the ScreenStep values that taskDidChange expects.
    static const QHash<QString, Step> steps { { QStringLiteral("snapshot"), Step::detailSnapshot },
        { QStringLiteral("assetsURL"), Step::assetsURL }, { QStringLiteral("assets"), Step::assets },
        { QStringLiteral("annotations"), Step::annotations }, { QStringLiteral("dots"), Step::dots },
        { QStringLiteral("flows"), Step::flowIdentifiers }, { QStringLiteral("image"), Step::retrieveImage },
        { QStringLiteral("virtual"), Step::virtualComponents } };
    // The spans live only for one call; leaving play destroys them, which has the same effect as
    // "drop".
    auto spans = std::make_unique<ScreenLoadingSpans>(transactions);
    for (const QString& move : moves) {
        const QStringList words = move.split(QLatin1Char(' '));
        // The screen name passed is the identifier plus " name", so "begin s1" gives "s1 name"; a
        // later test checks this.
        if (words[0] == QLatin1String("begin"))
            spans->beginNavigation(words[1], words[1] + QStringLiteral(" name"));
        else if (words[0] == QLatin1String("on") || words[0] == QLatin1String("off"))
            spans->taskDidChange(steps.value(words[1]), words[0] == QLatin1String("on"));
        else if (words[0] == QLatin1String("settle"))
            spans->finishIfSettled();
        else if (words[0] == QLatin1String("drop"))
            spans.reset();
        else
            FAIL() << move.toStdString();
    }
}

TEST(ScreenLoadingSpansTest, TimesTheNavigationUntilTheLastDataRequestIsDone)
{
    struct Case
    {
        const char* name;
        QStringList moves;
        QStringList log;
    };
    // Each case is a script of moves and the exact log it must produce.
    const std::vector<Case> cases {
        { "requests that follow each other",
            { "begin s1", "on snapshot", "on virtual", "settle", "on assetsURL", "off snapshot", "on assets",
                "off assetsURL", "off virtual", "off assets", "drop" },
            { "start user.navigation.screen", "start screen.detailSnapshot", "start screen.virtualComponents",
                "start screen.assetsURL", "finish screen.detailSnapshot", "start screen.assets",
                "finish screen.assetsURL", "finish screen.virtualComponents", "finish screen.assets",
                "finish user.navigation.screen" } },
        { "the image alone does not hold the navigation",
            { "begin s1", "on image", "settle", "off image", "drop" },
            { "start user.navigation.screen", "start screen.retrieveImage", "finish user.navigation.screen",
                "finish screen.retrieveImage" } },
        { "a request that ends while another runs leaves the navigation open",
            { "begin s1", "on dots", "settle", "on annotations", "off annotations", "off dots", "on image", "drop" },
            { "start user.navigation.screen", "start screen.dots", "start screen.annotations",
                "finish screen.annotations", "finish screen.dots", "finish user.navigation.screen" } },
        { "a change that leaves the request as it was times nothing",
            { "begin s1", "off flows", "settle", "begin s1", "on flows", "on flows", "settle", "off flows",
                "off flows" },
            { "start user.navigation.screen", "finish user.navigation.screen", "start user.navigation.screen",
                "start screen.flowIdentifiers", "finish screen.flowIdentifiers",
                "finish user.navigation.screen" } },
        { "a view that goes cancels what it still times",
            { "begin s1", "on snapshot", "on image", "settle", "drop" },
            { "start user.navigation.screen", "start screen.detailSnapshot", "start screen.retrieveImage",
                "finish screen.detailSnapshot cancelled", "finish screen.retrieveImage cancelled",
                "finish user.navigation.screen cancelled" } },
        { "another screen cancels the first one's navigation",
            { "begin s1", "on snapshot", "settle", "off snapshot", "begin s2", "on snapshot", "begin s3" },
            { "start user.navigation.screen", "start screen.detailSnapshot", "finish screen.detailSnapshot",
                "finish user.navigation.screen", "start user.navigation.screen",
                "start screen.detailSnapshot", "finish screen.detailSnapshot cancelled",
                "finish user.navigation.screen cancelled", "start user.navigation.screen",
                "start screen.detailSnapshot", "finish screen.detailSnapshot cancelled",
                "finish user.navigation.screen cancelled" } },
    };
    // SCOPED_TRACE adds the case name to any failure, and each case gets a new recorder.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The JSON list enables the transaction kinds to record; only "screenNavigation" is
        // enabled here.
        Testing::RecordingPerformance performance(R"(["screenNavigation"])");
        play(each.moves, performance.transactions);
        EXPECT_EQ(performance.tracing->log, each.log);
    }
}

TEST(ScreenLoadingSpansTest, AScreenIsTimedAgainOnItsNextVisitAfterItWentUnfinished)
{
    Testing::RecordingPerformance performance(R"(["screenNavigation"])");
    // The first visit is dropped with a request still running, so it ends cancelled.
    play({ "begin s1", "on snapshot", "settle", "drop" }, performance.transactions);
    // Visiting s1 again starts a new transaction, which finishes at "settle" because nothing is
    // running.
    play({ "begin s1", "settle" }, performance.transactions);
    ASSERT_EQ(performance.tracing->transactions.size(), 2u);
    const auto& again = performance.tracing->transactions[1];
    EXPECT_EQ(again->tags.value(QStringLiteral("screenIdentifier")), QStringLiteral("s1"));
    EXPECT_EQ(again->data.value(QStringLiteral("screenName")), QVariant(QStringLiteral("s1 name")));
    EXPECT_TRUE(again->finished);
    // A navigation that finishes normally has no status set; the cancelled ones above are logged
    // with "cancelled".
    EXPECT_EQ(again->status, std::nullopt);
}

TEST(ScreenLoadingSpansTest, ThePendingDeepLinkEndsWithTheScreenItLedTo)
{
    Testing::RecordingPerformance performance(R"(["deepLinking","screenNavigation"])");
    // A pending deep link to screen s1 in project p1 takes the place of a new navigation
    // transaction when s1 is visited.
    performance.transactions.startDeepLinkTransaction({ QStringLiteral("screen"),
        { { QStringLiteral("barrelIdentifier"), QStringLiteral("p1") },
            { QStringLiteral("screenIdentifier"), QStringLiteral("s1") } } });
    play({ "begin s1", "on snapshot", "settle", "off snapshot", "on assets" }, performance.transactions);
    // The screen's requests hang under the deep link, which ends once, with the data requests.
    EXPECT_EQ(performance.tracing->log,
        (QStringList { "start deeplink.screen", "start screen.detailSnapshot", "finish screen.detailSnapshot",
            "finish deeplink.screen", "start screen.assets", "finish screen.assets cancelled" }));
    // The finished deep link is cleared, so a later visit starts a navigation of its own.
    EXPECT_FALSE(performance.transactions.deeplinkTransaction);
}

TEST(ScreenLoadingSpansTest, NothingIsTimedWhenScreenNavigationIsNotListed)
{
    // Only "projectNavigation" is enabled, so the same script records no lines at all.
    Testing::RecordingPerformance performance(R"(["projectNavigation"])");
    play({ "begin s1", "on snapshot", "on image", "settle", "off snapshot", "drop" }, performance.transactions);
    EXPECT_TRUE(performance.tracing->log.isEmpty());
}

} // namespace
