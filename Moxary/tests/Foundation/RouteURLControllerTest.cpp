/*
 * Tests that RouteURLController swaps its long web link for a short one, using a shortener the
 * fixture installs process-wide through the static setShortener. FakeShortener's closure answers
 * links already in its cache before returning, with no task. It queues every other link as a
 * pending request that stays open until the test calls answer. answer settles the oldest request,
 * caches a successful short link and then runs the caller's completion. Both controllers in one
 * test share the fixture's single FakeShortener, so a second controller of the same route is
 * served from the cache.
 */
#include <Moxary/Foundation/CancelableTask.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Foundation/Routing/RouteURLController.h>

#include <QHash>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// A shortener with a cache, as the API client's is: pending requests are answered by the test.
class FakeShortener
{
public:
    // Records cancel() so a test can see that destroying a controller cancels the request it still
    // has in flight.
    struct Task : CancelableTask
    {
        void cancel() override { cancelled = true; }
        bool cancelled = false;
    };

    // The closure captures this, so it must not outlive the fixture; TearDown clears it for that
    // reason. A cache hit returns nullptr, meaning there is nothing to cancel, after done has
    // already run.
    RouteURLController::Shortener shortener()
    {
        return
            [this](const QUrl& link,
                std::function<void(std::optional<QUrl>)> done) -> std::shared_ptr<CancelableTask> {
                if (const auto cached = cache.constFind(link); cached != cache.cend()) {
                    done(*cached);
                    return nullptr;
                }
                // Only cache misses are counted; the first test expects 1 after two controllers
                // fetched the same link.
                ++requests;
                auto task = std::make_shared<Task>();
                pending.push_back({ link, std::move(done), task });
                return task;
            };
    }

    // Must only be called while a request is pending. The entry is copied and erased before done
    // runs, so a request made from inside done is queued behind the others rather than erased. A
    // failure (nullopt) is not cached, so the next fetch asks again.
    void answer(std::optional<QUrl> shortURL)
    {
        auto request = pending.front();
        pending.erase(pending.begin());
        if (shortURL)
            cache.insert(request.link, *shortURL);
        request.done(shortURL);
    }

    struct Pending
    {
        QUrl link;
        std::function<void(std::optional<QUrl>)> done;
        std::shared_ptr<Task> task;
    };
    // Keyed by the long link the controller passed in.
    QHash<QUrl, QUrl> cache;
    std::vector<Pending> pending;
    int requests = 0;
};

class RouteURLControllerTest : public ::testing::Test
{
protected:
    void SetUp() override { RouteURLController::setShortener(m_fake.shortener()); }
    // Resets the process-wide shortener so later tests never call into this fixture after it is
    // destroyed.
    void TearDown() override { RouteURLController::setShortener({}); }

    FakeShortener m_fake;
};

} // namespace

TEST_F(RouteURLControllerTest, TheWebLinkBecomesTheShortLinkOnceKnown)
{
    const auto route = Route::textStyles(BarrelIdentifier::styleguide("s"));
    RouteURLController first(route);
    EXPECT_EQ(first.appLink().url, "mxr://textStyles?stid=s");
    const QString longLink = *first.webLink().url;
    int completions = 0;
    first.fetchShortURL([&] { ++completions; });
    EXPECT_TRUE(first.isFetching());
    // While the request is pending, the web link stays the long one.
    EXPECT_EQ(first.webLink().url, longLink);
    m_fake.answer(QUrl("https://s.example.test/a"));
    EXPECT_EQ(first.webLink().url, "https://s.example.test/a");
    EXPECT_FALSE(first.isFetching());
    EXPECT_EQ(completions, 1);

    // A second controller of the same route is answered from the cache before the call returns.
    RouteURLController second(Route::textStyles(BarrelIdentifier::styleguide("s")));
    second.fetchShortURL([&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(second.webLink().url, "https://s.example.test/a");
    EXPECT_FALSE(second.isFetching());
    // Both controllers together cost one request to the shortener.
    EXPECT_EQ(m_fake.requests, 1);
    EXPECT_EQ(second.appLink().url, "mxr://textStyles?stid=s");
}

TEST_F(RouteURLControllerTest, FailuresKeepTheLongLinkAndReleaseCancels)
{
    RouteURLController controller(Route::project("p"));
    const auto longLink = controller.webLink().url;
    bool completed = false;
    controller.fetchShortURL([&] { completed = true; });
    m_fake.answer(std::nullopt);
    EXPECT_TRUE(completed);
    EXPECT_EQ(controller.webLink().url, longLink);

    completed = false;
    auto released = std::make_unique<RouteURLController>(Route::project("q"));
    released->fetchShortURL([&] { completed = true; });
    // The task is taken before the controller is destroyed; the fake's own shared_ptr keeps it
    // alive afterwards.
    const auto task = m_fake.pending.front().task;
    released.reset();
    EXPECT_TRUE(task->cancelled);
    // The cancelled request still reports back; the caller's completion runs.
    m_fake.answer(std::nullopt);
    EXPECT_TRUE(completed);
}
