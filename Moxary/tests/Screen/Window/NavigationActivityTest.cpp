/*
 * Checks that NavigationActivity::run brackets an operation with its begin and end callbacks. The
 * end comes at once when no request is made, or only when the request's completion fires, and the
 * caller's completion then receives the error.
 */
#include <Moxary/Screen/Window/NavigationActivity.h>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Builds activities whose begin and end callbacks count into this object, which must outlive the
// activity since the lambdas capture this.
struct Counter
{
    int begun = 0;
    int ended = 0;
    NavigationActivity activity()
    {
        return { [this] { ++begun; }, [this] { ++ended; } };
    }
};

} // namespace

TEST(NavigationActivityTest, EndsAtOnceWhenTheOperationMakesNoRequest)
{
    Counter counter;
    int completions = 0;
    // The operation returns an empty request, so nothing is pending and the caller's completion is
    // never called.
    const auto request = counter.activity().run(
        [](ActionCompletion) { return ActionRequest(); }, [&](const auto&) { ++completions; });
    EXPECT_FALSE(request);
    EXPECT_EQ(counter.begun, 1);
    EXPECT_EQ(counter.ended, 1);
    EXPECT_EQ(completions, 0);
}

TEST(NavigationActivityTest, EndsOnceWhenTheRequestCompletes)
{
    Counter counter;
    ActionCompletion pending;
    std::optional<Error> received;
    const auto request = counter.activity().run(
        [&](ActionCompletion completion) {
            // The completion is kept so the test can finish the request later; until then the
            // activity must not end.
            pending = std::move(completion);
            return ActionRequest(NetworkClient::Request());
        },
        [&](const std::optional<Error>& error) { received = error; });
    EXPECT_TRUE(request);
    EXPECT_EQ(counter.ended, 0);
    // Finishing with a cancellation ends the activity exactly once and forwards the error
    // unchanged.
    pending(Error::cancelled());
    EXPECT_EQ(counter.begun, 1);
    EXPECT_EQ(counter.ended, 1);
    ASSERT_TRUE(received);
    EXPECT_TRUE(received->isCancelled());
}
