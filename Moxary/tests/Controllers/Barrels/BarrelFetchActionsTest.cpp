/*
 * Tests the controller's fetch actions that fill barrels from the StandinTest server: a project's
 * flow list, a single flow, preview contents of a project or styleguide, a barrel's organization,
 * and screen versions through fetchVersions. Each completion records a zero or error code. Most
 * tests also check the server's request log or the posts on the fixture's center. Together they
 * pin down how a reply merges into objects already held, which fields a partial reply may replace,
 * and that a failed or malformed reply leaves held data untouched.
 */
#include "BarrelActionTestSupport.h"

#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Barrels/Project+VersionFetch.h>
#include <Moxary/Controllers/Screens/VersionCollection+ModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>

#include <Quendle/BarrelColor.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Dot.h>
#include <Quendle/Flow.h>
#include <Quendle/Organization.h>
#include <Quendle/Screen.h>
#include <Quendle/Version.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using namespace Moxary::Testing::BarrelSeed;
using Quendle::Identifier;

namespace {

// Identifier of a flow the seeded server holds under the seeded project; only the fetchFlow tests
// use it.
const std::string onboardingFlowId = "5f1a00000000000000000f01";

// A 200 reply with the given body and no headers.
Standin::ScriptedReply answer(const QByteArray& body)
{
    return Standin::ScriptedReply { 200, body, {}, 0 };
}

// Builds a bare screen from an identifier, with its other arguments empty or null.
std::shared_ptr<Quendle::Screen> screen(const std::string& identifier)
{
    return Quendle::Screen::make(Identifier(identifier), identifier, {}, nullptr, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
}

class BarrelFetchActionsTest : public BarrelActionTest
{
protected:
    std::vector<std::shared_ptr<Quendle::Barrel>> barrels;
    std::vector<std::shared_ptr<Quendle::Organization>> organizations;
    // Completion that records the returned barrel beside its code, so a test can check which
    // object came back.
    BarrelController::FetchedBarrelCompletion recordBarrel()
    {
        return [this](const std::shared_ptr<Quendle::Barrel>& barrel, const std::optional<Error>& error) {
            barrels.push_back(barrel);
            codes.push_back(error ? error->code() : 0);
        };
    }
    BarrelController::OrganizationCompletion recordOrganization()
    {
        return [this](const std::shared_ptr<Quendle::Organization>& organization, const std::optional<Error>& error) {
            organizations.push_back(organization);
            codes.push_back(error ? error->code() : 0);
        };
    }
};

TEST_F(BarrelFetchActionsTest, TheFlowListReplacesTheProjectsFlowsAndAnEmptyOneStaysPresent)
{
    controller.fetchFlows(project, recordInto(codes));
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_EQ(codes.back(), 0);
    ASSERT_TRUE(project->flows());
    // The seeded reply holds two flows.
    EXPECT_EQ(project->flows()->size(), 2u);

    const QString path = apiPath("projects/" + weatherAppId + "/flows");
    // An empty flows array still yields a present, empty list rather than an absent one.
    server.scriptReply("GET", path, answer(R"({"flows": []})"));
    controller.fetchFlows(project, recordInto(codes));
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(codes.back(), 0);
    ASSERT_TRUE(project->flows());
    EXPECT_TRUE(project->flows()->empty());

    // Each call is a request of its own, and a malformed answer leaves the flows alone.
    project->setFlows(std::vector { Quendle::Flow::create(Identifier("kept"), "Kept", {}, {}, {}, {}) });
    // A reply without the flows key counts as malformed.
    server.scriptReply("GET", path, answer(R"({"boards": []})"));
    controller.fetchFlows(project, recordInto(codes));
    ASSERT_TRUE(waitForAnswers(3));
    EXPECT_NE(codes.back(), 0);
    EXPECT_EQ(project->flows()->size(), 1u);
    // All three calls reached the server; none was answered from an earlier result.
    EXPECT_EQ(server.requests("GET", path).size(), 3);
}

TEST_F(BarrelFetchActionsTest, OneFlowMergesIntoTheHeldObjectAndKeepsItsDots)
{
    const auto dot = Quendle::Dot::create(Identifier("dot"), std::nullopt, "1", nullptr, 1, 2, nullptr, {});
    const auto held = Quendle::Flow::create(Identifier(onboardingFlowId), "Old name", std::nullopt, std::nullopt,
        std::nullopt, std::vector { dot });
    project->setFlows(std::vector { held });

    // The seeded reply renames this flow and carries four nodes, but as the checks show, it does
    // not replace the held dots.
    controller.fetchFlow(Identifier(onboardingFlowId), project, recordInto(codes));
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_EQ(codes.back(), 0);
    ASSERT_EQ(project->flows()->size(), 1u);
    // The held object stays in the list and is updated in place rather than swapped for a new one.
    EXPECT_EQ(project->flows()->front(), held);
    EXPECT_EQ(held->name(), "First run");
    ASSERT_TRUE(held->nodes());
    EXPECT_EQ(held->nodes()->size(), 4u);
    EXPECT_EQ(held->dots(), (std::vector { dot }));
    EXPECT_EQ(server.requests("GET", apiPath("v3/projects/" + weatherAppId + "/flows/" + onboardingFlowId)).size(), 1);
}

TEST_F(BarrelFetchActionsTest, AnUnknownOrFailedFlowChangesNothing)
{
    const auto held = Quendle::Flow::create(Identifier("other"), "Other", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    project->setFlows(std::vector { held });
    // The reply names a flow the project does not hold, so the call succeeds without adding or
    // changing anything.
    controller.fetchFlow(Identifier(onboardingFlowId), project, recordInto(codes));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_EQ(held->name(), "Other");
    EXPECT_EQ(project->flows()->size(), 1u);

    const auto onboarding = Quendle::Flow::create(Identifier(onboardingFlowId), "Mine", std::nullopt, std::nullopt,
        std::nullopt, std::nullopt);
    project->setFlows(std::vector { onboarding });
    // After the refused request, the held flow keeps its name and gets no nodes.
    refuse("GET", "v3/projects/" + weatherAppId + "/flows/" + onboardingFlowId);
    controller.fetchFlow(Identifier(onboardingFlowId), project, recordInto(codes));
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_NE(codes.back(), 0);
    EXPECT_EQ(onboarding->name(), "Mine");
    EXPECT_FALSE(onboarding->nodes());
}

TEST_F(BarrelFetchActionsTest, APreviewMovesOnlyTheFieldsItCarries)
{
    // Returns true because designSystem is in the controller's lists.
    ASSERT_TRUE(controller.fetchPreviewContents(designSystem, recordBarrel()));
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_EQ(codes.back(), 0);
    EXPECT_EQ(barrels.back(), designSystem);
    ASSERT_TRUE(designSystem->colors);
    EXPECT_EQ(designSystem->colors->size(), 3u);
    ASSERT_TRUE(designSystem->textStyles);
    EXPECT_EQ(designSystem->textStyles->size(), 2u);
    ASSERT_TRUE(designSystem->componentSections());
    // Sections from the preview are linked back to the styleguide that was fetched.
    EXPECT_EQ(designSystem->componentSections()->front()->barrel(), designSystem);

    // Colours without text styles replace only the colours.
    const auto styles = *designSystem->textStyles;
    // A reply with colours only, plus a name, to show which fields move.
    server.scriptReply("GET", apiPath("styleguides/" + designSystemId),
        answer(R"({"_id": "5f1a00000000000000000h01", "name": "Demo", "users": [], "created": "2023-01-01T00:00:00.000Z",
                   "colors": [{"_id": "c", "name": "Only", "r": 1, "g": 2, "b": 3, "a": 1}]})"));
    controller.fetchPreviewContents(designSystem, recordBarrel());
    ASSERT_TRUE(waitForAnswers(2));
    ASSERT_EQ(codes.back(), 0);
    EXPECT_EQ(designSystem->colors->size(), 1u);
    EXPECT_EQ(*designSystem->textStyles, styles);
    // The reply's name is not taken; the summary's empty name stays.
    EXPECT_EQ(designSystem->name, "");
}

TEST_F(BarrelFetchActionsTest, AProjectPreviewWithoutScreensKeepsTheLoadedOnes)
{
    const auto welcome = screen("welcome");
    project->setScreensByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> {
        { welcome->identifier(), welcome } });
    controller.fetchPreviewContents(project, recordBarrel());
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_EQ(codes.back(), 0);
    EXPECT_EQ(barrels.back(), project);
    EXPECT_EQ(project->screensByIdentifier()->size(), 1u);
    // The v2 project endpoint was requested exactly once.
    EXPECT_EQ(server.requests("GET", apiPath("v2/projects/" + weatherAppId)).size(), 1);
}

TEST_F(BarrelFetchActionsTest, TheWorkspaceOfABarrelIsBuiltFromItsPartialRecord)
{
    int posted = 0;
    center.addObserver(BarrelNotification::didChange, project.get(), nullptr, [&](const Notification& n) {
        // Adds one for each post on the project whose key paths are exactly the organization key
        // path.
        posted += ModelChangeNotification::keyPaths(n) == QStringList { BarrelNotification::KeyPath::organization };
    });
    const QString path = apiPath("projects/" + weatherAppId + "/organization");
    struct Case
    {
        const char* name;
        QByteArray reply;
        int code;
        std::string expectedName;
    };
    // The cases are the seeded reply; an identifier with no name, which gives an empty name; no
    // identifier, which fails with findingFailedCode; and a JSON array, for which only a non-zero
    // code is checked.
    const Case cases[] = {
        { "the seeded workspace", {}, 0, "Demo Workspace" },
        { "no name", R"({"_id": "w2", "minRoleForMemberManagement": "queen"})", 0, "" },
        { "no identifier", R"({"name": "Nameless"})", Error::findingFailedCode, "" },
        { "malformed", R"([1, 2])", -1, "" },
    };
    for (const Case& test : cases) {
        if (!test.reply.isEmpty())
            server.scriptReply("GET", path, answer(test.reply));
        const int before = posted;
        // Cleared each round, so a failure can be seen to leave it unset.
        project->organization = nullptr;
        ASSERT_TRUE(controller.fetchOrganization(project, recordOrganization())) << test.name;
        // organizations grows by one per answer, in step with codes.
        ASSERT_TRUE(waitForAnswers(organizations.size() + 1)) << test.name;
        if (test.code == -1) {
            EXPECT_NE(codes.back(), 0) << test.name;
        } else {
            EXPECT_EQ(codes.back(), test.code) << test.name;
        }
        // A failed case must set nothing and post nothing.
        if (codes.back() != 0) {
            EXPECT_FALSE(organizations.back()) << test.name;
            EXPECT_FALSE(project->organization) << test.name;
            EXPECT_EQ(posted, before) << test.name;
            continue;
        }
        ASSERT_TRUE(organizations.back()) << test.name;
        EXPECT_EQ(organizations.back(), project->organization) << test.name;
        EXPECT_EQ(project->organization->name, test.expectedName) << test.name;
        // The role is absent even in the case whose reply carries one.
        EXPECT_FALSE(project->organization->minRoleForMemberManagement) << test.name;
        // After this fetch the statuses are present and empty in every successful case.
        EXPECT_TRUE(project->organization->workflowStatuses && project->organization->workflowStatuses->empty());
        // Exactly one organization post per successful fetch.
        EXPECT_EQ(posted, before + 1) << test.name;
    }
}

TEST_F(BarrelFetchActionsTest, VersionsOfEveryScreenArriveOrTheFirstFailureAnswers)
{
    const auto welcome = screen("5f1a00000000000000000d01");
    const auto forecast = screen("5f1a00000000000000000d02");
    project->setScreensByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> {
        { welcome->identifier(), welcome }, { forecast->identifier(), forecast } });
    int posted = 0;
    center.addObserver(VersionNotification::screenVersionsDidChange, welcome.get(), nullptr,
        [&](const Notification& n) { posted += n.userInfo.isEmpty(); });

    // One completion covers all screens together, not one per screen.
    fetchVersions(controller, project->screensByIdentifier(), recordInto(codes));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(codes, (std::vector<int> { 0 }));
    ASSERT_TRUE(welcome->versions());
    EXPECT_FALSE(welcome->versions()->empty());
    // The stored count matches the length of the fetched list.
    EXPECT_EQ(welcome->versionCount(), static_cast<std::int64_t>(welcome->versions()->size()));
    EXPECT_TRUE(forecast->versions());
    EXPECT_EQ(posted, 1);

    // Only forecast's versions are refused; welcome's still succeed.
    refuse("GET", "v2/projects/" + weatherAppId + "/screens/5f1a00000000000000000d02/versions");
    fetchVersions(controller, project->screensByIdentifier(), recordInto(codes));
    ASSERT_TRUE(waitForAnswers(2));
    // Draining lets any further completion run, so a size of two shows the failure answered only
    // once.
    drainEvents();
    EXPECT_EQ(codes.size(), 2u);
    EXPECT_NE(codes.back(), 0);

    // A screen whose project is gone cannot name its path.
    const auto orphan = screen("orphan");
    // orphan was never handed to a project.
    fetchVersions(controller, std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> { { orphan->identifier(), orphan } },
        recordInto(codes));
    // Checked without waiting, because this answer comes before fetchVersions returns.
    EXPECT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes.back(), Error::findingFailedCode);
}

} // namespace
