#include <Moxary/Dashboard/Common/PostponedRoute.h>
#include <Moxary/Foundation/Routing/Route.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Outcome = PostponedRoute::Decision::Outcome;

TEST(PostponedRoute, FollowedKeptOrDroppedOnceLoadingSettles)
{
    PostponedRoute postponed;
    EXPECT_EQ(postponed.settle(false, {}).outcome, Outcome::keep);

    const auto first = Route::styleguide(QStringLiteral("s1"));
    const auto second = Route::styleguide(QStringLiteral("s2"));
    postponed.postpone(first);
    postponed.postpone(second);
    EXPECT_EQ(postponed.route(), second);

    const auto never = [](const Route&) { return false; };
    // Still loading: it waits.
    EXPECT_EQ(postponed.settle(true, never).outcome, Outcome::keep);
    EXPECT_EQ(postponed.route(), second);
    // Nothing loads any more and the place is not there: dropped, with the alert for a route the
    // user asked for.
    const auto dropped = postponed.settle(false, never);
    EXPECT_EQ(dropped.outcome, Outcome::drop);
    EXPECT_EQ(dropped.route, second);
    EXPECT_TRUE(dropped.alerts);
    EXPECT_FALSE(postponed.route());

    postponed.postpone(first);
    const auto followed = postponed.settle(true, [](const Route&) { return true; });
    EXPECT_EQ(followed.outcome, Outcome::follow);
    EXPECT_EQ(followed.route, first);
    EXPECT_FALSE(postponed.route());
}
