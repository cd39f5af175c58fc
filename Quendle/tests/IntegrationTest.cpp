/*
 * Checks Integration decoding from a fixture with Slack, Teams and Jira records, and what encoding
 * sends back. fixture reads a file under MOXARY_FIXTURES_DIR into a string. failureOf runs a body
 * and returns the kind of DecodingError it throws, or nullopt if it completes. Malformed records
 * are run through a table of expected kinds. JiraWorkspace must take its token flag as a real
 * boolean.
 */
#include <Quendle/Color.h>
#include <Quendle/Integration.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Quendle;

namespace {

std::string fixture(const char* name)
{
    std::ifstream file(std::string(MOXARY_FIXTURES_DIR) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Only DecodingError is caught; any other exception leaves failureOf and fails the test.
std::optional<DecodingError::Kind> failureOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const DecodingError& error) {
        return error.kind();
    }
    return std::nullopt;
}

TEST(Integration, DecodesSlackTeamsAndJiraAndEncodesWhatTheServiceTakes)
{
    const auto integration
        = decodeJson<std::shared_ptr<Integration>>(fixture("integration-slack-teams-jira.json"));
    ASSERT_EQ(integration->slacks->size(), 2u);
    EXPECT_EQ((*integration->slacks)[0]->channel, "#design");
    EXPECT_FALSE((*integration->slacks)[0]->configurationURL);
    EXPECT_EQ((*integration->slacks)[1]->scope, "incoming-webhook");
    EXPECT_FALSE((*integration->teamsChannels)[0]->configurationURL); // "" is no address
    const auto& attachments = integration->jira->attachments;
    ASSERT_EQ(attachments.size(), 2u);
    EXPECT_EQ(attachments[0]->kind, JiraAttachment::Kind::flowGroup);
    // The second attachment decodes with no kind instead of failing the record.
    EXPECT_FALSE(attachments[1]->kind);
    const auto& details = *attachments[0]->details;
    EXPECT_EQ(details.status->category.textColor->identifier(), Identifier("tc"));
    // The background colour carries a local identifier; the check on "MACOS" below shows it is
    // never encoded.
    EXPECT_TRUE(details.status->category.backgroundColor->identifier().isLocal());
    EXPECT_EQ(details.assignee->name, "Ada");
    EXPECT_EQ(details.parentIssue->key, "APP-0");
    EXPECT_TRUE(details.dueDate);
    EXPECT_FALSE(details.updateDate);

    const std::string json = encodeJson(integration);
    // Slack hooks write no "_id"; local identifiers never leave the machine.
    EXPECT_EQ(json.find("\"sl1\""), std::string::npos);
    EXPECT_EQ(json.find("MACOS"), std::string::npos);
    // A Slack record encodes as just its webhook channel.
    EXPECT_NE(json.find(R"({"incomingWebHook":{"channel":"#design"}})"), std::string::npos);
    EXPECT_NE(json.find(R"({"name":"Design"})"), std::string::npos);
    EXPECT_NE(
        json.find(R"("issueUrl":"https://site.example.net/browse/APP-1","type":"flow_group")"),
        std::string::npos);
    // This attachment's details encode as an empty object at the end of its record.
    EXPECT_NE(json.find(R"("itemId":"s1","details":{}})"), std::string::npos);
    // Jira keeps its "_id" on output, unlike Slack hooks.
    EXPECT_NE(json.find(R"("_id":"j1")"), std::string::npos);

    // A default Integration writes nothing at all.
    EXPECT_EQ(encodeJson(Integration()), "{}");
    const auto empty = decodeJson<std::shared_ptr<Integration>>(R"({"slacks": [], "jira": null})");
    // An empty Slack list is kept and written, while a null Jira is treated as absent and left
    // out.
    EXPECT_EQ(encodeJson(empty), R"({"slacks":[]})");
}

TEST(Integration, FailsOnMalformedRecords)
{
    const std::string attachment
        = R"("deploymentUrl": "https://s", "issueKey": "K", "issueUrl": "https://s/K", "itemId": "i")";
    struct Row
    {
        std::string json;
        std::optional<DecodingError::Kind> failure;
    };
    // Expected outcomes: a second Slack hook without "_id", a channel outside its webhook, an
    // unparsable configuration URL, a numeric Teams name, and Jira without attachments all fail.
    // An unrecognised attachment type decodes (nullopt). A status holding only a name fails, and
    // so does an issue type holding only a name.
    const Row rows[] = {
        { R"({"slacks": [{"_id": "a", "incomingWebHook": {"channel": "c"}}, {"incomingWebHook": {"channel": "c"}}]})",
            DecodingError::Kind::keyNotFound },
        { R"({"slacks": [{"_id": "a", "channel": "c", "incomingWebHook": {}}]})",
            DecodingError::Kind::keyNotFound },
        { R"({"slacks": [{"_id": "a", "incomingWebHook": {"channel": "c", "configurationURL": "not a url"}}]})",
            DecodingError::Kind::dataCorrupted },
        { R"({"teamsChannels": [{"id": "t", "name": 4}]})", DecodingError::Kind::typeMismatch },
        { R"({"jira": {"_id": "j"}})", DecodingError::Kind::keyNotFound },
        { R"({"jira": {"_id": "j", "attachments": [{"_id": "a", )" + attachment
                + R"(, "type": 7}]}})",
            std::nullopt },
        { R"({"jira": {"_id": "j", "attachments": [{"_id": "a", )" + attachment
                + R"(, "details": {"status": {"name": "Open"}}}]}})",
            DecodingError::Kind::keyNotFound },
        { R"({"jira": {"_id": "j", "attachments": [{"_id": "a", )" + attachment
                + R"(, "details": {"issueType": {"name": "Bug"}}}]}})",
            DecodingError::Kind::keyNotFound },
    };
    for (const Row& row : rows)
        EXPECT_EQ(
            failureOf([&] { decodeJson<std::shared_ptr<Integration>>(row.json); }), row.failure)
            << row.json;
}

TEST(Integration, JiraWorkspaceIsStrictAboutTheTokenFlag)
{
    const auto workspace = decodeJson<std::shared_ptr<JiraWorkspace>>(
        R"({"userHasJiraToken": true, "deploymentUrl": "https://s.example.net"})");
    EXPECT_TRUE(workspace->hasToken);
    EXPECT_FALSE(workspace->name);
    EXPECT_EQ(encodeJson(workspace),
        R"({"userHasJiraToken":true,"deploymentUrl":"https://s.example.net"})");
    // The string "true" is not read as a boolean, so decoding fails with typeMismatch.
    EXPECT_EQ(failureOf([] {
        decodeJson<std::shared_ptr<JiraWorkspace>>(
            R"({"userHasJiraToken": "true", "deploymentUrl": "https://s"})");
    }),
        DecodingError::Kind::typeMismatch);
}

} // namespace
