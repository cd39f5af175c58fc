/*
 * Checks the integration helpers of a barrel. It covers reading Slack scope strings into bit flags
 * and appending, removing and updating Jira attachments. It also covers adding, inserting and
 * removing Slack integrations, and dropping emojis once no remaining Slack integration may read
 * them. Small factories build bare integration objects, and the fixture's project starts with no
 * integration. The recorder listens for integration and emoji notifications on the shared center,
 * and each integration entry names the key path that changed, such as integration.jira or
 * integration.slacks.
 */
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Organizations/Barrel+IntegrationEvents.h>
#include <Moxary/tests/Controllers/Organizations/TagTestSupport.h>
#include <Quendle/Integration.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Project.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::TagSeed::NotificationRecorder;
using Quendle::Identifier;

namespace {

const std::string integrationChanged = BarrelNotification::integrationDidChange.toStdString();
const std::string emojisChanged = BarrelNotification::emojisDidChange.toStdString();

// The scope passes through untouched, so nullopt tests an absent scope rather than an empty
// string.
std::shared_ptr<Quendle::IntegrationSlack> slack(const std::string& identifier, std::optional<std::string> scope)
{
    auto made = std::make_shared<Quendle::IntegrationSlack>();
    made->identifier = Identifier(identifier);
    made->channel = "#" + identifier;
    made->scope = std::move(scope);
    return made;
}

// Attachments are matched by identifier, and the issue key only shows whether an update replaced
// one.
std::shared_ptr<Quendle::JiraAttachment> attachment(const std::string& identifier, const std::string& issueKey = "MOX-1")
{
    auto made = std::make_shared<Quendle::JiraAttachment>();
    made->identifier = Identifier(identifier);
    made->issueKey = issueKey;
    return made;
}

std::shared_ptr<Quendle::IntegrationJira> jira(std::vector<std::shared_ptr<Quendle::JiraAttachment>> attachments)
{
    auto made = std::make_shared<Quendle::IntegrationJira>();
    made->identifier = Identifier("jira");
    made->attachments = std::move(attachments);
    return made;
}

class BarrelIntegrationEventsTest : public ::testing::Test
{
protected:
    // Dereferences the integration and its Slack list without checks, so call it only once a Slack
    // integration exists.
    std::vector<std::string> slackIdentifiers() const
    {
        std::vector<std::string> result;
        for (const auto& each : *barrel->integration->slacks)
            result.push_back(each->identifier.rawValue);
        return result;
    }

    std::shared_ptr<Quendle::Project> barrel = std::make_shared<Quendle::Project>();
    NotificationCenter center;
    NotificationRecorder recorder { center, { BarrelNotification::integrationDidChange, BarrelNotification::emojisDidChange } };
};

} // namespace

TEST(SlackScopesTest, OnlyExactPartsCount)
{
    using S = SlackScope;
    // Scopes are a comma-separated list matched token by token and case by case. "identify,
    // emoji:read" yields only identify because " emoji:read" keeps its leading blank. "EMOJI:READ"
    // matches nothing, the empty token between commas adds nothing, and chat:write sets no bit.
    // Absent and empty scopes both give 0.
    const std::pair<std::optional<std::string>, unsigned> cases[] = {
        { std::nullopt, 0u },
        { "", 0u },
        { "identify,incoming-webhook", unsigned(S::identify) | unsigned(S::incomingWebhook) },
        { "incoming-webhook,emoji:read,links:read,links:write",
            unsigned(S::incomingWebhook) | unsigned(S::emojiRead) | unsigned(S::linksRead) | unsigned(S::linksWrite) },
        { "identify, emoji:read", unsigned(S::identify) },
        { "EMOJI:READ,,chat:write", 0u },
    };
    for (const auto& [scope, expected] : cases)
        EXPECT_EQ(slackScopes(*slack("s", scope)), expected) << scope.value_or("(none)");
}

TEST_F(BarrelIntegrationEventsTest, JiraAttachmentsAreAppendedRemovedAndReplacedByIdentifier)
{
    // The first call installs this integration object itself.
    addJiraIntegration(*barrel, jira({ attachment("a1"), attachment("a2") }), center);
    const auto kept = barrel->integration->jira;
    // With an integration already held, the new one's attachments are appended to the held object:
    // 2 + 3 gives 5, with a1 present twice.
    addJiraIntegration(*barrel, jira({ attachment("a3"), attachment("a1"), attachment("a4") }), center);
    EXPECT_EQ(barrel->integration->jira, kept);
    EXPECT_EQ(kept->attachments.size(), 5u) << "nothing is de-duplicated";
    addJiraIntegration(*barrel, kept, center);
    EXPECT_EQ(kept->attachments.size(), 5u) << "the integration it already holds adds nothing";

    // Removal matches a fresh object by identifier and returns the index: a2 was second in [a1,
    // a2, a3, a1, a4].
    EXPECT_EQ(removeJiraAttachment(*barrel, *attachment("a2"), center), 1);
    // An identifier not in the list returns nullopt and posts nothing.
    EXPECT_EQ(removeJiraAttachment(*barrel, *attachment("absent"), center), std::nullopt);
    // The update replaces a3 in place, now at index 1 of [a1, a3, a1, a4]. It ignores "new", which
    // is not listed, so the size stays 4.
    updateJiraAttachments(*barrel, { attachment("a3", "MOX-9"), attachment("new") }, center);
    EXPECT_EQ(kept->attachments.size(), 4u);
    EXPECT_EQ(kept->attachments[1]->issueKey, "MOX-9");
    // Five notifications come from the five calls other than the absent removal, and the last one
    // carries the Jira key path.
    EXPECT_EQ(recorder.summary().size(), 5u) << "one each, none for the absent attachment";
    EXPECT_EQ(recorder.summary().back(), integrationChanged + " integration.jira");

    // A project without an integration gets none from an update, and no notification follows.
    auto empty = std::make_shared<Quendle::Project>();
    updateJiraAttachments(*empty, { attachment("a3") }, center);
    EXPECT_FALSE(empty->integration);
    EXPECT_EQ(recorder.posted.size(), 5u);
}

TEST_F(BarrelIntegrationEventsTest, EmojisGoWithTheLastSlackIntegrationThatMayReadThem)
{
    // Emojis are present at the start so the test can see when they are dropped.
    barrel->emojis.emplace();
    // Both integrations carry the exact emoji:read token, and adding the pair posts a single
    // slacks notification.
    addSlackIntegrations(*barrel, { slack("s1", "emoji:read"), slack("s2", "incoming-webhook,emoji:read,links:read,links:write") }, center);
    // Removal matches by identifier, so a fresh object with no scope finds s1 at index 0.
    EXPECT_EQ(removeSlackIntegration(*barrel, *slack("s1", std::nullopt), center), 0);
    EXPECT_TRUE(barrel->emojis) << "the other may still read them";

    // s3 has a blank before emoji:read, so it does not count as able to read emojis.
    addSlackIntegrations(*barrel, { slack("s3", "identify, emoji:read") }, center);
    // s2 is now at index 0. With no reader left the emojis go, and emojisDidChange follows the
    // slacks notification.
    EXPECT_EQ(removeSlackIntegration(*barrel, *slack("s2", std::nullopt), center), 0);
    EXPECT_FALSE(barrel->emojis) << "a blank before the scope does not count";
    EXPECT_EQ(recorder.summary(), (std::vector<std::string> { integrationChanged + " integration.slacks",
                                      integrationChanged + " integration.slacks", integrationChanged + " integration.slacks",
                                      integrationChanged + " integration.slacks", emojisChanged }));

    recorder.posted.clear();
    // s3 was the last integration, so only the slacks notification is posted.
    EXPECT_EQ(removeSlackIntegration(*barrel, *slack("s3", std::nullopt), center), 0);
    EXPECT_EQ(recorder.posted.size(), 1u) << "emojis already gone";
    // A second removal finds nothing and returns nullopt.
    EXPECT_EQ(removeSlackIntegration(*barrel, *slack("s3", std::nullopt), center), std::nullopt);

    // The slacks list exists but is empty now. s4 at index 0 goes before s1, and index 5, past the
    // end, appends s5.
    insertSlackIntegration(*barrel, slack("s1", std::nullopt), 0, center);
    insertSlackIntegration(*barrel, slack("s4", std::nullopt), 0, center);
    insertSlackIntegration(*barrel, slack("s5", std::nullopt), 5, center);
    EXPECT_EQ(slackIdentifiers(), (std::vector<std::string> { "s4", "s1", "s5" }));

    auto bare = std::make_shared<Quendle::Project>();
    // Without an integration, insertion creates nothing.
    insertSlackIntegration(*bare, slack("s1", std::nullopt), 0, center);
    EXPECT_FALSE(bare->integration);
}
