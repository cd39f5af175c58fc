/*
 * Unit tests for decoding and encoding organizations, their sections and links, and workflow
 * statuses. Table cases compare the full Organization record with Organization::Partial. The
 * record decodes despite an unknown or wrong-typed status, sign-on or role, while the partial
 * throws on such a status. Other tests check that each known status round-trips, and that sections
 * point back to their organization after decoding, assignment, clearing and in-place change. The
 * encoding tests pin exactly which keys are written back.
 */
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/Organization.h>
#include <Quendle/WorkflowStatus.h>

#include <gtest/gtest.h>

using namespace Quendle;

namespace {

std::shared_ptr<Organization> decodeOrganization(const std::string& json)
{
    return decodeJson<std::shared_ptr<Organization>>(json);
}

// Builds a section with no description, links or projects. Only the identifier varies, so sections
// are told apart by pointer.
std::shared_ptr<Organization::Section> makeSection(const std::string& identifier)
{
    return std::make_shared<Organization::Section>(Identifier(identifier), "Section", std::nullopt,
        std::vector<std::shared_ptr<Organization::Section::Link>> {}, std::vector<Identifier> {});
}

// Shared colour with a fractional green channel, so the encoding test can check that 0.5 is
// written back unchanged.
constexpr const char* colorJson = R"({"r":1,"g":0.5,"b":0,"a":1})";

// The full record forgives a bad status, sign-on or role; the partial form is strict on status.
TEST(Organization, FullRecordIsLenientWherePartialIsStrict)
{
    // One case: members spliced after _id and name, whether the full record decodes, and whether
    // the partial decodes.
    struct Case
    {
        const char* extra;
        bool recordDecodes;
        bool partialDecodes;
    };
    // archived and a numeric status fail only the partial. A null status with a numeric sso and
    // the unknown role bishop passes both. deleted passes both. A logo that is an empty string or
    // a number fails both.
    const Case cases[] = {
        { R"("status":"archived")", true, false },
        { R"("status":1)", true, false },
        { R"("status":null,"sso":5,"minRoleForMemberManagement":"bishop")", true, true },
        { R"("status":"deleted")", true, true },
        { R"("logo":"")", false, false },
        { R"("logo":5)", false, false },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.extra);
        const std::string json
            = std::string(R"({"_id":"o1","name":"Team",)") + testCase.extra + "}";
        if (testCase.recordDecodes) {
            const auto organization = decodeOrganization(json);
            // No decoding case supplies a valid sso or role, so both are expected empty every
            // time.
            EXPECT_FALSE(organization->singleSignOn);
            EXPECT_FALSE(organization->minRoleForMemberManagement);
        } else {
            EXPECT_THROW(decodeOrganization(json), DecodingError);
        }
        if (testCase.partialDecodes)
            EXPECT_NO_THROW(decodeJson<Organization::Partial>(json));
        else
            EXPECT_THROW(decodeJson<Organization::Partial>(json), DecodingError);
    }
    // Confirms that a known status is kept by the full record, not merely tolerated.
    EXPECT_EQ(decodeOrganization(R"({"_id":"o1","name":"T","status":"deleted"})")->status,
        Organization::Status::deleted);
}

// The service also sends "frozen" and "suspended"; a push update carrying one must not be refused.
TEST(Organization, DecodesEveryStatusTheServiceSends)
{
    const std::pair<const char*, Organization::Status> cases[] = {
        { "active", Organization::Status::active },
        { "frozen", Organization::Status::frozen },
        { "suspended", Organization::Status::suspended },
        { "deleted", Organization::Status::deleted },
    };
    for (const auto& [text, status] : cases) {
        SCOPED_TRACE(text);
        const std::string json
            = std::string(R"({"_id":"o1","name":"Team","status":")") + text + R"("})";
        const auto organization = decodeOrganization(json);
        EXPECT_EQ(organization->status, status);
        // Encoding writes status, then name, and never the _id, so each status text must come back
        // exactly as sent.
        EXPECT_EQ(encodeJson(*organization),
            std::string(R"({"status":")") + text + R"(","name":"Team"})");
        EXPECT_EQ(decodeJson<Organization::Partial>(json).status, status);
    }

    // A push update that only freezes the workspace.
    const auto update = decodeJson<Organization::Partial>(R"({"_id":"o1","status":"frozen"})");
    // A partial carries only the keys sent: status and identifier are set while name stays empty.
    EXPECT_EQ(update.status, Organization::Status::frozen);
    EXPECT_EQ(update.identifier, Identifier("o1"));
    EXPECT_FALSE(update.name);
}

TEST(Organization, SectionsPointBackAfterDecodeAssignmentAndChange)
{
    // Decoding sets each section's back-reference. An object without sections gives an absent
    // list, not an empty one.
    const auto organization = decodeOrganization(
        R"({"_id":"o1","name":"Team","sections":[{"_id":"s1","name":"A","links":[],"projects":["p1"]}]})");
    ASSERT_TRUE(organization->sections());
    EXPECT_EQ((*organization->sections())[0]->organization(), organization);
    EXPECT_FALSE(decodeOrganization(R"({"_id":"o1","name":"Team"})")->sections());

    const auto first = makeSection("a");
    const auto second = makeSection("b");
    // Replacing the list, or clearing it with nullopt below, leaves a dropped section still
    // pointing at the organization.
    organization->setSections(std::vector { first, second });
    organization->setSections(std::vector { second });
    EXPECT_EQ(first->organization(), organization);
    organization->setSections(std::nullopt);
    EXPECT_EQ(second->organization(), organization);

    const auto third = makeSection("c");
    // modifySections wires whatever list the closure leaves behind, here a wholly new one.
    organization->modifySections([&](auto& sections) { sections = std::vector { third }; });
    EXPECT_EQ(third->organization(), organization);
}

TEST(Organization, EncodingNeverWritesTheIdentifier)
{
    // The workflow statuses and sectionIds are written back, each workflow status with its own
    // _id, but the organization's o1 is left out. The key order is name, workflowStatuses,
    // sectionIds.
    const auto organization = decodeOrganization(
        std::string(
            R"({"_id":"o1","name":"Team","sectionIds":["s1"],"workflowStatuses":[{"_id":"w1","name":"Done","color":)")
        + colorJson + "}]}");
    EXPECT_EQ(encodeJson(*organization),
        R"({"name":"Team","workflowStatuses":[{"_id":"w1","name":"Done","color":{"r":1,"g":0.5,"b":0,"a":1}}],"sectionIds":["s1"]})");

    // A single workflow status without a name fails the whole organization.
    EXPECT_THROW(
        decodeOrganization(
            R"({"_id":"o1","name":"T","workflowStatuses":[{"_id":"w1","color":{"r":1,"g":1,"b":1,"a":1}}]})"),
        DecodingError);
}

TEST(OrganizationSection, LinksTravelUnderTitle)
{
    // A null description decodes as absent, and a decoded section has no organization. The
    // section's MACOS-1 identifier is not encoded, while link l1 keeps its _id.
    const auto section = decodeJson<std::shared_ptr<Organization::Section>>(
        R"({"_id":"MACOS-1","name":"A","description":null,"links":[{"_id":"l1","title":"Docs","url":"https://docs.example.test"}],"projects":[]})");
    EXPECT_FALSE(section->description);
    EXPECT_EQ(section->organization(), nullptr);
    EXPECT_EQ(encodeJson(*section),
        R"({"name":"A","links":[{"_id":"l1","title":"Docs","url":"https://docs.example.test"}],"projects":[]})");

    // Each of these throws: missing links, missing projects, or a link keyed by name instead of
    // title.
    for (const char* json :
        {
            R"({"_id":"s1","name":"A","projects":[]})",
            R"({"_id":"s1","name":"A","links":[]})",
            R"({"_id":"s1","name":"A","links":[{"_id":"l1","name":"Docs","url":"https://d"}],"projects":[]})",
        }) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decodeJson<std::shared_ptr<Organization::Section>>(json), DecodingError);
    }

    // A section partial needs no keys, but a link inside it still needs its url.
    const auto partial = decodeJson<Organization::Section::Partial>(R"({"name":"B"})");
    EXPECT_EQ(partial.name, "B");
    EXPECT_FALSE(partial.links);
    EXPECT_THROW(
        decodeJson<Organization::Section::Partial>(R"({"links":[{"_id":"l","title":"t"}]})"),
        DecodingError);
}

TEST(WorkflowStatus, ColorIsRequiredExceptInAPartial)
{
    // A full status needs its colour and a partial does not. A colour lacking alpha throws even
    // inside a partial.
    EXPECT_THROW(decodeJson<std::shared_ptr<WorkflowStatus>>(R"({"_id":"w1","name":"Done"})"),
        DecodingError);
    const auto partial = decodeJson<WorkflowStatus::Partial>(R"({"name":null})");
    EXPECT_FALSE(partial.name);
    EXPECT_FALSE(partial.color);
    EXPECT_THROW(
        decodeJson<WorkflowStatus::Partial>(R"({"color":{"r":1,"g":1,"b":1}})"), DecodingError);

    const auto status = decodeJson<std::shared_ptr<WorkflowStatus>>(
        std::string(R"({"_id":"MACOS-x","name":"Done","color":)") + colorJson + "}");
    // rfind at position 0 is a prefix test. The encoding must start with name and colour, so the
    // MACOS-x identifier is not written ahead of them.
    EXPECT_EQ(encodeJson(*status).rfind(R"({"name":"Done","color":)", 0), 0u);
}

} // namespace
