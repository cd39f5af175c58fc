/*
 * Runs BarrelController's create and copy calls against the test server and checks what was sent
 * and how the controller's lists and the organization's sections change. The fixture puts "other",
 * the weather app and "last" in section "sec", so a copy can be seen landing next to its original.
 * Each test starts a call with a callback or as a future, waits with waitUntil for the answer,
 * then reads recorded requests by method and path. Scripted replies stand in for the server's
 * answer on one path, to feed missing identifiers, unusual order objects or malformed values.
 */
#include <Moxary/tests/Controllers/BarrelActions/BarrelActionTestSupport.h>
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ErrorException.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Controllers/BarrelTestSupport.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::BarrelActions;
using Moxary::Testing::waitUntil;
using Quendle::Identifier;
using namespace Moxary::Testing::BarrelSeed;

namespace {

// Requests are recorded under their full path, so tests name endpoints relative to "/api/".
QString apiPath(const QString& path)
{
    return QStringLiteral("/api/") + path;
}

class BarrelCreationAndCopiesTest : public BarrelActionStandinTest
{
protected:
    // The order is fixed: copy tests expect a copy right after the weather app and before "last".
    BarrelCreationAndCopiesTest()
        : BarrelActionStandinTest({ Identifier("other"), Identifier(weatherAppId), Identifier("last") })
    { }
};

TEST_F(BarrelCreationAndCopiesTest, ACreatedProjectIsSentWhole_GetsTheServicesIdentifierAndIsListedOnce)
{
    // The personal list already holds "mine", so the new project must be appended rather than
    // replace the list.
    controller.setProjectsBySource({ { BarrelSource::personal(), { summary<Quendle::Project>("mine") } } });
    std::shared_ptr<Quendle::Project> created;
    std::optional<Error> failure;
    bool answered = false;
    // The returned task is truthy when a request was started; the signed-out case below gets a
    // falsy one.
    const auto task = controller.createProject({ .name = "Fresh", .kind = Quendle::Barrel::Kind::iOS },
        Identifier("sec"), [&](const auto& project, const auto& error) {
            created = project;
            failure = error;
            answered = true;
        });
    ASSERT_TRUE(task);
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    // The message is built only when the assertion fails, so failure is dereferenced only when it
    // holds an error.
    ASSERT_FALSE(failure) << failure->description().toStdString();
    ASSERT_TRUE(created);

    const auto sent = server.requests("POST", apiPath("projects"));
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject body = bodyOf(sent.front());
    EXPECT_EQ(body.value("name").toString(), "Fresh");
    // The iOS kind is sent as "ios" and the section identifier under "oseid".
    EXPECT_EQ(body.value("type").toString(), "ios");
    EXPECT_EQ(body.value("oseid").toString(), "sec");
    // A project sends no density, or null; styleguides are sent with density 1.
    EXPECT_FALSE(body.contains("densityScale") && !body.value("densityScale").isNull());

    EXPECT_FALSE(created->identifier.isLocal());
    // The service's identifier replaces any local one, and the server holds a record under it.
    EXPECT_FALSE(server.record("project", QString::fromStdString(created->identifier.rawValue)).isEmpty());
    ASSERT_EQ(created->members().size(), 1u);
    EXPECT_EQ(created->members().front()->role, Quendle::BarrelMember::Role::owner);
    const auto listed = controller.projectsBySource().at(BarrelSource::personal());
    // The created object is listed exactly once, at the end of the personal list.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), created), 1);
    EXPECT_EQ(listed.back(), created);
}

TEST_F(BarrelCreationAndCopiesTest, AStyleguideIsSentWithDensityOneAndTakesTheAnsweredAncestors)
{
    const std::string parent = "5f1a00000000000000000h03";
    std::shared_ptr<Quendle::Styleguide> created;
    controller.createStyleguide({ .name = "Child", .workspace = Identifier(workspaceId) }, Identifier(parent),
        [&](const auto& styleguide, const auto&) { created = styleguide; });
    ASSERT_TRUE(waitUntil([&] { return created != nullptr; }));
    const auto sent = server.requests("POST", apiPath("organizations/") + QString::fromStdString(workspaceId) + "/styleguides");
    ASSERT_EQ(sent.size(), 1);
    // The new styleguide is sent with density 1 and the parent identifier passed in.
    EXPECT_EQ(bodyOf(sent.front()).value("densityScale").toDouble(), 1);
    EXPECT_EQ(bodyOf(sent.front()).value("parent").toString().toStdString(), parent);
    // Ancestors come from the service's answer, which here names only the parent.
    EXPECT_EQ(created->ancestorIdentifiers, std::vector<Identifier> { Identifier(parent) });
    // The workspace profile was not loaded: the creator has no role.
    EXPECT_FALSE(created->members().front()->role);
    // No list of the workspace was loaded, so none changed.
    EXPECT_TRUE(controller.styleguidesBySource().empty());
}

TEST_F(BarrelCreationAndCopiesTest, CreationFailuresReachTheCallerAndTheFutureAlwaysEnds)
{
    // An answer without an identifier is an error, and nothing is listed.
    controller.setProjectsBySource({ { BarrelSource::personal(), {} } });
    // Status 200 with a body that has no "_id": the creation must fail.
    server.scriptReply("POST", apiPath("projects"), Standin::ScriptedReply { 200, "{\"name\": \"x\"}", {}, 0 });
    std::vector<int> codes;
    controller.createProject({ .name = "x" }, std::nullopt,
        [&](const auto& project, const auto& error) { codes.push_back(project ? 0 : error ? error->code() : 1); });
    ASSERT_TRUE(waitUntil([&] { return codes.size() == 1; }));
    // The missing identifier is reported with Error::findingFailedCode.
    EXPECT_EQ(codes.front(), Error::findingFailedCode);
    EXPECT_TRUE(controller.projectsBySource().at(BarrelSource::personal()).empty());

    // Signed out, the callback form sends nothing; the future is rejected rather than left open.
    setSignedInUser(std::nullopt);
    server.clearRequestLog();
    // Signed out, the callback form returns falsy and never calls back, so codes keeps its single
    // entry.
    EXPECT_FALSE(controller.createProject({ .name = "y" }, std::nullopt, [&](const auto&, const auto&) { codes.push_back(2); }));
    auto future = controller.createProject(BarrelController::NewBarrel { .name = "z" }, std::nullopt);
    // The future form finishes rejected instead of staying open, and result() throws
    // ErrorException.
    ASSERT_TRUE(waitUntil([&] { return future.isFinished(); }));
    EXPECT_THROW(future.result(), ErrorException);
    EXPECT_EQ(codes.size(), 1u);
    // Neither signed-out form reached the server.
    EXPECT_TRUE(server.requestLog().isEmpty());
}

TEST_F(BarrelCreationAndCopiesTest, ACreatedBarrelTakesTheMemberLimitTheServiceAnswers)
{
    struct Case
    {
        const char* answer;
        std::optional<std::int64_t> limit;
    };
    // A numeric maxUserLimit becomes maxMemberCount; a missing value or a string gives no limit
    // without failing the creation.
    const Case cases[] = {
        { R"({"_id":"5f1a00000000000000000n01","maxUserLimit":12})", 12 },
        { R"({"_id":"5f1a00000000000000000n02"})", std::nullopt },
        { R"({"_id":"5f1a00000000000000000n03","maxUserLimit":"many"})", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        server.scriptReply("POST", apiPath("projects"), Standin::ScriptedReply { 200, c.answer, {}, 0 });
        // With no workspace given, styleguides are posted to "styleguides", so both kinds get the
        // same scripted answer.
        server.scriptReply("POST", apiPath("styleguides"), Standin::ScriptedReply { 200, c.answer, {}, 0 });
        std::shared_ptr<Quendle::Project> project;
        std::shared_ptr<Quendle::Styleguide> styleguide;
        controller.createProject({ .name = "Limited" }, std::nullopt, [&](const auto& created, const auto&) {
            project = created;
        });
        controller.createStyleguide({ .name = "Limited" }, std::nullopt, [&](const auto& created, const auto&) {
            styleguide = created;
        });
        // Both requests run at once, and the wait ends only when both objects have arrived.
        ASSERT_TRUE(waitUntil([&] { return project && styleguide; }));
        EXPECT_EQ(project->maxMemberCount, c.limit);
        EXPECT_EQ(styleguide->maxMemberCount, c.limit);
    }
}

TEST_F(BarrelCreationAndCopiesTest, APromisedProjectResolvesWithTheListedObject)
{
    auto future = controller.createProject(BarrelController::NewBarrel { .name = "Promised" }, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return future.isFinished(); }));
    // The future holds exactly one result: the listed project, carrying the service's identifier.
    ASSERT_EQ(future.resultCount(), 1);
    EXPECT_EQ(future.result()->name, "Promised");
    EXPECT_FALSE(future.result()->identifier.isLocal());
}

TEST_F(BarrelCreationAndCopiesTest, AWorkspaceProjectCopyLandsRightAfterTheOriginalInItsSection)
{
    auto original = summary<Quendle::Project>(weatherAppId);
    original->styleguideLink = std::make_shared<Quendle::Project::StyleguideLink>(
        Identifier(designSystemId), Quendle::Project::StyleguideLink::Status::active, std::nullopt);
    controller.setProjectsBySource({ { workspace, { original } } });
    // An empty entry for the design system lets the test see the copy added to that styleguide's
    // linked projects, since the original links it.
    controller.linkedProjectsByStyleguideIdentifier()[Identifier(designSystemId)] = {};

    std::optional<Identifier> copied;
    controller.copyProject(original, { .withUsers = true, .withFlows = false },
        [&](const auto& identifier, const auto&) { copied = identifier.value_or(Identifier("none")); });
    ASSERT_TRUE(waitUntil([&] { return copied.has_value(); }));
    const auto sent = server.requests("POST", apiPath("v2/projects/") + QString::fromStdString(weatherAppId) + "/copy");
    ASSERT_EQ(sent.size(), 1);
    // The copy options are sent as the whole body, nothing more.
    EXPECT_EQ(bodyOf(sent.front()), (QJsonObject { { "withUsers", true }, { "withFlows", false } }));

    const auto listed = controller.projectsBySource().at(workspace);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed.back()->identifier, *copied);
    // In the original's section the copy sits right after the original and before "last".
    EXPECT_EQ(organization->sections()->front()->projectIdentifiers,
        (std::vector { Identifier("other"), Identifier(weatherAppId), *copied, Identifier("last") }));
    const auto& linked = controller.linkedProjectsByStyleguideIdentifier()[Identifier(designSystemId)];
    ASSERT_EQ(linked.size(), 1u);
    EXPECT_EQ(linked.front()->identifier, *copied);
}

TEST_F(BarrelCreationAndCopiesTest, CopyAnswersArePlacedAsTheyDirect)
{
    const QString path = apiPath("v2/projects/") + QString::fromStdString(weatherAppId) + "/copy";
    // The scripted answers embed the stored checkout record, so the copy's identifier is
    // checkoutId.
    const QByteArray project = server.record("project", QString::fromStdString(checkoutId));
    const auto section = [](const char* identifier, std::vector<Identifier> projects) {
        return std::make_shared<Quendle::Organization::Section>(Identifier(identifier), identifier, std::nullopt,
            std::vector<std::shared_ptr<Quendle::Organization::Section::Link>> {}, std::move(projects));
    };
    const std::string copy = checkoutId;
    const struct
    {
        const char* name;
        Standin::ScriptedReply reply;
        bool copied;
        std::string sections;
    } cases[] = {
        { "empty 202", Standin::ScriptedReply { 202, {}, {}, 0 }, false, "sec: other " + weatherAppId + " last | spare: x" },
        // A section the workspace does not have: the one holding the original, right after it.
        { "unknown section", Standin::ScriptedReply { 200, "{\"order\": {\"sectionId\": \"gone\", \"index\": 0}, \"project\": " + project + "}", {}, 0 },
            true, "sec: other " + weatherAppId + " " + copy + " last | spare: x" },
        // A section without the original takes the answered index, clamped to its end.
        { "named section", Standin::ScriptedReply { 200, "{\"order\": {\"sectionId\": \"spare\", \"index\": 99}, \"project\": " + project + "}", {}, 0 },
            true, "sec: other " + weatherAppId + " last | spare: x " + copy },
        { "negative index", Standin::ScriptedReply { 200, "{\"order\": {\"sectionId\": \"spare\", \"index\": -3}, \"project\": " + project + "}", {}, 0 },
            true, "sec: other " + weatherAppId + " last | spare: " + copy + " x" },
    };
    for (const auto& c : cases) {
        // Lists and sections are rebuilt each round, since the previous round's copy changed them.
        auto original = summary<Quendle::Project>(weatherAppId);
        controller.setProjectsBySource({ { workspace, { original } } });
        organization->setSections(std::vector { section("sec", { Identifier("other"), Identifier(weatherAppId), Identifier("last") }),
            section("spare", { Identifier("x") }) });
        server.scriptReply("POST", path, c.reply);
        bool answered = false;
        std::optional<Identifier> copied;
        std::optional<Error> failure;
        controller.copyProject(original, {}, [&](const auto& identifier, const auto& error) {
            copied = identifier;
            failure = error;
            answered = true;
        });
        ASSERT_TRUE(waitUntil([&] { return answered; })) << c.name;
        EXPECT_FALSE(failure) << c.name;
        EXPECT_EQ(copied.has_value(), c.copied) << c.name;
        EXPECT_EQ(controller.projectsBySource().at(workspace).size(), c.copied ? 2u : 1u) << c.name;
        // Sections are written as "id: p1 p2 | id2: ..." so the whole layout is compared in one
        // string.
        std::string sections;
        for (const auto& listed : *organization->sections()) {
            sections += (sections.empty() ? "" : " | ") + listed->identifier.rawValue + ":";
            for (const auto& identifier : listed->projectIdentifiers)
                sections += " " + identifier.rawValue;
        }
        EXPECT_EQ(sections, c.sections) << c.name;
    }
}

TEST_F(BarrelCreationAndCopiesTest, StyleguideCopiesFollowTheOriginalOrTheAnsweredIndex)
{
    const QString path = apiPath("styleguides/") + QString::fromStdString(designSystemId) + "/copy";
    const QByteArray copy = server.record("styleguide", "5f1a00000000000000000h03");
    const struct
    {
        const char* name;
        QByteArray reply;
        std::size_t position;
    } cases[] = {
        { "no order", "{\"styleguide\": " + copy + "}", 2 },
        { "index 0", "{\"order\": {\"index\": 0}, \"styleguide\": " + copy + "}", 0 },
        { "negative index", "{\"order\": {\"index\": -4}, \"styleguide\": " + copy + "}", 0 },
    };
    for (const auto& c : cases) {
        auto original = summary<Quendle::Styleguide>(designSystemId);
        controller.setStyleguidesBySource({ { workspace, { summary<Quendle::Styleguide>("a"), original, summary<Quendle::Styleguide>("b") } } });
        server.scriptReply("POST", path, Standin::ScriptedReply { 200, c.reply, {}, 0 });
        std::optional<Identifier> copied;
        // The true argument is sent as withUsers, as the body check below shows.
        controller.copyStyleguide(original, true, [&](const auto& identifier, const auto&) { copied = identifier; });
        ASSERT_TRUE(waitUntil([&] { return copied.has_value(); })) << c.name;
        const auto listed = controller.styleguidesBySource().at(workspace);
        ASSERT_EQ(listed.size(), 4u) << c.name;
        EXPECT_EQ(listed[c.position]->identifier, *copied) << c.name;
    }
    // Every round sent the same body, so only the first request is checked.
    const auto sent = server.requests("POST", path);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(bodyOf(sent.front()), (QJsonObject { { "withUsers", true } }));
}

TEST_F(BarrelCreationAndCopiesTest, AMalformedCopyAnswerIsAnErrorAndChangesNoList)
{
    auto original = summary<Quendle::Project>(weatherAppId);
    controller.setProjectsBySource({ { workspace, { original } } });
    server.scriptReply("POST", apiPath("v2/projects/") + QString::fromStdString(weatherAppId) + "/copy",
        Standin::ScriptedReply { 200, "{\"order\": {\"index\": \"three\"}}", {}, 0 });
    bool answered = false;
    std::optional<Error> failure;
    controller.copyProject(original, {}, [&](const auto&, const auto& error) {
        failure = error;
        answered = true;
    });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_TRUE(failure);
    EXPECT_EQ(controller.projectsBySource().at(workspace).size(), 1u);
}

} // namespace
