/*
 * Checks Router, which maps a method and a path pattern to a handler and an access level. match
 * returns an optional result carrying the captured parameters and the access level, and methods
 * lists every method that some route accepts for a path. The cases show that matching is exact in
 * method, letter case, trailing slash and segment count, and that a {name} placeholder takes
 * exactly one non-empty segment.
 */
#include "Router.h"

#include "HttpCall.h"

#include <gtest/gtest.h>

namespace Moxary::Standin {
namespace {

TEST(RouterTest, MatchesOnlyTheExactMethodAndPath)
{
    Router router;
    auto handler = [](HttpCall&) { return HttpReply::empty(); };
    router.add("POST", QStringLiteral("api/v2/users/login"), Router::Access::Public, handler);
    router.add(
        "PUT", QStringLiteral("api/users/terms/{id}/accept"), Router::Access::Session, handler);
    router.add(
        "POST", QStringLiteral("errors/api/{project}/store/"), Router::Access::Public, handler);

    // Each case is an exact method and path, with whether any of the three routes must match it.
    const struct
    {
        const char* method;
        const char* path;
        bool matches;
    } cases[] = {
        { "POST", "api/v2/users/login", true },
        { "GET", "api/v2/users/login", false },
        { "POST", "api/v2/users/login/", false },
        { "POST", "api/v2/Users/login", false },
        { "POST", "api/users/login", false },
        { "PUT", "api/users/terms/abc/accept", true },
        { "PUT", "api/users/terms//accept", false },
        { "PUT", "api/users/terms/abc/def/accept", false },
        { "POST", "errors/api/1/store/", true },
        { "POST", "errors/api/1/store", false },
    };
    for (const auto& entry : cases)
        EXPECT_EQ(
            router.match(entry.method, QString::fromLatin1(entry.path)).has_value(), entry.matches)
            << entry.method << " " << entry.path;

    // The matched route reports its access level, and the placeholder's captured segment is stored
    // under the placeholder's name.
    const auto match = router.match("PUT", QStringLiteral("api/users/terms/abc/accept"));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->parameters.value(QStringLiteral("id")), QStringLiteral("abc"));
    EXPECT_EQ(match->access, Router::Access::Session);
}

// The methods a path takes fill the "Allow" header of a 405; a path no route has gets none.
TEST(RouterTest, NamesTheMethodsAPathTakes)
{
    Router router;
    auto handler = [](HttpCall&) { return HttpReply::empty(); };
    router.add("GET", QStringLiteral("cdn/{key}"), Router::Access::Public, handler);
    router.add("PUT", QStringLiteral("storage/{key}"), Router::Access::Public, handler);
    router.add("GET", QStringLiteral("api/users"), Router::Access::Session, handler);
    // Two patterns with a placeholder are added after the literal "api/users" route.
    router.add("PUT", QStringLiteral("api/{kind}"), Router::Access::Session, handler);
    router.add("GET", QStringLiteral("api/{kind}"), Router::Access::Session, handler);

    // "api/users" fits both the literal GET route and the two {kind} routes, so the result is GET
    // and PUT, with GET listed only once.
    EXPECT_EQ(router.methods(QStringLiteral("api/users")), (QList<QByteArray> { "GET", "PUT" }));
    EXPECT_EQ(router.methods(QStringLiteral("storage/k.png")), QList<QByteArray> { "PUT" });
    // An empty final segment does not fill {key}, so no route takes this path.
    EXPECT_TRUE(router.methods(QStringLiteral("storage/")).isEmpty());
    // One segment too many matches neither "api/users" nor "api/{kind}".
    EXPECT_TRUE(router.methods(QStringLiteral("api/users/x")).isEmpty());
}

} // namespace
} // namespace Moxary::Standin
