// Pushed Slack and Jira changes of loaded barrels. The project has the Slack integrations sl1
// (may read emojis) and sl2, and the Jira attachment ja1; the styleguide has no integration.
#include "PushedModelFixture.h"

#include <Moxary/tests/Support/RecordingLogSink.h>

#include <Quendle/Integration.h>
#include <Quendle/IntegrationJira.h>

namespace Moxary {
namespace {

using Strings = std::vector<std::string>;

// Pushes Slack and Jira integration events into the fixture's project and styleguide, then checks
// the resulting integration lists and the notifications that were posted. slack and attachment
// build the JSON of one pushed item. IntegratedModel flattens a barrel's items into comparable
// strings and records the posts of two notification names on the fixture's center. Each test calls
// push with an event name and a JSON text holding params and body, then compares the flattened
// lists with the recorded posts.
std::string slack(const char* identifier, const char* scope)
{
    // The channel is fixed to "#c", so only identifier and scope vary between items; both are
    // spliced in unescaped, so they must not contain quotes or backslashes.
    return std::string(R"({"_id":")") + identifier + R"(","incomingWebHook":{"channel":"#c"},"scope":")" + scope + "\"}";
}

std::string attachment(const char* identifier, const char* key)
{
    // The key appears twice, as issueKey and at the end of issueUrl, and itemId and type stay "p1"
    // and "project" whichever barrel the event targets.
    return std::string(R"({"_id":")") + identifier + R"(","deploymentUrl":"https://moxary.atlassian.net","issueKey":")" + key
        + R"(","issueUrl":"https://moxary.atlassian.net/browse/)" + key + R"(","itemId":"p1","type":"project"})";
}

// Fixture model that adds flatteners for comparing integrations and a recorder of the posts that
// integration and emoji changes cause.
struct IntegratedModel : Testing::PushedModel
{
    // Each Slack integration as "<identifier>:<scope>", each attachment as "<identifier>:<key>".
    static Strings slacks(const Quendle::Barrel& barrel)
    {
        Strings result;
        // Gives an empty list when the barrel has no integration or its slacks are unset, and an
        // unset scope leaves nothing after the colon, for example "sl2:".
        if (barrel.integration && barrel.integration->slacks)
            for (const auto& slack : *barrel.integration->slacks)
                result.push_back(slack->identifier.rawValue + ":" + slack->scope.value_or(""));
        return result;
    }
    static Strings attachments(const Quendle::Barrel& barrel)
    {
        Strings result;
        // Gives an empty list when there is no integration or no Jira part.
        if (barrel.integration && barrel.integration->jira)
            for (const auto& attachment : barrel.integration->jira->attachments)
                result.push_back(attachment->identifier.rawValue + ":" + attachment->issueKey);
        return result;
    }

    // The base PushedModel is built before this member, so center already exists here; only posts
    // under these two names are recorded.
    Testing::PostedChanges posted { center, { QStringLiteral("BarrelIntegrationDidChangeNotification"),
                                                QStringLiteral("BarrelEmojisDidChangeNotification") } };
};

TEST(PushedIntegrationEvents, SlackIntegrationsAreAddedOnceAndRemovedWithTheirEmojis)
{
    IntegratedModel model;
    // The project gets an emoji set so that its removal can be seen later.
    model.project->emojis.emplace();
    // The name's barrel kind plays no part: "pid" names the project.
    ASSERT_TRUE(model.push("AuthStyleguideSlack",
        R"({"params":{"pid":"p1","stid":"st1"},"body":{"integration":{"slacks":[)" + slack("sl3", "identify") + ","
            + slack("sl1", "identify,emoji:read,links:read") + "," + slack("sl3", "identify,links:write") + "]}}}"));
    // sl3 was pushed twice but appears once, with the scope of its later copy, and sl1 takes the
    // pushed scope in place of its old one.
    EXPECT_EQ(IntegratedModel::slacks(*model.project),
        (Strings { "sl1:identify,emoji:read,links:read", "sl2:incoming-webhook", "sl3:identify,links:write" }));
    // The whole push posts one integration notification naming the changed path
    // "integration.slacks", and no emoji post, because sl1 can still read emojis.
    EXPECT_EQ(model.posted.summary(), Strings { "BarrelIntegrationDidChangeNotification integration.slacks" });
    // The event's name says styleguide, but its pid routes it to the project, so the styleguide
    // gains nothing.
    EXPECT_FALSE(IntegratedModel::slacks(*model.styleguide).size());

    // Cleared so that the checks below count only the posts of the deletions.
    model.posted.posted.clear();
    model.push("DeleteProjectIntegration", R"({"params":{"pid":"p1"},"body":{}})");
    model.push("DeleteProjectIntegration", R"({"params":{"pid":"p1","inid":"sl9"},"body":{}})");
    // A delete with no inid and a delete of the unknown sl9 both change nothing and post nothing.
    EXPECT_TRUE(model.posted.posted.empty());
    // sl1 is the only integration whose scope includes emoji:read, so removing it also clears the
    // project's emojis.
    model.push("DeleteProjectIntegration", R"({"params":{"pid":"p1","inid":"sl1"},"body":{}})");
    EXPECT_EQ(IntegratedModel::slacks(*model.project), (Strings { "sl2:incoming-webhook", "sl3:identify,links:write" }));
    EXPECT_FALSE(model.project->emojis) << "no Slack integration left that may read them";
    // The integration post comes before the emoji post.
    EXPECT_EQ(model.posted.summary(),
        (Strings { "BarrelIntegrationDidChangeNotification integration.slacks", "BarrelEmojisDidChangeNotification" }));
}

TEST(PushedIntegrationEvents, ABarrelWithoutIntegrationGetsOneOfWhatWasPushed)
{
    IntegratedModel model;
    // The styleguide starts without an integration; the push creates one that holds only sl5.
    model.push("AuthStyleguideSlack", R"({"params":{"stid":"st1"},"body":{"integration":{"slacks":[)" + slack("sl5", "identify") + "]}}}");
    // The same attachment is pushed twice in one list and ends up stored once.
    model.push("AttachJiraIssue", R"({"params":{"stid":"st1"},"body":{"jira":{"_id":"j7","attachments":[)"
            + attachment("ja7", "BR-1") + "," + attachment("ja7", "BR-1") + "]}}}");
    EXPECT_EQ(IntegratedModel::slacks(*model.styleguide), Strings { "sl5:identify" });
    EXPECT_EQ(IntegratedModel::attachments(*model.styleguide), Strings { "ja7:BR-1" });
    // The created integration holds only the pushed kind; teams channels stay unset.
    EXPECT_FALSE(model.styleguide->integration->teamsChannels);

    model.push("AuthProjectSlack", R"({"params":{"pid":"p1"},"body":{"integration":{"teamsChannels":[]}}})");
    // The two posts counted come from the two earlier pushes.
    EXPECT_EQ(model.posted.posted.size(), 2u) << "no Slack list, no change";
}

TEST(PushedIntegrationEvents, JiraAttachmentsAreAttachedOnceUpdatedInPlaceAndRemoved)
{
    IntegratedModel model;
    // Reused below, so the same attachment is pushed twice.
    const std::string attach = R"({"params":{"pid":"p1"},"body":{"jira":{"_id":"j9","attachments":[)"
        + attachment("ja2", "MOX-2") + "]}}}";
    model.push("AttachJiraIssue", attach);
    model.push("AttachJiraIssue", attach);
    // A second attach of ja2 adds no second copy, and the existing ja1 is kept.
    EXPECT_EQ(IntegratedModel::attachments(*model.project), (Strings { "ja1:MOX-1", "ja2:MOX-2" }));
    // The existing Jira identifier stays even though the body carries "j9".
    EXPECT_EQ(model.project->integration->jira->identifier.rawValue, "j1");

    // ja1 is updated in place with a new key; ja8 is not attached, so it is ignored rather than
    // added.
    model.push("UpdateJiraIssue",
        R"({"params":{"pid":"p1"},"body":{"attachments":[)" + attachment("ja1", "MOX-11") + "," + attachment("ja8", "MOX-8") + "]}}");
    EXPECT_EQ(IntegratedModel::attachments(*model.project), (Strings { "ja1:MOX-11", "ja2:MOX-2" }));
    model.push("RemoveJiraIssueAttachment", R"({"params":{"pid":"p1","aid":"ja1"},"body":null})");
    EXPECT_EQ(IntegratedModel::attachments(*model.project), Strings { "ja2:MOX-2" });
    // Taken as the baseline for the no-op pushes below.
    EXPECT_EQ(model.posted.posted.size(), 4u);

    // Nothing to change: nothing posted, even for an update.
    model.push("RemoveJiraIssueAttachment", R"({"params":{"stid":"st1","aid":"ja2"},"body":{}})");
    model.push("UpdateJiraIssue", R"({"params":{"stid":"st1"},"body":{"attachments":[]}})");
    model.push("RemoveJiraIssueAttachment", R"({"params":{"pid":"p1"},"body":{}})");
    EXPECT_EQ(model.posted.posted.size(), 4u);
}

TEST(PushedIntegrationEvents, DataWithoutItsBodyIsLoggedAndChangesNothing)
{
    IntegratedModel model;
    // Each of these events arrives with params only and no body.
    for (const char* name : { "DeleteProjectIntegration", "AuthProjectSlack", "AttachJiraIssue", "UpdateJiraIssue" }) {
        // A new sink is installed each round, so each count covers one push only.
        auto sink = Testing::RecordingLogSink::install();
        model.push(name, R"({"params":{"pid":"p1","inid":"sl1"}})");
        EXPECT_EQ(sink->texts().size(), 1) << name;
    }
    // Attachments given as an object instead of a list change nothing.
    model.push("UpdateJiraIssue", R"({"params":{"pid":"p1"},"body":{"attachments":{"_id":"ja1"}}})");
    // Neither the bodyless deletes nor the malformed update removed a Slack integration.
    EXPECT_EQ(IntegratedModel::slacks(*model.project).size(), 2u);
    EXPECT_TRUE(model.posted.posted.empty());
}

} // namespace
} // namespace Moxary
