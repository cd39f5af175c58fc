/*
 * Checks how OrganizationController adds a workspace the user has just joined, and how removing a
 * workspace affects BarrelController's per-source lists, against the Standin server. SetUp signs
 * the user in with an issued token and gives both controllers one client. It also hands the
 * organization controller the barrel controller and a signed-in identifier. The `add` helper turns
 * the completion into a code, with 0 for success. Tests that need the organization list call
 * `loadList` first. The recorder watches only organizationsDidChangeNotification.
 */
#include "SectionTestSupport.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <Quendle/Project.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

const QString ada = QStringLiteral("5f1a00000000000000000a01");
const Quendle::Identifier demoWorkspace("5f1a00000000000000000b01");
const Quendle::Identifier sideStudio("5f1a00000000000000000b02");

class OrganizationJoiningTest : public StandinTest
{
protected:
    void SetUp() override
    {
        // The base setup comes first because the server and session used below come from it.
        StandinTest::SetUp();
        session->token = QString::fromUtf8(server.issueToken(ada));
        client = makeClient();
        controller.setNetworkClient(client.get());
        controller.setBarrelController(&barrels);
        // The organization controller gets the signed-in user from this callback, and it is the
        // issued user here.
        controller.setSignedInUserIdentifier([] { return std::optional(Quendle::Identifier(ada.toStdString())); });
        barrels.setNetworkClient(client.get());
    }

    void loadList()
    {
        bool done = false;
        controller.fetchOrganizations([&](const auto&, const auto&) { done = true; });
        // The fetch is asynchronous, so the test waits until its completion has run.
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }

    // The workspace as a push says the user joined it: a fresh object, not the listed one.
    std::shared_ptr<Quendle::Organization> joined() const
    {
        // Built fresh each call, so it matches the listed workspace in content but is a different
        // object.
        return std::make_shared<Quendle::Organization>(sideStudio, "Side Studio");
    }

    std::optional<int> add(const std::shared_ptr<Quendle::Organization>& organization)
    {
        std::optional<int> code;
        // The code is 0 on success and the error's code otherwise.
        controller.addOrganization(organization, [&](const std::optional<Error>& error) { code = error ? error->code() : 0; });
        // The result of the wait is ignored, so a call that never completes yields nullopt.
        waitUntil([&] { return code.has_value(); });
        return code;
    }

    NotificationCenter center;
    OrganizationController controller { &center };
    BarrelController barrels { &center };
    std::unique_ptr<NetworkClient> client;
    SectionNotificationRecorder recorder { center, { OrganizationController::organizationsDidChangeNotification } };
};

TEST_F(OrganizationJoiningTest, AWorkspaceAlreadyAddedOrAListNotLoadedIsRefusedBeforeAnyRequest)
{
    // With no list loaded yet, the add is refused with alreadyAddedCode and no request is made.
    EXPECT_EQ(add(joined()), OrganizationController::alreadyAddedCode);
    EXPECT_TRUE(server.requestLog().isEmpty());

    loadList();
    server.clearRequestLog();
    // Once loaded, the list already holds sideStudio, so the add is again refused before any
    // request.
    EXPECT_EQ(add(joined()), OrganizationController::alreadyAddedCode);
    EXPECT_TRUE(server.requestLog().isEmpty());
}

TEST_F(OrganizationJoiningTest, AJoinedWorkspaceIsLoadedCompletelyBeforeItIsListedLast)
{
    loadList();
    // Removing sideStudio first leaves one workspace and lets it be added back.
    controller.removeOrganization(controller.organization(sideStudio));
    ASSERT_EQ(controller.organizations()->size(), 1u);
    // Cleared so that only the add's notification is counted.
    recorder.all.clear();
    // A failed member list does not stop the add.
    server.scriptReply("GET", QStringLiteral("/api/v3/organizations/5f1a00000000000000000b02/members"),
        Standin::ScriptedReply::error(500, QStringLiteral("Oops"), QStringLiteral("Broken")));

    const auto studio = joined();
    // The add succeeds despite the scripted 500 on the member list.
    EXPECT_EQ(add(studio), 0);
    ASSERT_EQ(controller.organizations()->size(), 2u);
    // The very object passed in is listed, at the end.
    EXPECT_EQ(controller.organizations()->back(), studio);
    ASSERT_EQ(recorder.all.size(), 1u);
    // One insert notification comes, at index 1, the new last place.
    EXPECT_EQ(recorder.all[0].type, ChangeType::insert);
    EXPECT_EQ(recorder.all[0].index, 1);
    // Three sections, detail, a member profile and both barrel lists are in place by the time the
    // completion has run.
    ASSERT_TRUE(studio->sections());
    EXPECT_EQ(studio->sections()->size(), 3u);
    EXPECT_TRUE(controller.isDetailed(sideStudio));
    EXPECT_TRUE(controller.memberProfile(sideStudio));
    EXPECT_TRUE(barrels.projectsBySource().contains(BarrelSource::organization(sideStudio)));
    EXPECT_TRUE(barrels.styleguidesBySource().contains(BarrelSource::organization(sideStudio)));
}

TEST_F(OrganizationJoiningTest, AFailedLoadLeavesNothingOfTheWorkspaceBehind)
{
    loadList();
    controller.removeOrganization(controller.organization(sideStudio));
    // A 500 on the styleguide list makes the whole add fail.
    server.scriptReply("GET", QStringLiteral("/api/v2/organizations/5f1a00000000000000000b02/styleguides"),
        Standin::ScriptedReply::error(500, QStringLiteral("Oops"), QStringLiteral("Broken")));
    const auto code = add(joined());
    ASSERT_TRUE(code);
    EXPECT_NE(*code, 0);
    // Nothing of the workspace stays: the list is back to one entry, with no member profile and no
    // barrel list for it.
    EXPECT_EQ(controller.organizations()->size(), 1u);
    EXPECT_FALSE(controller.memberProfile(sideStudio));
    EXPECT_FALSE(barrels.projectsBySource().contains(BarrelSource::organization(sideStudio)));
    EXPECT_FALSE(barrels.styleguidesBySource().contains(BarrelSource::organization(sideStudio)));
}

TEST_F(OrganizationJoiningTest, ALeftWorkspaceGivesUpItsBarrelLists)
{
    loadList();
    const auto demo = controller.organization(demoWorkspace);
    std::vector<int> codes;
    // Gives the barrel controller a project list under the demo workspace's source.
    barrels.fetchProjects(BarrelSource::organization(demoWorkspace), false,
        [&](const auto& error) { codes.push_back(error ? 1 : 0); });
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    ASSERT_TRUE(barrels.projectsBySource().contains(BarrelSource::organization(demoWorkspace)));

    // An equal copy is not the listed workspace.
    controller.removeOrganization(std::make_shared<Quendle::Organization>(demoWorkspace, "Demo Workspace"));
    // The removal matched nothing, so the barrel list is kept.
    EXPECT_TRUE(barrels.projectsBySource().contains(BarrelSource::organization(demoWorkspace)));

    // Removing the listed object drops its project list and the workspace itself.
    controller.removeOrganization(demo);
    EXPECT_FALSE(barrels.projectsBySource().contains(BarrelSource::organization(demoWorkspace)));
    EXPECT_FALSE(controller.organization(demoWorkspace));
}

} // namespace
