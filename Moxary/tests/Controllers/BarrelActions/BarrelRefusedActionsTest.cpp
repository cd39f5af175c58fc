#include <Moxary/tests/Controllers/BarrelActions/BarrelActionTestSupport.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Controllers/BarrelTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::BarrelActions;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;
using namespace Moxary::Testing::BarrelSeed;
using Role = Quendle::BarrelMember::Role;
using Status = Quendle::Barrel::Status;
using LinkStatus = Quendle::Project::StyleguideLink::Status;

namespace {

// Every endpoint path the tests script or look up starts with this prefix.
QString apiPath(const std::string& path)
{
    return QStringLiteral("/api/") + QString::fromStdString(path);
}

// A 500 error reply that scripted endpoints answer with in place of their normal handling.
Standin::ScriptedReply refusal()
{
    return Standin::ScriptedReply::error(500, QStringLiteral("Oops"), QStringLiteral("Refused"));
}

// The actions under test act on active barrels; summary alone does not set the status.
template <class T> std::shared_ptr<T> activeBarrel(const std::string& identifier)
{
    auto barrel = summary<T>(identifier);
    barrel->status = Status::active;
    return barrel;
}

// Reads the pinned list for one source in its current order; the source must have an entry,
// because at is used.
std::vector<std::string> focusIdentifiers(const BarrelController& controller, const BarrelSource& source)
{
    std::vector<std::string> result;
    const auto lists = controller.focusBarrelItemsBySource();
    for (const auto& item : lists.at(source))
        result.push_back(item.barrel->identifier.rawValue);
    return result;
}

class BarrelRefusedActionsTest : public BarrelActionStandinTest
{
protected:
    // These three identifiers become the workspace section's project list, which the deletion and
    // transfer tests compare against.
    BarrelRefusedActionsTest()
        : BarrelActionStandinTest({ Identifier("a"), Identifier("b"), Identifier(weatherAppId) })
    { }

    void SetUp() override
    {
        BarrelActionStandinTest::SetUp();
        profile = memberOf(ada, Role::king);
        analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
    }
    // The global client is cleared before the base teardown so later tests do not record into this
    // fixture's client.
    void TearDown() override
    {
        Tracker::setClient(nullptr);
        BarrelActionStandinTest::TearDown();
    }

    // Starts an action and blocks until its completion runs. The outer optional records that the
    // completion ran and the inner one holds its error. A null task means nothing was sent; it
    // still counts as a failure, and so does a wait that times out, because both return a default
    // Error.
    std::optional<Error> run(const std::function<BarrelController::Task(BarrelController::Completion)>& action)
    {
        std::optional<std::optional<Error>> outcome;
        const auto task = action([&](const std::optional<Error>& error) { outcome = error; });
        EXPECT_TRUE(task);
        if (!task)
            return Error();
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(Error());
    }

    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics;
};

TEST_F(BarrelRefusedActionsTest, ARefusedProjectDeletionPutsItBackInItsListSectionAndPinnedPlace)
{
    auto project = activeBarrel<Quendle::Project>(weatherAppId);
    controller.setProjectsBySource({ { workspace, { activeBarrel<Quendle::Project>("a"), project } } });
    controller.setFocusBarrelItemsBySource({ { workspace,
        { { activeBarrel<Quendle::Project>("a"), BarrelIdentifier::Kind::project }, { project, BarrelIdentifier::Kind::project } } } });
    server.scriptReply("DELETE", apiPath("projects/" + weatherAppId), refusal());

    // The project is removed at once and put back when the refusal arrives.
    EXPECT_TRUE(run([&](auto done) { return controller.deleteProject(project, std::move(done)); }));
    // Restored at its former place, after "a".
    EXPECT_EQ(controller.projectsBySource().at(workspace).back(), project);
    EXPECT_EQ(organization->sections()->front()->projectIdentifiers,
        (std::vector { Identifier("a"), Identifier("b"), Identifier(weatherAppId) }));
    EXPECT_EQ(focusIdentifiers(controller, workspace), (std::vector<std::string> { "a", weatherAppId }));
    // A refused action records no analytics event.
    EXPECT_TRUE(analytics->events.empty());

    // Accepted, it is gone from the service too, and the event follows.
    EXPECT_FALSE(run([&](auto done) { return controller.deleteProject(project, std::move(done)); }));
    EXPECT_TRUE(server.record("project", QString::fromStdString(weatherAppId)).isEmpty());
    EXPECT_EQ(controller.projectsBySource().at(workspace).size(), 1u);
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events.front().name, "Deleted project");

    // A project no list holds sends nothing.
    EXPECT_FALSE(controller.deleteProject(project, [](const auto&) { FAIL(); }));
}

TEST_F(BarrelRefusedActionsTest, AnIdentifierStaysOnePathSegment)
{
    // An identifier that looks like a path must not reach another endpoint.
    auto project = activeBarrel<Quendle::Project>("../users/x?y");
    controller.setProjectsBySource({ { BarrelSource::personal(), { project } } });
    EXPECT_TRUE(run([&](auto done) { return controller.deleteProject(project, std::move(done)); }));
    const auto log = server.requestLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.front().method, "DELETE");
    // Slashes and the question mark are percent-encoded, so the whole identifier stays one segment
    // and nothing leaks into the query.
    EXPECT_EQ(log.front().encodedPath, QStringLiteral("/api/projects/..%2Fusers%2Fx%3Fy"));
    EXPECT_TRUE(log.front().query.isEmpty());
    // The request failed, so the project stays in the personal list exactly as before.
    EXPECT_EQ(controller.projectsBySource().at(BarrelSource::personal()), BarrelController::ProjectList { project });
}

TEST_F(BarrelRefusedActionsTest, ARefusedStyleguideDeletionRestoresItsChildrenDescendantsAndLinks)
{
    auto top = activeBarrel<Quendle::Styleguide>(designSystemId);
    auto first = activeBarrel<Quendle::Styleguide>("first");
    first->parentIdentifier = top->identifier;
    first->ancestorIdentifiers = { top->identifier };
    auto second = activeBarrel<Quendle::Styleguide>("second");
    second->parentIdentifier = top->identifier;
    second->ancestorIdentifiers = { top->identifier };
    auto grandchild = activeBarrel<Quendle::Styleguide>("grandchild");
    grandchild->parentIdentifier = first->identifier;
    grandchild->ancestorIdentifiers = { top->identifier, first->identifier };
    auto project = activeBarrel<Quendle::Project>("linked");
    // The link's status is invalid before the deletion, and the refusal must restore that value
    // rather than reset it to active.
    project->styleguideLink = std::make_shared<Quendle::Project::StyleguideLink>(top->identifier, LinkStatus::invalid, std::nullopt);
    controller.setStyleguidesBySource({ { workspace, { top, first, second, grandchild } } });
    controller.setProjectsBySource({ { workspace, { project } } });
    server.scriptReply("DELETE", apiPath("styleguides/" + designSystemId), refusal());

    // Deleting the top styleguide changes its children, their descendants and links to it; every
    // one of those edits must be undone.
    EXPECT_TRUE(run([&](auto done) { return controller.deleteStyleguide(top, std::move(done)); }));
    EXPECT_EQ(controller.styleguidesBySource().at(workspace).front(), top);
    EXPECT_EQ(first->parentIdentifier, top->identifier);
    EXPECT_EQ(second->parentIdentifier, top->identifier);
    EXPECT_EQ(grandchild->parentIdentifier, first->identifier);
    // The grandchild's full lineage, not just its parent, comes back in its former order.
    EXPECT_EQ(grandchild->ancestorIdentifiers, (std::vector { top->identifier, first->identifier }));
    ASSERT_TRUE(project->styleguideLink);
    EXPECT_EQ(project->styleguideLink->styleguideIdentifier, top->identifier);
    EXPECT_EQ(project->styleguideLink->status, LinkStatus::invalid);
}

TEST_F(BarrelRefusedActionsTest, ARefusedArchiveRestoresExactlyTheFamilyLinksLineageAndPinnedPlace)
{
    auto parent = activeBarrel<Quendle::Styleguide>("parent");
    auto archived = activeBarrel<Quendle::Styleguide>(designSystemId);
    archived->parentIdentifier = parent->identifier;
    archived->ancestorIdentifiers = { parent->identifier };
    // A descendant archived on its own before: it stays archived after the refusal.
    auto child = activeBarrel<Quendle::Styleguide>("child");
    child->status = Status::archived;
    child->parentIdentifier = archived->identifier;
    child->ancestorIdentifiers = { parent->identifier, archived->identifier };
    auto grandchild = activeBarrel<Quendle::Styleguide>("grandchild");
    grandchild->parentIdentifier = child->identifier;
    grandchild->ancestorIdentifiers = { parent->identifier, archived->identifier, child->identifier };
    auto toChild = activeBarrel<Quendle::Project>("to child");
    toChild->styleguideLink = std::make_shared<Quendle::Project::StyleguideLink>(child->identifier, LinkStatus::invalid, std::nullopt);
    auto toArchived = activeBarrel<Quendle::Project>("to archived");
    toArchived->styleguideLink = std::make_shared<Quendle::Project::StyleguideLink>(archived->identifier, LinkStatus::active, std::nullopt);
    controller.setStyleguidesBySource({ { workspace, { parent, archived, child, grandchild } } });
    controller.setProjectsBySource({ { workspace, { toChild, toArchived } } });
    controller.setFocusBarrelItemsBySource({ { workspace,
        { { archived, BarrelIdentifier::Kind::styleguide }, { toChild, BarrelIdentifier::Kind::project } } } });
    // The archive endpoint answers with an error and an empty JSON body.
    server.scriptReply("POST", apiPath("styleguides/" + designSystemId + "/archive"), Standin::ScriptedReply { 500, "{}", {}, 300 });

    std::optional<std::optional<Error>> outcome;
    // The task must exist; the error is checked after the wait below.
    ASSERT_TRUE(controller.archiveBarrel(archived, [&](const auto& error) { outcome = error; }));
    // Applied at once.
    EXPECT_EQ(archived->status, Status::archived);
    // Archiving reaches descendants: the grandchild is archived with its ancestor.
    EXPECT_EQ(grandchild->status, Status::archived);
    EXPECT_FALSE(archived->parentIdentifier);
    // Archiving clears the parent link and drops the styleguide from the pinned list before the
    // server answers.
    EXPECT_EQ(focusIdentifiers(controller, workspace), std::vector<std::string> { "to child" });
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(*outcome);

    EXPECT_EQ(archived->status, Status::active);
    // The child was archived before this action, so the rollback keeps it archived while restoring
    // what the action itself changed.
    EXPECT_EQ(child->status, Status::archived);
    EXPECT_EQ(grandchild->status, Status::active);
    EXPECT_EQ(toChild->styleguideLink->status, LinkStatus::invalid);
    // Each link gets back its own former status: invalid stays invalid, active stays active.
    EXPECT_EQ(toArchived->styleguideLink->status, LinkStatus::active);
    EXPECT_EQ(archived->parentIdentifier, parent->identifier);
    EXPECT_EQ(archived->ancestorIdentifiers, std::vector { parent->identifier });
    EXPECT_EQ(grandchild->ancestorIdentifiers, (std::vector { parent->identifier, archived->identifier, child->identifier }));
    // The styleguide returns to its former place ahead of the project.
    EXPECT_EQ(focusIdentifiers(controller, workspace), (std::vector<std::string> { designSystemId, "to child" }));
}

TEST_F(BarrelRefusedActionsTest, ArchivingAndActivationAreStoredByTheService)
{
    auto project = activeBarrel<Quendle::Project>(checkoutId);
    controller.setProjectsBySource({ { workspace, { project } } });
    EXPECT_FALSE(run([&](auto done) { return controller.archiveBarrel(project, std::move(done)); }));
    // The service's stored record, not only the local barrel, carries the new status.
    EXPECT_EQ(QJsonDocument::fromJson(server.record("project", QString::fromStdString(checkoutId))).object().value("status"), "archived");
    EXPECT_FALSE(run([&](auto done) { return controller.activateBarrel(project, std::move(done)); }));
    EXPECT_EQ(QJsonDocument::fromJson(server.record("project", QString::fromStdString(checkoutId))).object().value("status"), "active");
    // An activation the service refuses leaves the barrel archived as it was.
    project->status = Status::archived;
    server.scriptReply("POST", apiPath("projects/" + checkoutId + "/activate"), refusal());
    EXPECT_TRUE(run([&](auto done) { return controller.activateBarrel(project, std::move(done)); }));
    // The status is exactly what it was before the call, not the value the request asked for.
    EXPECT_EQ(project->status, Status::archived);
}

TEST_F(BarrelRefusedActionsTest, PinningIntoAFullListDisplacesTheFirstItemAndARefusalBringsItBack)
{
    std::vector<BarrelController::FocusBarrelItem> items;
    for (int i = 0; i < 6; ++i)
        items.push_back({ activeBarrel<Quendle::Project>("f" + std::to_string(i)), BarrelIdentifier::Kind::project });
    controller.setFocusBarrelItemsBySource({ { workspace, items } });
    auto styleguide = activeBarrel<Quendle::Styleguide>(designSystemId);
    controller.setStyleguidesBySource({ { workspace, { styleguide } } });
    const QString path = apiPath("organizations/" + workspaceId + "/members/") + ada + "/focus";
    server.scriptReply("POST", path, Standin::ScriptedReply { 500, "{}", {}, 300 });

    std::optional<std::optional<Error>> outcome;
    ASSERT_TRUE(controller.pinBarrel(styleguide, [&](const auto& error) { outcome = error; }));
    EXPECT_EQ(focusIdentifiers(controller, workspace),
        (std::vector<std::string> { "f1", "f2", "f3", "f4", "f5", designSystemId }));
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    // The refusal puts f0 back at the front and removes the new pin.
    EXPECT_EQ(focusIdentifiers(controller, workspace), (std::vector<std::string> { "f0", "f1", "f2", "f3", "f4", "f5" }));
    const auto sent = server.requests("POST", path);
    ASSERT_EQ(sent.size(), 1);
    // The request body carries only the pinned barrel's identifier under "stid".
    EXPECT_EQ(bodyOf(sent.front()), (QJsonObject { { "stid", QString::fromStdString(designSystemId) } }));
    EXPECT_TRUE(analytics->events.empty());

    // Accepted, then unpinned with a refusal: back at its place.
    EXPECT_FALSE(run([&](auto done) { return controller.pinBarrel(styleguide, std::move(done)); }));
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events.back().name, "Pinned styleguide");
    server.scriptReply("DELETE", path, refusal());
    EXPECT_TRUE(run([&](auto done) { return controller.unpinBarrel(styleguide, true, std::move(done)); }));
    // After the refused unpin the styleguide is back at the end, where it was.
    EXPECT_EQ(focusIdentifiers(controller, workspace).back(), designSystemId);
    EXPECT_FALSE(run([&](auto done) { return controller.unpinBarrel(styleguide, true, std::move(done)); }));
    EXPECT_EQ(analytics->events.back().name, "Unpinned styleguide");
    const auto stored = QJsonDocument::fromJson(server.record("focus", QString::fromStdString(workspaceId) + ":" + ada)).object();
    // After the accepted unpin, the service's stored pinned list for this member no longer
    // mentions the styleguide.
    EXPECT_FALSE(QJsonDocument(stored).toJson().contains(QByteArray::fromStdString(designSystemId)));

    // Personal barrels have no pinned list.
    auto personal = activeBarrel<Quendle::Project>("personal");
    controller.setProjectsBySource({ { BarrelSource::personal(), { personal } } });
    // Both calls return no task and never call their completions.
    EXPECT_FALSE(controller.pinBarrel(personal, [](const auto&) { FAIL(); }));
    EXPECT_FALSE(controller.unpinBarrel(personal, false, [](const auto&) { FAIL(); }));
}

TEST_F(BarrelRefusedActionsTest, ARefusedLeaveBringsBackTheMemberAndThePersonalBarrel)
{
    // The service never lets an owner leave.
    const std::string personalId = "5f1a00000000000000000c03";
    auto project = activeBarrel<Quendle::Project>(personalId);
    auto me = memberOf(ada, Role::owner);
    project->setMembers({ me, memberOf(ben, Role::user) });
    controller.setProjectsBySource({ { BarrelSource::personal(), { activeBarrel<Quendle::Project>("x"), project } } });

    const auto error = run([&](auto done) { return controller.leaveBarrel(project, std::move(done)); });
    EXPECT_TRUE(error);
    // Exactly one request was sent, so the error is the service's refusal and not a local check.
    EXPECT_EQ(server.requests("DELETE", apiPath("projects/" + personalId + "/users/") + ada).size(), 1);
    // The project returns to the end of the personal list, after "x".
    EXPECT_EQ(controller.projectsBySource().at(BarrelSource::personal()).back(), project);
    ASSERT_EQ(project->members().size(), 2u);
    // The restored member object is the same object as before, but it is now last: it comes back
    // after ben instead of in its first place.
    EXPECT_EQ(project->members().back(), me);
}

TEST_F(BarrelRefusedActionsTest, AnUnrestrictedMemberLeavingAWorkspaceBarrelKeepsItListed)
{
    session->token = QString::fromUtf8(server.issueToken(ben));
    setSignedInUser(ben);
    // Ben is a knight in the workspace, so leaving a workspace project removes only his
    // membership.
    profile = memberOf(ben, Role::knight);
    auto project = activeBarrel<Quendle::Project>(weatherAppId);
    project->setMembers({ memberOf(ada, Role::owner), memberOf(ben, Role::user) });
    controller.setProjectsBySource({ { workspace, { project } } });

    EXPECT_FALSE(run([&](auto done) { return controller.leaveBarrel(project, std::move(done)); }));
    EXPECT_EQ(controller.projectsBySource().at(workspace).size(), 1u);
    ASSERT_EQ(project->members().size(), 1u);
    // Only ada remains, and the project stays listed because it still belongs to the workspace.
    EXPECT_EQ(QString::fromStdString(project->members().front()->user->identifier.rawValue), ada);
}

TEST_F(BarrelRefusedActionsTest, ATransferToAMemberMovesTheProjectWithTheAnsweredRoles)
{
    auto project = activeBarrel<Quendle::Project>(weatherAppId);
    auto target = memberOf(ben, Role::user);
    project->setMembers({ memberOf(ada, Role::owner), target });
    controller.setProjectsBySource({ { workspace, { project } } });
    controller.setFocusBarrelItemsBySource({ { workspace, { { project, BarrelIdentifier::Kind::project } } } });
    // Without the destination's list loaded nothing is sent.
    EXPECT_FALSE(controller.transferOwnership(project, target, [](const auto&) { FAIL(); }));

    controller.setProjectsBySource({ { workspace, { project } }, { BarrelSource::personal(), {} } });
    // The versions of loaded screens are fetched again for their new place.
    project->setScreensByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>>());
    std::vector<std::shared_ptr<Quendle::Project>> refreshed;
    controller.setScreenVersionsRefresher([&](const auto& moved) { refreshed.push_back(moved); });
    EXPECT_FALSE(run([&](auto done) { return controller.transferOwnership(project, target, std::move(done)); }));
    // The refresher is called once, with the moved project.
    EXPECT_EQ(refreshed, std::vector { project });
    EXPECT_EQ(server.requests("POST", apiPath("projects/" + weatherAppId + "/users/") + ben + "/ownership").size(), 1);
    EXPECT_EQ(project->members()[0]->role, Role::admin);
    // The roles come from the service's answer: ada becomes admin and ben becomes owner.
    EXPECT_EQ(project->members()[1]->role, Role::owner);
    EXPECT_EQ(source(*project), BarrelSource::personal());
    EXPECT_TRUE(controller.focusBarrelItemsBySource().at(workspace).empty());
    // The transfer removes the project from the workspace's pinned list and from its section.
    EXPECT_EQ(organization->sections()->front()->projectIdentifiers, (std::vector { Identifier("a"), Identifier("b") }));
}

TEST_F(BarrelRefusedActionsTest, ATransferAnswerWithoutMembersIsAnErrorAndMovesNothing)
{
    auto styleguide = activeBarrel<Quendle::Styleguide>(designSystemId);
    controller.setStyleguidesBySource({ { workspace, { styleguide } } });
    auto stranger = std::make_shared<Quendle::Organization>();
    stranger->identifier = Identifier(workspaceId);
    // Only the loaded workspace object itself is a destination.
    EXPECT_FALSE(controller.transferOwnership(styleguide, stranger, [](const auto&) { FAIL(); }));

    server.scriptReply("POST", apiPath("styleguides/" + designSystemId + "/organizations/" + workspaceId + "/ownership"),
        Standin::ScriptedReply { 200, "{\"name\": \"Demo\"}", {}, 0 });
    const auto error = run([&](auto done) { return controller.transferOwnership(styleguide, organization, std::move(done)); });
    ASSERT_TRUE(error);
    // The answer lacks the members a transfer needs, so it is treated as a finding failure.
    EXPECT_EQ(error->code(), Error::findingFailedCode);
    // The failed transfer leaves the styleguide in the workspace list.
    EXPECT_EQ(controller.styleguidesBySource().at(workspace).size(), 1u);
}

} // namespace
