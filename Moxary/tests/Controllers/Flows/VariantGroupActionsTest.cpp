/*
 * Tests the variant-group actions. Each one changes the project at once and sends the change to
 * the service. When the service refuses, or its reply cannot be read, the project is put back. The
 * fixture loads two screens, Welcome and Forecast, each alone in its own section, then clears the
 * server's request log. Each action takes the project, its target, a completion from record() and
 * the services. Its boolean return says whether anything was started. Later, the completion
 * appends 0 or an error code to codes, which completed() waits for. Tests check the model both
 * right after the call and after completion.
 */
#include "ModelActionTestSupport.h"

#include <Moxary/Controllers/Components/Project+VariantGroupActions.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/VariantGroup.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using Quendle::Identifier;
using Quendle::VariantGroup;

namespace {

const Identifier welcome("5f1a00000000000000000d01");
const Identifier forecast("5f1a00000000000000000d02");
// Contains the project identifier that SetUp assigns. Scripted replies and logged requests are
// matched against this path.
const QString groupsPath = QStringLiteral("/api/projects/5f1a00000000000000000c01/variantGroups");

class VariantGroupActionsTest : public ModelActionTest
{
protected:
    void SetUp() override
    {
        ModelActionTest::SetUp();
        project->identifier = Identifier("5f1a00000000000000000c01");
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens;
        for (const auto& [identifier, name] :
            { std::pair { welcome, "Welcome" }, { forecast, "Forecast" } })
            screens.emplace(identifier,
                Quendle::Screen::make(identifier, name, "", nullptr, std::nullopt, std::nullopt,
                    std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt));
        project->setScreensByIdentifier(std::move(screens));
        onboarding = std::make_shared<Quendle::Section>(Identifier("5f1a00000000000000000c11"),
            "Onboarding", std::nullopt, std::vector { welcome }, std::nullopt, std::nullopt);
        forecasts = std::make_shared<Quendle::Section>(Identifier("5f1a00000000000000000c12"),
            "Forecast", std::nullopt, std::vector { forecast }, std::nullopt, std::nullopt);
        project->setSectionsByIdentifier(
            std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> {
                { onboarding->identifier, onboarding }, { forecasts->identifier, forecasts } });
        // Clears the log so the checks on requestLog() and requests() see only the test's own
        // traffic.
        server.clearRequestLog();
    }

    // The group starts with a local identifier, unknown to the service. Welcome comes first, so
    // Forecast is gathered into Welcome's section.
    static std::shared_ptr<VariantGroup> newGroup()
    {
        return std::make_shared<VariantGroup>(Identifier::local(), "Welcome",
            std::vector { std::make_shared<VariantGroup::Screen>(welcome, "Welcome"),
                std::make_shared<VariantGroup::Screen>(forecast, "Forecast") });
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Section> onboarding;
    std::shared_ptr<Quendle::Section> forecasts;
};

TEST_F(VariantGroupActionsTest, ACreatedGroupTakesTheServicesIdentifierAlsoOnTheBoards)
{
    const auto group = newGroup();
    const Identifier local = group->identifier;
    // The board node refers to the group by its local identifier. It must be updated to the
    // identifier the service assigns.
    auto node = std::make_shared<Quendle::Flow::VariantGroupNode>(Identifier("n1"), std::nullopt,
        std::make_shared<Quendle::Flow::VariantGroup>(local, "Welcome", std::nullopt), welcome);
    project->setFlows(
        Quendle::Barrel::List<Quendle::Flow> { { Quendle::Flow::create(Identifier("f1"), "Board",
            Quendle::Flow::Nodes { node }, std::nullopt, std::nullopt, std::nullopt) } });

    // The sections change before any reply: Forecast moves into Onboarding behind Welcome, which
    // empties the Forecast section.
    ASSERT_TRUE(createVariantGroup(project, group, record(), services));
    EXPECT_EQ(onboarding->screenIdentifiers, (std::vector { welcome, forecast }));
    EXPECT_TRUE(forecasts->screenIdentifiers.empty());
    ASSERT_TRUE(completed());
    EXPECT_EQ(codes, std::vector<int> { 0 });
    // On success the group takes the service's identifier. The board node's group takes the same
    // identifier and the member names.
    EXPECT_FALSE(group->identifier.isLocal());
    EXPECT_EQ(node->variantGroup()->identifier(), group->identifier);
    ASSERT_EQ(node->variantGroup()->screens()->size(), 2U);
    EXPECT_EQ(*(*node->variantGroup()->screens())[1]->name(), "Forecast");
    const auto request = server.requests("POST", groupsPath);
    ASSERT_EQ(request.size(), 1);
    // The request body lists the screen identifiers in member order.
    EXPECT_EQ(QJsonDocument::fromJson(request.front().body).object().value("screenIds").toArray(),
        (QJsonArray {
            QString::fromStdString(welcome.rawValue), QString::fromStdString(forecast.rawValue) }));
}

TEST_F(VariantGroupActionsTest, ARefusedCreationPutsEveryScreenBackInItsSection)
{
    refuse("POST", groupsPath);
    const auto group = newGroup();
    // When the POST is refused, every local change is undone: each screen is back in its own
    // section, no group remains, and Welcome is linked to no group.
    createVariantGroup(project, group, record(), services);
    ASSERT_TRUE(completed());
    EXPECT_EQ(codes, std::vector<int> { refused });
    EXPECT_EQ(onboarding->screenIdentifiers, std::vector { welcome });
    EXPECT_EQ(forecasts->screenIdentifiers, std::vector { forecast });
    EXPECT_TRUE(project->variantGroups()->empty());
    EXPECT_FALSE(project->screensByIdentifier()->at(welcome)->variantGroup());
}

TEST_F(VariantGroupActionsTest, ARefusedRemovalThatDissolvedTheGroupBringsTheGroupBack)
{
    const auto group
        = std::make_shared<VariantGroup>(Identifier("5f1a00000000000000000v01"), "Welcome",
            std::vector { std::make_shared<VariantGroup::Screen>(welcome, "Light"),
                std::make_shared<VariantGroup::Screen>(forecast, "Dark") });
    project->setVariantGroups(std::vector { group });
    const auto screen = project->screensByIdentifier()->at(forecast);
    refuse("DELETE",
        groupsPath + QStringLiteral("/5f1a00000000000000000v01/screens/5f1a00000000000000000d02"));
    // Removing one member of a two-member group dissolves the group at once, which is why
    // variantGroups() is empty before the reply.
    removeVariantGroupScreen(project, screen, group, record(), services);
    EXPECT_TRUE(project->variantGroups()->empty());
    ASSERT_TRUE(completed());
    EXPECT_EQ(codes, std::vector<int> { refused });
    // After the refusal, the same group object returns with both members, and both screens point
    // to it again.
    ASSERT_EQ(project->variantGroups()->size(), 1U);
    EXPECT_EQ(project->variantGroups()->front(), group);
    EXPECT_EQ(group->screens.size(), 2U);
    EXPECT_EQ(group->screens.back()->identifier, forecast);
    EXPECT_EQ(screen->variantGroup(), group);
    EXPECT_EQ(project->screensByIdentifier()->at(welcome)->variantGroup(), group);
}

TEST_F(VariantGroupActionsTest, ActionsThatWouldChangeNothingSendNothing)
{
    const auto local = newGroup();
    project->setVariantGroups(std::vector { local });
    const auto screen = project->screensByIdentifier()->at(forecast);
    // While the group still has a local identifier, both rename and member removal return false
    // and send nothing.
    EXPECT_FALSE(renameVariantGroup(project, local, "Other", record(), services));
    EXPECT_FALSE(removeVariantGroupScreen(project, screen, local, record(), services));
    local->identifier = Identifier("5f1a00000000000000000v01");
    // Once the group has a service identifier, renaming it to its current name still changes
    // nothing.
    EXPECT_FALSE(renameVariantGroup(project, local, "Welcome", record(), services));
    // A group whose first member is in no section is not created.
    onboarding->screenIdentifiers.clear();
    EXPECT_FALSE(createVariantGroup(project, newGroup(), record(), services));
    // Runs pending events, so any completion would have reached codes before the checks.
    drainEvents();
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(server.requestLog().isEmpty());
}

TEST_F(VariantGroupActionsTest, RenamesAndReordersAreStoredAndARefusedDeleteAppendsTheGroup)
{
    const auto group
        = std::make_shared<VariantGroup>(Identifier("5f1a00000000000000000v01"), "Welcome",
            std::vector { std::make_shared<VariantGroup::Screen>(welcome, "Light"),
                std::make_shared<VariantGroup::Screen>(forecast, "Dark") });
    const auto second
        = std::make_shared<VariantGroup>(Identifier("v2"), "Other", VariantGroupMembers {});
    project->setVariantGroups(std::vector { group, second });
    renameVariantGroup(project, group, "Start", record(), services);
    reorderVariantGroupScreen(
        project, project->screensByIdentifier()->at(forecast), 0, group, record(), services);
    // Both the rename and the reorder must complete before the server's stored record is read.
    ASSERT_TRUE(completed(2));
    EXPECT_EQ(codes, (std::vector<int> { 0, 0 }));
    const auto stored
        = QJsonDocument::fromJson(server.record("variantGroup", "5f1a00000000000000000v01"))
              .object();
    EXPECT_EQ(stored.value("name").toString(), QStringLiteral("Start"));
    // The stored record lists members in their new order, with Forecast first after it was moved
    // to index 0.
    EXPECT_EQ(
        stored.value("screens").toArray().first().toObject().value("id").toString().toStdString(),
        forecast.rawValue);

    refuse("DELETE", groupsPath + QStringLiteral("/5f1a00000000000000000v01"));
    deleteVariantGroup(project, group, record(), services);
    ASSERT_TRUE(completed(3));
    EXPECT_EQ(codes.back(), refused);
    // The refused delete restores the group at the end of the list, after "second", not at its
    // first place.
    EXPECT_EQ(project->variantGroups()->back(), group);
}

} // namespace

namespace {

TEST_F(VariantGroupActionsTest, AddedMembersTakeTheVariantNamesTheServiceChose)
{
    const auto group = std::make_shared<VariantGroup>(Identifier("5f1a00000000000000000v01"),
        "Welcome", std::vector { std::make_shared<VariantGroup::Screen>(welcome, "Light") });
    project->setVariantGroups(std::vector { group });
    const auto added = std::make_shared<VariantGroup::Screen>(forecast, "Forecast");
    // Before the reply, Forecast already stands in Onboarding after Welcome and is linked to the
    // group.
    ASSERT_TRUE(addVariantGroupScreens(project, { added }, group, record(), services));
    EXPECT_EQ(onboarding->screenIdentifiers, (std::vector { welcome, forecast }));
    EXPECT_EQ(project->screensByIdentifier()->at(forecast)->variantGroup(), group);
    ASSERT_TRUE(completed());
    EXPECT_EQ(codes, std::vector<int> { 0 });
    // After the reply, the added member takes the variant name the service chose, and the existing
    // member keeps "Light".
    EXPECT_EQ(added->variantName, "Dark");
    EXPECT_EQ(group->screens.front()->variantName, "Light");
    const auto request
        = server.requests("PUT", groupsPath + QStringLiteral("/5f1a00000000000000000v01"));
    ASSERT_EQ(request.size(), 1);
    // The PUT lists only the added screens, not the existing members.
    EXPECT_EQ(QJsonDocument::fromJson(request.front().body).object().value("screenIds").toArray(),
        QJsonArray { QString::fromStdString(forecast.rawValue) });
}

TEST_F(VariantGroupActionsTest, ARefusedAdditionPutsTheScreenBackWhereItStood)
{
    const auto group = std::make_shared<VariantGroup>(Identifier("5f1a00000000000000000v01"),
        "Welcome", std::vector { std::make_shared<VariantGroup::Screen>(welcome, "Light") });
    project->setVariantGroups(std::vector { group });
    refuse("PUT", groupsPath + QStringLiteral("/5f1a00000000000000000v01"));
    addVariantGroupScreens(project,
        { std::make_shared<VariantGroup::Screen>(forecast, "Forecast") }, group, record(),
        services);
    // After the refused PUT, Forecast is back in its own section, the group has one member again,
    // and Forecast belongs to no group.
    ASSERT_TRUE(completed());
    EXPECT_EQ(codes, std::vector<int> { refused });
    EXPECT_EQ(onboarding->screenIdentifiers, std::vector { welcome });
    EXPECT_EQ(forecasts->screenIdentifiers, std::vector { forecast });
    EXPECT_EQ(group->screens.size(), 1U);
    EXPECT_FALSE(project->screensByIdentifier()->at(forecast)->variantGroup());
}

} // namespace

namespace {

TEST_F(VariantGroupActionsTest, AMalformedCreationReplyIsUndoneLikeARefusal)
{
    // Every reply has a 201 status but cannot be used. The first has no identifier, the second has
    // a numeric _id, and the third is not JSON.
    for (const QByteArray& reply : { QByteArray(R"({"name": "Welcome", "screens": []})"),
             QByteArray(R"({"_id": 7, "name": "Welcome"})"), QByteArray("not json") }) {
        SCOPED_TRACE(reply.toStdString());
        // completed() waits for at least one entry, so codes must be emptied each round to wait
        // for that round's reply.
        codes.clear();
        Standin::ScriptedReply scripted;
        scripted.status = 201;
        scripted.body = reply;
        server.scriptReply("POST", groupsPath, scripted);
        const auto group = newGroup();
        createVariantGroup(project, group, record(), services);
        ASSERT_TRUE(completed());
        EXPECT_NE(codes.front(), 0);
        // The group keeps its local identifier, and the sections are restored just as after a
        // refusal.
        EXPECT_TRUE(group->identifier.isLocal());
        EXPECT_TRUE(project->variantGroups()->empty());
        EXPECT_EQ(onboarding->screenIdentifiers, std::vector { welcome });
        EXPECT_EQ(forecasts->screenIdentifiers, std::vector { forecast });
    }
}

} // namespace
