/*
 * Tests HTTPRedirect::next, which takes a status code, the request method, the current URL and a
 * Location value. It decides whether the client takes another hop and, if so, with which method,
 * whether the body goes along and whether the credentials do. The second test checks
 * adaptedHeaders, which strips headers from the next request according to those two flags. One
 * table of cases runs against a single https base URL, and one header list runs through three flag
 * combinations.
 */
#include <Moxary/Controllers/Network/HTTPRedirect.h>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// The base for every table row. Relative locations resolve against it, and its https scheme is
// what makes every http location a downgrade.
const QUrl api(QStringLiteral("https://api.moxary.test/api/projects?page=2"));

} // namespace

// Each hop of a redirect the client follows itself: what method it uses, and whether the body
// and the caller's credentials go along.
TEST(HTTPRedirect, NextHopFollowsTheHTTPRulesAndKeepsBodiesAndCredentialsOnTheOrigin)
{
    // The rows show the rules the hop keeps: 301 and 302 turn POST into GET, 303 turns anything
    // but HEAD into GET, and 307 and 308 keep the method. The body goes along only when the method
    // is kept and the origin is the same. Credentials go only to the same origin, where scheme,
    // host (compared case-insensitively) and port must match; an explicit 443 matches and 8443
    // does not.
    const struct
    {
        int status;
        const char* method;
        const char* location;
        const char* expectedMethod; // nullptr when the redirect is refused
        bool keepsBody;
        bool keepsCredentials;
    } cases[] = {
        { 301, "GET", "/api/moved", "GET", false, true },
        { 301, "POST", "/api/moved", "GET", false, true },
        { 302, "POST", "https://other.test/x", "GET", false, false },
        { 302, "PUT", "/api/moved", "PUT", true, true },
        { 302, "PUT", "https://other.test/x", "PUT", false, false },
        { 303, "POST", "/api/moved", "GET", false, true },
        { 303, "PUT", "https://other.test/x", "GET", false, false },
        { 303, "HEAD", "/api/moved", "HEAD", false, true },
        { 307, "POST", "/api/moved", "POST", true, true },
        { 307, "POST", "https://other.test/x", "POST", false, false },
        { 308, "PUT", "https://api.moxary.test:443/api/moved", "PUT", true, true },
        { 308, "PUT", "https://api.moxary.test:8443/api/moved", "PUT", false, false },
        { 308, "DELETE", "//API.MOXARY.TEST/api/moved", "DELETE", true, true },
        { 307, "POST", "https://api.moxary.test/x", "POST", true, true },
        // Down from https to http, anywhere: refused.
        { 301, "GET", "http://api.moxary.test/api/moved", nullptr, false, false },
        { 307, "POST", "http://other.test/x", nullptr, false, false },
        { 302, "GET", "HTTP://api.moxary.test/x", nullptr, false, false },
        // Not an address the client goes to.
        { 302, "GET", "ftp://api.moxary.test/x", nullptr, false, false },
        { 302, "GET", "file:///etc/passwd", nullptr, false, false },
        // Not a redirect.
        { 300, "GET", "/api/moved", nullptr, false, false },
        { 304, "GET", "/api/moved", nullptr, false, false },
        { 301, "GET", "", nullptr, false, false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(
            ::testing::Message() << entry.status << ' ' << entry.method << ' ' << entry.location);
        const auto hop = HTTPRedirect::next(entry.status, entry.method, api, entry.location);
        if (!entry.expectedMethod) {
            EXPECT_FALSE(hop.has_value());
            continue;
        }
        ASSERT_TRUE(hop.has_value());
        EXPECT_EQ(hop->method, QByteArray(entry.expectedMethod));
        EXPECT_EQ(hop->keepsBody, entry.keepsBody);
        EXPECT_EQ(hop->keepsCredentials, entry.keepsCredentials);
        // The hop URL must be the Location resolved against the current URL, so the
        // scheme-relative upper-case host form keeps https and counts as the same origin.
        EXPECT_EQ(hop->url, api.resolved(QUrl::fromEncoded(entry.location)));
    }
    // From http, https is an upgrade and followed, as another origin.
    const auto upgrade = HTTPRedirect::next(
        307, "POST", QUrl(QStringLiteral("http://api.moxary.test/a")), "https://api.moxary.test/a");
    ASSERT_TRUE(upgrade.has_value());
    EXPECT_FALSE(upgrade->keepsCredentials);
    EXPECT_FALSE(upgrade->keepsBody);
}

TEST(HTTPRedirect, CredentialsAndBodyHeadersStayBehindInAnyCase)
{
    // Six credential headers come first, then two body headers, then Accept, in mixed letter case.
    // The slices below therefore name exactly which groups survive, and matching must ignore case.
    const HTTPRedirect::Headers headers { { "authorization", "Bearer a" }, { "COOKIE", "sid=1" },
        { "moxary-token", "t" }, { "Moxary-Socket-Id", "1.2" },
        { "Proxy-Authorization", "Basic b" }, { "X-Amz-Security-Token", "s" },
        { "content-type", "application/json" }, { "Content-Encoding", "gzip" },
        { "Accept", "application/json" } };

    // With neither flag set, only Accept is left.
    HTTPRedirect otherOrigin;
    otherOrigin.keepsBody = false;
    otherOrigin.keepsCredentials = false;
    EXPECT_EQ(otherOrigin.adaptedHeaders(headers),
        (HTTPRedirect::Headers { { "Accept", "application/json" } }));

    // keepsBody stays at its default here, and this expectation needs that default to be false.
    // The two content headers at indices 6 and 7 drop out, and the order of the rest is kept.
    HTTPRedirect sameOriginWithoutBody;
    sameOriginWithoutBody.keepsCredentials = true;
    EXPECT_EQ(sameOriginWithoutBody.adaptedHeaders(headers), headers.mid(0, 6) + headers.mid(8));

    HTTPRedirect sameOriginWithBody;
    sameOriginWithBody.keepsCredentials = true;
    sameOriginWithBody.keepsBody = true;
    EXPECT_EQ(sameOriginWithBody.adaptedHeaders(headers), headers);
}
