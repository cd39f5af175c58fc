/*
 * Tests Slack code redemption and Slack removal against the test server as ben, a plain user
 * member of a "Weather App" project, and then the inspector's Slack authorization round trip.
 * redeem() and remove() block until the completion reports and return its error. A removal the
 * server refuses puts the channel back where it was, and removing a channel the project no longer
 * holds sends no request. The last test checks that a redemption whose context object is destroyed
 * still updates the model but never calls the completion.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/Barrel+SlackActions.h>
#include <Moxary/Dashboard/Inspector/BarrelInspectorViewController.h>
#include <Moxary/Dashboard/Inspector/IntegrationView.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <Quendle/Integration.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

const QString ben = QStringLiteral("5f1a00000000000000000a02");

class SlackChannelsStandinTest : public StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        session->token = QString::fromUtf8(server.issueToken(ben));
        client = makeClient();
        project = std::make_shared<Quendle::Project>();
        project->identifier = Quendle::Identifier("5f1a00000000000000000c01");
        project->name = "Weather App";
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::make_shared<Quendle::User>(Quendle::Identifier(ben.toStdString())), Quendle::BarrelMember::Role::user,
            std::nullopt, std::nullopt) });
    }

    // No context object is passed, so the completion is tied to nothing that could be destroyed
    // first.
    std::optional<Error> redeem(const QString& code)
    {
        std::optional<std::optional<Error>> outcome;
        redeemSlackCode(project, code, QStringLiteral("https://app.example.test/redeem-slack-code?pid=x"), *client,
            center, nullptr, [&](const std::optional<Error>& error) { outcome = error; });
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(std::nullopt);
    }

    std::optional<Error> remove(const std::shared_ptr<Quendle::IntegrationSlack>& slack)
    {
        std::optional<std::optional<Error>> outcome;
        const auto request = removeSlackIntegration(project, slack, *client, center, nullptr,
            [&](const std::optional<Error>& error) { outcome = error; });
        // A present request means removeSlackIntegration sent something; it returns none when it
        // sends nothing.
        EXPECT_TRUE(request.has_value());
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(std::nullopt);
    }

    qsizetype slackCount() const
    {
        // Counts 0 when the project has no integration or no Slack list yet.
        return project->integration && project->integration->slacks ? qsizetype(project->integration->slacks->size()) : 0;
    }

    NotificationCenter center;
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::Project> project;
};

} // namespace

TEST_F(SlackChannelsStandinTest, RedeemedChannelsJoinTheBarrelAndRemovalsUndoOnRefusal)
{
    // A refused code changes nothing.
    EXPECT_TRUE(redeem(QStringLiteral("not-a-code")).has_value());
    EXPECT_EQ(slackCount(), 0);

    ASSERT_FALSE(redeem(QStringLiteral("code-design")).has_value());
    ASSERT_FALSE(redeem(QStringLiteral("code-release")).has_value());
    // Successful redemptions append in order, so "#design" is at index 0 and "#release" at 1.
    ASSERT_EQ(slackCount(), 2);
    const auto design = project->integration->slacks->at(0);
    EXPECT_EQ(design->channel, "#design");

    // The service does not know this one: it comes back where it was.
    auto stranger = std::make_shared<Quendle::IntegrationSlack>();
    stranger->identifier = Quendle::Identifier("5f1a0000000000000000ffff");
    stranger->channel = "#gone";
    // The stranger is put at the front of the model directly, never through the server, so the
    // server refuses its removal.
    project->integration->slacks->insert(project->integration->slacks->begin(), stranger);
    EXPECT_TRUE(remove(stranger).has_value());
    ASSERT_EQ(slackCount(), 3);
    // After the refusal the same object is back at index 0, not a copy at the end.
    EXPECT_EQ(project->integration->slacks->front(), stranger);

    EXPECT_FALSE(remove(design).has_value());
    ASSERT_EQ(slackCount(), 2);
    // With the stranger still at 0 and "#design" gone, "#release" moves from index 2 to 1.
    EXPECT_EQ(project->integration->slacks->at(1)->channel, "#release");
    // A channel the barrel no longer holds sends nothing.
    EXPECT_FALSE(removeSlackIntegration(project, design, *client, center, nullptr, {}).has_value());
}

TEST_F(SlackChannelsStandinTest, TheInspectorConnectsSlackThroughTheAppAddress)
{
    BarrelController barrels { &center };
    QList<QUrl> opened;
    BarrelInspectorViewController::Services services;
    services.center = &center;
    services.barrels = &barrels;
    services.signedInUser = [] { return std::make_shared<const Quendle::User>(Quendle::Identifier(ben.toStdString())); };
    services.openURL = [&](const QUrl& url) { opened.append(url); };
    // startSlackAuthorization builds its URL from these settings and opens it through openURL,
    // which this test records.
    services.slackSettings = [] {
        return SlackAuthorization::settings(nullptr, QUrl(QStringLiteral("https://app.example.test/")));
    };
    services.redeemSlackCode = [&](const auto& barrel, const QString& code, const QString& redirectURI, QObject* context,
                                   BarrelInspectorViewController::Completion completion) {
        redeemSlackCode(barrel, code, redirectURI, *client, center, context, std::move(completion));
    };
    BarrelInspectorViewController inspector(project, nullptr, services);
    QWidget* view = inspector.view();
    inspector.startSlackAuthorization();
    ASSERT_EQ(opened.size(), 1);
    // The state taken from the opened URL is posted back with the code, matching what the
    // inspector sent out.
    const QString state = QUrlQuery(opened.front()).queryItemValue(QStringLiteral("state"));

    // What the application posts when "mxr://redeem-slack-code?code=…&state=…" arrives.
    center.post(QString::fromLatin1(BarrelInspectorViewController::addToSlackNotification), nullptr,
        { { QStringLiteral("code"), QStringLiteral("code-handoff") }, { QStringLiteral("state"), state } });
    // The redeemed channel shows up as a visible "#handoff" row once the inspector has redeemed
    // the code.
    ASSERT_TRUE(waitUntil([&] {
        const auto rows = view->findChildren<IntegrationView*>();
        return std::any_of(
            rows.begin(), rows.end(), [](auto* row) { return row->isVisibleTo(row->parentWidget()) && row->title() == u"#handoff"; });
    }));
    EXPECT_EQ(slackCount(), 1);
}

TEST_F(SlackChannelsStandinTest, ChannelsArriveEvenWhenTheAskerHasGone)
{
    auto asker = std::make_unique<QObject>();
    bool heard = false;
    redeemSlackCode(project, QStringLiteral("code-late"), QStringLiteral("https://app.example.test/redeem-slack-code?pid=x"),
        *client, center, asker.get(), [&](const std::optional<Error>&) { heard = true; });
    // The asker is destroyed before the event loop runs, so the reply arrives after its context is
    // gone.
    asker.reset();
    ASSERT_TRUE(waitUntil([&] { return slackCount() == 1; }));
    EXPECT_EQ(project->integration->slacks->front()->channel, "#late");
    // The model still gained the channel, but the completion tied to the destroyed asker never
    // ran.
    EXPECT_FALSE(heard);
}
