/*
 * Tests SlackAuthorization, which builds the Slack OAuth authorization URL for a project or
 * styleguide and keeps the state the return must present. settings chooses between an API
 * configuration and built-in values. redirectURI builds the return address from the web app
 * address and the barrel. start composes the query and stores the state, and takeState accepts
 * that exact state once and then clears it, leaving isStarted false.
 */
#include <Moxary/Controllers/Organizations/SlackAuthorization.h>

#include <Quendle/APIConfiguration.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Default-constructs a B with only its identifier set.
template <class B> std::shared_ptr<B> barrel(const char* identifier)
{
    auto made = std::make_shared<B>();
    made->identifier = Quendle::Identifier(identifier);
    return made;
}

// Redirects are built under this address, and with an empty QUrl none is built.
const QUrl webApp(QStringLiteral("https://app.example.test/"));

} // namespace

TEST(SlackAuthorization, RedirectNamesTheBarrelByItsKind)
{
    // The redirect goes to redeem-slack-code and carries the barrel identifier as pid for a
    // project or stid for a styleguide. Without a web app address, redirectURI gives no value.
    const auto settings = SlackAuthorization::settings(nullptr, webApp);
    EXPECT_EQ(SlackAuthorization::redirectURI(settings, *barrel<Quendle::Project>("P1")),
        QStringLiteral("https://app.example.test/redeem-slack-code?pid=P1"));
    EXPECT_EQ(SlackAuthorization::redirectURI(settings, *barrel<Quendle::Styleguide>("S1")),
        QStringLiteral("https://app.example.test/redeem-slack-code?stid=S1"));
    EXPECT_EQ(SlackAuthorization::redirectURI(SlackAuthorization::settings(nullptr, QUrl()), *barrel<Quendle::Project>("P1")),
        std::nullopt);
}

TEST(SlackAuthorization, ConfigurationOrBuiltInValues)
{
    const auto builtIn = SlackAuthorization::settings(nullptr, webApp);
    // Without a configuration, the built-in values are used: a fixed scope list, a 21-character
    // client identifier and an https authorization URL.
    EXPECT_EQ(builtIn.scope, QStringLiteral("incoming-webhook,emoji:read,links:read,links:write"));
    EXPECT_EQ(builtIn.clientIdentifier.size(), 21);
    EXPECT_EQ(builtIn.authorizationURL.scheme(), QStringLiteral("https"));

    Quendle::APIConfiguration configuration;
    configuration.slack = std::make_shared<Quendle::APIConfiguration::Slack>();
    configuration.slack->authURL = "https://slack.example.test/oauth?team=T1";
    configuration.slack->scopes = "emoji:read";
    configuration.slack->clientIdentifier = Quendle::Identifier("42.42");
    // The configuration's Slack entry overrides the scope, the client identifier and the
    // authorization address.
    const auto configured = SlackAuthorization::settings(&configuration, webApp);
    EXPECT_EQ(configured.scope, QStringLiteral("emoji:read"));
    EXPECT_EQ(configured.clientIdentifier, QStringLiteral("42.42"));

    // The configured page's own query is replaced by the four items, in order.
    SlackAuthorization authorization;
    const auto url = authorization.start(configured, *barrel<Quendle::Project>("P&1"), QStringLiteral("STATE-1"));
    ASSERT_TRUE(url);
    EXPECT_EQ(url->host(), QStringLiteral("slack.example.test"));
    // FullyDecoded undoes percent-encoding, so each value reads back as it was given.
    const QList<std::pair<QString, QString>> items = QUrlQuery(*url).queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], std::make_pair(QStringLiteral("scope"), QStringLiteral("emoji:read")));
    EXPECT_EQ(items[1], std::make_pair(QStringLiteral("client_id"), QStringLiteral("42.42")));
    EXPECT_EQ(items[2].first, QStringLiteral("redirect_uri"));
    // The redirect travels whole, its own query included, and names the barrel it was made for.
    const QUrl redirect(items[2].second);
    // Reading pid from the redirect's own query gives "P&1" whole, so the '&' split neither the
    // outer query nor the inner one.
    EXPECT_EQ(QUrlQuery(redirect).queryItemValue(QStringLiteral("pid"), QUrl::FullyDecoded), QStringLiteral("P&1"));
    EXPECT_EQ(items[3], std::make_pair(QStringLiteral("state"), QStringLiteral("STATE-1")));
}

TEST(SlackAuthorization, StateMatchesOnceAndExactly)
{
    const auto settings = SlackAuthorization::settings(nullptr, webApp);
    SlackAuthorization authorization;
    // takeState fails before any start. Matching is case-sensitive, and an empty string does not
    // match.
    EXPECT_FALSE(authorization.takeState(QStringLiteral("ABC")));
    ASSERT_TRUE(authorization.start(settings, *barrel<Quendle::Project>("P"), QStringLiteral("ABC")));
    EXPECT_FALSE(authorization.takeState(QStringLiteral("abc")));
    EXPECT_FALSE(authorization.takeState(QString()));
    // The exact state succeeds and is cleared at the same time.
    EXPECT_TRUE(authorization.takeState(QStringLiteral("ABC")));
    // A replayed app URI finds nothing to redeem.
    EXPECT_FALSE(authorization.takeState(QStringLiteral("ABC")));
    EXPECT_FALSE(authorization.isStarted());

    // A second start replaces the first state.
    ASSERT_TRUE(authorization.start(settings, *barrel<Quendle::Project>("P"), QStringLiteral("ONE")));
    ASSERT_TRUE(authorization.start(settings, *barrel<Quendle::Project>("P"), QStringLiteral("TWO")));
    // Only the most recent state is kept, so the earlier one no longer matches.
    EXPECT_FALSE(authorization.takeState(QStringLiteral("ONE")));
    EXPECT_TRUE(authorization.takeState(QStringLiteral("TWO")));
}

TEST(SlackAuthorization, UnusableAddressStartsNothing)
{
    auto settings = SlackAuthorization::settings(nullptr, webApp);
    // With a relative authorization URL, start returns no URL and stores no state, so isStarted
    // stays false.
    settings.authorizationURL = QUrl(QStringLiteral("relative/path"));
    SlackAuthorization authorization;
    EXPECT_FALSE(authorization.start(settings, *barrel<Quendle::Project>("P"), QStringLiteral("S")));
    EXPECT_FALSE(authorization.isStarted());
}
