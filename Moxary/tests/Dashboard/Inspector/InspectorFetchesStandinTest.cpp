/*
 * Runs the Teams and Jira integration fetches against the test server, signed in as ben, and
 * checks what lands in the project model and how many change notifications are posted. It then
 * builds the inspector with the same fetches wired into its services and waits until the fetched
 * rows show. project() makes a fresh web project with ben as its only owner. wait() turns a
 * callback-style fetch into a blocking call that returns the reported error. SetUp stores ben's
 * token on the session before it makes the client that every fetch here uses.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/Barrel+IntegrationFetches.h>
#include <Moxary/Dashboard/Inspector/BarrelInspectorViewController.h>
#include <Moxary/Dashboard/Inspector/IntegrationView.h>
#include <Moxary/Dashboard/Inspector/JiraReminderView.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <Quendle/Integration.h>
#include <Quendle/Metadata.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

const QString ben = QStringLiteral("5f1a00000000000000000a02");
// The seeded chat project: Slack, Teams, a Storybook and a Jira site.
const std::string chatProject = "5f1a00000000000000001c01";
// A project of ben's without Jira.
const std::string travelProject = "5f1a0000000000000000dc01";

class InspectorFetchesStandinTest : public StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        // The server issues a token for ben and it goes on the session, so the fetches run as ben,
        // who is a member of both seeded projects.
        session->token = QString::fromUtf8(server.issueToken(ben));
        client = makeClient();
    }

    std::shared_ptr<Quendle::Project> project(const std::string& identifier)
    {
        auto made = std::make_shared<Quendle::Project>();
        made->identifier = Quendle::Identifier(identifier);
        made->name = "Team Chat";
        made->kind = Quendle::Barrel::Kind::web;
        // The name and kind are the same whatever the identifier, so the travel project is also
        // called "Team Chat"; only the identifier decides what the server returns.
        made->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::make_shared<Quendle::User>(Quendle::Identifier(ben.toStdString()), "ben@demo.moxary.test"),
            Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) });
        return made;
    }

    template <class Fetch> std::optional<Error> wait(Fetch fetch)
    {
        // The outer optional is empty until the completion runs; the inner one is the reported
        // error, or nullopt on success.
        std::optional<std::optional<Error>> outcome;
        fetch([&](const std::optional<Error>& error) { outcome = error; });
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        // On a timeout EXPECT_TRUE records the failure and nullopt comes back, so a caller
        // asserting "no error" still ends in a failed test.
        return outcome.value_or(std::nullopt);
    }

    NotificationCenter center;
    std::unique_ptr<NetworkClient> client;
};

} // namespace

TEST_F(InspectorFetchesStandinTest, TeamsChannelsAndJiraSiteComeIntoTheModel)
{
    auto chat = project(chatProject);
    int integrationChanges = 0;
    // The observer is filtered on chat as the sender, so only integration changes posted for this
    // project are counted.
    center.addObserver(QStringLiteral("BarrelIntegrationDidChangeNotification"), chat.get(), nullptr,
        [&](const Notification&) { ++integrationChanges; });
    ASSERT_FALSE(wait([&](auto done) { fetchTeamsIntegration(chat, *client, center, done); }).has_value());
    ASSERT_TRUE(chat->integration && chat->integration->teamsChannels);
    ASSERT_EQ(chat->integration->teamsChannels->size(), 1u);
    EXPECT_EQ(chat->integration->teamsChannels->front()->channel, "Release notes");
    // One successful Teams fetch posts exactly one integration change.
    EXPECT_EQ(integrationChanges, 1);

    ASSERT_FALSE(wait([&](auto done) { fetchJiraIntegration(chat, *client, center, done); }).has_value());
    ASSERT_TRUE(chat->jiraIntegrationWorkspace);
    EXPECT_EQ(chat->jiraIntegrationWorkspace->name.value_or(""), "Demo Chat");
    // The Jira workspace arrives named, but the model holds no token for it.
    EXPECT_FALSE(chat->jiraIntegrationWorkspace->hasToken);

    // Not connected to Jira: the failure comes back and the model keeps what it had.
    auto travel = project(travelProject);
    EXPECT_TRUE(wait([&](auto done) { fetchJiraIntegration(travel, *client, center, done); }).has_value());
    EXPECT_FALSE(travel->jiraIntegrationWorkspace);
    // A project with no Teams channels still fetches successfully and gets an empty list, not a
    // missing one.
    ASSERT_FALSE(wait([&](auto done) { fetchTeamsIntegration(travel, *client, center, done); }).has_value());
    ASSERT_TRUE(travel->integration && travel->integration->teamsChannels);
    EXPECT_TRUE(travel->integration->teamsChannels->empty());
}

TEST_F(InspectorFetchesStandinTest, TheOpeningColumnShowsWhatTheServiceHolds)
{
    auto chat = project(chatProject);
    auto slack = std::make_shared<Quendle::IntegrationSlack>();
    slack->channel = "#chat-design";
    slack->scope = "identify,incoming-webhook";
    // The integration starts with the Slack channel only, so the Teams row can appear only through
    // the inspector's own fetch.
    chat->integration = std::make_shared<Quendle::Integration>(std::vector { slack }, nullptr, std::nullopt);
    chat->metadata = std::make_shared<Quendle::Metadata>(Quendle::Metadata::Storybook { "https://storybook.demo.moxary.test" });
    chat->description = "The web client of the demo chat service.";
    BarrelController barrels { &center };
    BarrelInspectorViewController::Services services;
    services.center = &center;
    services.barrels = &barrels;
    services.signedInUser = [] { return std::make_shared<const Quendle::User>(Quendle::Identifier(ben.toStdString())); };
    services.openURL = [](const QUrl&) {};
    // The inspector's fetch services forward to the same free functions with the fixture's client
    // and center, so its views fill from the server.
    services.fetchTeamsIntegration = [&](const auto& barrel, auto completion) {
        fetchTeamsIntegration(barrel, *client, center, std::move(completion));
    };
    services.fetchJiraIntegration = [&](const auto& barrel, auto completion) {
        fetchJiraIntegration(barrel, *client, center, std::move(completion));
    };
    BarrelInspectorViewController inspector(chat, nullptr, services);
    QWidget* view = inspector.view();
    view->resize(260, 900);
    view->show();
    // Both fetches must have finished: a Teams row titled "Release notes" is shown within its
    // parent, and the last Jira reminder names the connected site.
    ASSERT_TRUE(waitUntil([&] {
        const auto rows = view->findChildren<IntegrationView*>();
        const bool teams = std::any_of(rows.begin(), rows.end(),
            [](auto* row) { return row->isVisibleTo(row->parentWidget()) && row->title() == u"Release notes"; });
        const auto reminders = view->findChildren<JiraReminderView*>();
        return teams && !reminders.isEmpty() && reminders.constLast()->text() == u"Connected to Demo Chat's Jira";
    }));
    // The inspector is set hovered before the grab, so the snapshot shows its hovered state.
    inspector.setHovered(true);
    grabForALook(*view, "inspector-project-slack-jira-storybook");
}
