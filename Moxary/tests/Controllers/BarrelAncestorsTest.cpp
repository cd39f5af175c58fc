/*
 * Tests how ancestor styleguides are resolved and loaded. Two plain tests cover ancestorChain,
 * which lists ancestors nearest first, and CompletionGroup, which merges several completions into
 * one answer. The fixture runs against a standin server. SetUp issues a token, signs in the seeded
 * user ada, loads the workspace's projects and styleguides, picks the brandSite project and clears
 * the request log, so each test counts only its own requests. TearDown signs the shared user out
 * again.
 */
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/CompletionGroup.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Controllers/BarrelTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;
using namespace Moxary::Testing::BarrelSeed;

namespace {

// Identifiers of seeded barrels: the brandSite project and three styleguides the tests expect as
// its ancestors, with core the farthest and forms the nearest.
const Identifier brandSite("5f1a00000000000000000c04");
const Identifier core("5f1a00000000000000000h03");
const Identifier web("5f1a00000000000000000h04");
const Identifier forms("5f1a00000000000000000h05");

TEST(AncestorChainTest, NearestFirstAndOnlyThroughAnActiveLink)
{
    auto styleguide = std::make_shared<Quendle::Styleguide>();
    // With no ancestor identifiers, the chain is absent.
    EXPECT_FALSE(ancestorChain(*styleguide));
    styleguide->ancestorIdentifiers = { Identifier("A"), Identifier("B"), Identifier("C") };
    // Stored root first, A B C comes back reversed.
    EXPECT_EQ(ancestorChain(*styleguide),
        (std::vector<Identifier> { Identifier("C"), Identifier("B"), Identifier("A") }));

    using Link = Quendle::Project::StyleguideLink;
    auto project = std::make_shared<Quendle::Project>();
    project->styleguideLink = std::make_shared<Link>(
        Identifier("S"), Link::Status::active, std::vector<Identifier> { Identifier("A"), Identifier("B") });
    // A project's chain starts with its linked styleguide S, followed by the link's ancestors
    // reversed.
    EXPECT_EQ(ancestorChain(*project),
        (std::vector<Identifier> { Identifier("S"), Identifier("B"), Identifier("A") }));
    // An archived link, or an active link without an ancestor list, gives no chain.
    project->styleguideLink->status = Link::Status::archived;
    EXPECT_FALSE(ancestorChain(*project));
    project->styleguideLink->status = Link::Status::active;
    project->styleguideLink->ancestorStyleguideIdentifiers.reset();
    EXPECT_FALSE(ancestorChain(*project));
}

TEST(CompletionGroupTest, AnswersOnceWithNothingOrTheFirstFailure)
{
    std::vector<std::optional<int>> answers;
    // Records the error code of each answer, or nullopt for success.
    const auto record = [&](const std::optional<Error>& error) {
        answers.push_back(error ? std::optional(error->code()) : std::nullopt);
    };
    // A group sealed with nothing added answers once, with no error.
    CompletionGroup::make(record)->seal();
    EXPECT_EQ(answers, (std::vector<std::optional<int>> { std::nullopt }));

    auto group = CompletionGroup::make(record);
    auto first = group->add();
    auto second = group->add();
    group->seal();
    // Failures arrive out of order. The first one, code 7, answers the group; the later failure
    // and first's second call add nothing.
    second(Error(QStringLiteral("d"), 7));
    first(Error(QStringLiteral("d"), 8));
    first(std::nullopt);
    EXPECT_EQ(answers, (std::vector<std::optional<int>> { std::nullopt, 7 }));

    // A completion that succeeds before seal gives no answer until the group is sealed.
    group = CompletionGroup::make(record);
    auto only = group->add();
    only(std::nullopt);
    EXPECT_EQ(answers.size(), 2u); // not sealed yet
    group->seal();
    EXPECT_EQ(answers.size(), 3u);
}

class BarrelAncestorsTest : public Testing::StandinTest
{
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        session->token = QString::fromUtf8(server.issueToken(ada));
        UserController::shared().setUser(std::make_shared<Quendle::SignedInUser>(
            Quendle::User(Identifier(ada.toStdString())), std::nullopt));
        client = makeClient();
        controller.setNetworkClient(client.get());
        // Both fetches answer asynchronously, so SetUp waits for both callbacks before reading the
        // loaded barrels.
        int loaded = 0;
        controller.fetchProjects(workspace, false, [&](const auto&) { ++loaded; });
        controller.fetchStyleguides(workspace, false, [&](const auto&) { ++loaded; });
        ASSERT_TRUE(waitUntil([&] { return loaded == 2; }));
        project = controller.barrel(brandSite)->barrel;
        // Fetch requests are dropped from the log so tests count only their own.
        server.clearRequestLog();
    }
    // UserController::shared() is process wide, so the user is cleared to keep it from reaching
    // other tests.
    void TearDown() override { UserController::shared().setUser(nullptr); }

    NotificationCenter center;
    BarrelController controller { &center };
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<Quendle::Barrel> project;
};

TEST_F(BarrelAncestorsTest, ALinkedProjectSeesThreeLevelsNearestFirst)
{
    // Three ancestors, nearest first: forms, then web, then core.
    EXPECT_EQ(identifierTexts(controller.ancestorStyleguides(*project)),
        (std::vector<std::string> { forms.rawValue, web.rawValue, core.rawValue }));

    std::vector<int> codes;
    // The callback records 0 on success or the error's code.
    controller.loadAncestorStyleguides(project, [&](const auto& error) { codes.push_back(error ? error->code() : 0); });
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.front(), 0);
    // After loading, each ancestor is detailed, and one request was made per ancestor.
    for (const auto& identifier : { core, web, forms })
        EXPECT_TRUE(controller.isDetailed(identifier)) << identifier.rawValue;
    const auto log = server.requestLog();
    EXPECT_EQ(log.size(), 3);
    // The user belongs to each: no request names the project.
    for (const auto& request : log)
        EXPECT_FALSE(request.hasHeader("Moxary-Project-Id"));

    // Already detailed: answered without a request.
    controller.loadAncestorStyleguides(project, [&](const auto& error) { codes.push_back(error ? error->code() : 0); });
    // codes grew without any wait, so the answer came synchronously.
    EXPECT_EQ(codes.size(), 2u);
    EXPECT_EQ(server.requestLog().size(), 3);
}

TEST_F(BarrelAncestorsTest, AnAncestorNoListHoldsIsFetchedThroughTheOpenedBarrel)
{
    // Only forms stays in a list, so core and web are held by no list.
    controller.setStyleguidesBySource({ { workspace, { std::static_pointer_cast<Quendle::Styleguide>(
                                                            controller.barrel(forms)->barrel) } } });
    std::vector<int> codes;
    controller.loadAncestorStyleguides(project, [&](const auto& error) { codes.push_back(error ? error->code() : 0); });
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes.front(), 0);
    // Ancestors fetched this way are kept as observed styleguides.
    EXPECT_TRUE(controller.observedStyleguidesByIdentifier().contains(core));
    EXPECT_TRUE(controller.observedStyleguidesByIdentifier().contains(web));
    const auto fetched = server.requests("GET", QStringLiteral("/api/styleguides/") + QString::fromStdString(core.rawValue));
    ASSERT_EQ(fetched.size(), 1);
    // The fetch for core names brandSite in the Moxary-Project-Id header.
    EXPECT_EQ(fetched.front().header("Moxary-Project-Id"), QByteArray::fromStdString(brandSite.rawValue));
    // Observed ancestors count for the inherited values.
    EXPECT_EQ(controller.ancestorStyleguides(*project).size(), 3u);
}

TEST_F(BarrelAncestorsTest, OneFailingAncestorFailsTheLoad)
{
    // The request for web fails with status 500.
    server.scriptReply("GET", QStringLiteral("/api/styleguides/") + QString::fromStdString(web.rawValue),
        Standin::ScriptedReply::error(500, "Oops", "Broken"));
    std::vector<int> codes;
    controller.loadAncestorStyleguides(project, [&](const auto& error) { codes.push_back(error ? error->code() : 0); });
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    // A failed load gives a non-zero code.
    EXPECT_NE(codes.front(), 0);
    // Once pending events have run, no second answer appears.
    Testing::drainEvents();
    EXPECT_EQ(codes.size(), 1u);
}

TEST_F(BarrelAncestorsTest, APersonalDescendantKeepsARemovedAncestorFindable)
{
    const auto styleguide = controller.barrel(core)->barrel;
    // core is made personal; while the user is a member, no descendant is kept.
    setSource(*styleguide, BarrelSource::personal());
    // The user is a member: nothing to keep.
    EXPECT_FALSE(controller.loadedPersonalDescendant(*styleguide));
    styleguide->setMembers({});
    // With no members but no personal project loaded, there is still none.
    EXPECT_FALSE(controller.loadedPersonalDescendant(*styleguide));
    controller.setProjectsBySource({ { BarrelSource::personal(), { std::static_pointer_cast<Quendle::Project>(project) } } });
    // After the personal projects list holds the project, core's source is set again. The project,
    // whose ancestors include core, is then returned.
    setSource(*styleguide, BarrelSource::personal());
    EXPECT_EQ(controller.loadedPersonalDescendant(*styleguide), project);
}

} // namespace
