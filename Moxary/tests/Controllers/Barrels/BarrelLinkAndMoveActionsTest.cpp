/*
 * Tests the barrel controller's link, parent, public-flag and move actions against a scripted
 * server, checking the local models before any answer, after an accepted answer and after a
 * refused one. Most actions change the local barrels at once and undo just their own change when
 * the server refuses, while the public flag changes only after acceptance. Each test starts an
 * action, then waits with waitForAnswers for the codes gathered through recordInto, where 0 means
 * accepted; refuse makes the server reject one method and path so the undo runs. An action whose
 * preconditions fail returns a task that tests false and sends nothing.
 */
#include "BarrelActionTestSupport.h"

#include <Moxary/Controllers/Barrels/Barrel+StyleActions.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Foundation/Notification.h>

#include <Quendle/BarrelColor.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/ComponentSection.h>

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using namespace Moxary::Testing::BarrelSeed;
using Quendle::Identifier;

namespace {

// The identifier also serves as the name, so colours built with the same red value differ only in
// identifier and name; the refused colour move relies on sky and same-as-sky both having 10.
std::shared_ptr<Quendle::BarrelColor> color(const std::string& identifier, double red)
{
    return std::make_shared<Quendle::BarrelColor>(Identifier(identifier), std::nullopt, identifier, red, 0, 0, 1);
}

// The size argument is the font size that fontSize() later reports, and the next argument is
// derived from it at 1.5 times, so 32 gives 48.
std::shared_ptr<Quendle::BarrelTextStyle> textStyle(const std::string& identifier, double size)
{
    return std::make_shared<Quendle::BarrelTextStyle>(Identifier(identifier), identifier, std::nullopt, "Inter",
        size, size * 1.5, 1.0, std::nullopt, nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt);
}

// The identifier also serves as the name, and the section move request lists sections by this
// identifier.
std::shared_ptr<Quendle::ComponentSection> section(const std::string& identifier)
{
    return Quendle::ComponentSection::create(
        Identifier(identifier), identifier, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
}

// Builds an entry of the kind the controller's per-styleguide linked-project lists hold, with a
// default date.
std::shared_ptr<Quendle::Styleguide::LinkedProject> linked(const std::string& identifier)
{
    return std::make_shared<Quendle::Styleguide::LinkedProject>(
        Identifier(identifier), identifier, Quendle::Date {}, std::nullopt);
}

// Flattens entries to their raw identifiers so order and membership can be compared with plain
// string vectors; pointer identity is lost, so a test that needs a fresh entry compares pointers
// separately.
std::vector<std::string> linkedIdentifiers(const BarrelController::LinkedProjects& entries)
{
    std::vector<std::string> result;
    for (const auto& entry : entries)
        result.push_back(entry->identifier.rawValue);
    return result;
}

using BarrelLinkAndMoveActionsTest = BarrelActionTest;

TEST_F(BarrelLinkAndMoveActionsTest, ThePublicFlagChangesOnlyWhenTheServiceAccepts)
{
    int posted = 0;
    center.addObserver(BarrelController::projectDidChangeNotification, project.get(), nullptr,
        [&](const Notification&) { ++posted; });
    ASSERT_TRUE(controller.updateIsPublic(project, true, recordInto(codes)));
    // Unlike the other actions, the flag is not touched before the server answers.
    EXPECT_FALSE(project->isPublic);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(codes, (std::vector<int> { 0 }));
    // Only the accepted answer sets the flag, posts exactly one projectDidChange notification and
    // writes public into the server's stored project.
    EXPECT_EQ(project->isPublic, true);
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(stored("project", weatherAppId).value("public").toBool());

    refuse("PUT", "projects/" + weatherAppId + "/public");
    controller.updateIsPublic(project, false, recordInto(codes));
    ASSERT_TRUE(waitForAnswers(2));
    // A refused change leaves the flag at its last accepted value and posts no second
    // notification.
    EXPECT_NE(codes.back(), 0);
    EXPECT_EQ(project->isPublic, true);
    EXPECT_EQ(posted, 1);
}

TEST_F(BarrelLinkAndMoveActionsTest, ARefusedLinkPutsTheOldLinkBackAndDropsTheNewEntry)
{
    const auto old = std::make_shared<Quendle::Project::StyleguideLink>(
        brandCore->identifier, Quendle::Project::StyleguideLink::Status::active, std::nullopt);
    project->styleguideLink = old;
    // Seeding another entry first shows that the project is appended after existing entries and
    // that a refusal removes only the project's own entry.
    controller.linkedProjectsByStyleguideIdentifier()[designSystem->identifier] = { linked("other") };
    const auto link = std::make_shared<Quendle::Project::StyleguideLink>(
        designSystem->identifier, Quendle::Project::StyleguideLink::Status::active, std::nullopt);
    refuse("PUT", "projects/" + weatherAppId + "/styleguidelink");

    ASSERT_TRUE(controller.linkStyleguide(project, link, recordInto(codes)));
    // Before any answer the new link is already in place and the project's identifier is appended
    // to designSystem's list.
    EXPECT_EQ(project->styleguideLink, link);
    EXPECT_EQ(linkedIdentifiers(controller.linkedProjectsByStyleguideIdentifier()[designSystem->identifier]),
        (std::vector<std::string> { "other", weatherAppId }));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_NE(codes.back(), 0);
    // The refusal brings back the exact link object that was there before, pointing at brandCore.
    EXPECT_EQ(project->styleguideLink, old);
    EXPECT_EQ(linkedIdentifiers(controller.linkedProjectsByStyleguideIdentifier()[designSystem->identifier]),
        (std::vector<std::string> { "other" }));
}

TEST_F(BarrelLinkAndMoveActionsTest, ALinkTheServiceAcceptsIsStored)
{
    const auto link = std::make_shared<Quendle::Project::StyleguideLink>(
        designSystem->identifier, Quendle::Project::StyleguideLink::Status::active, std::nullopt);
    controller.linkStyleguide(project, link, recordInto(codes));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(codes.back(), 0);
    const auto requests = server.requests("PUT", apiPath("projects/" + weatherAppId + "/styleguidelink"));
    ASSERT_EQ(requests.size(), 1);
    // The request body names the styleguide by identifier, and the server's stored project then
    // nests it under styleguideLink.styleguide._id.
    EXPECT_EQ(bodyOf(requests.front()).value("styleguide").toString().toStdString(), designSystemId);
    EXPECT_EQ(stored("project", weatherAppId)[QStringLiteral("styleguideLink")][QStringLiteral("styleguide")][QStringLiteral("_id")].toString().toStdString(),
        designSystemId);
}

TEST_F(BarrelLinkAndMoveActionsTest, ARefusedUnlinkPutsAFreshEntryBackWhereItStood)
{
    const auto link = std::make_shared<Quendle::Project::StyleguideLink>(
        designSystem->identifier, Quendle::Project::StyleguideLink::Status::active, std::nullopt);
    project->styleguideLink = link;
    const auto entry = linked(weatherAppId);
    // The project sits between two other entries so the undo can be checked to reinsert at index 1
    // rather than at the end.
    controller.linkedProjectsByStyleguideIdentifier()[designSystem->identifier]
        = { linked("first"), entry, linked("last") };
    refuse("DELETE", "projects/" + weatherAppId + "/styleguidelink");

    ASSERT_TRUE(controller.unlinkStyleguide(project, recordInto(codes)));
    EXPECT_FALSE(project->styleguideLink);
    // Unlinking clears the link and drops the project's entry at once, leaving 2 of 3.
    EXPECT_EQ(controller.linkedProjectsByStyleguideIdentifier()[designSystem->identifier].size(), 2u);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_NE(codes.back(), 0);
    EXPECT_EQ(project->styleguideLink, link);
    const auto& entries = controller.linkedProjectsByStyleguideIdentifier()[designSystem->identifier];
    EXPECT_EQ(linkedIdentifiers(entries), (std::vector<std::string> { "first", weatherAppId, "last" }));
    // The restored entry is newly built rather than the removed pointer, so only its identifier
    // and its place match.
    EXPECT_NE(entries[1], entry);
}

TEST_F(BarrelLinkAndMoveActionsTest, UnlinkingAProjectNoListHoldsStillSendsAndLeavesItsLinkAlone)
{
    // A summary of checkoutId is held in no list the controller keeps.
    auto stray = summary<Quendle::Project>(checkoutId);
    const auto link = std::make_shared<Quendle::Project::StyleguideLink>(
        designSystem->identifier, Quendle::Project::StyleguideLink::Status::active, std::nullopt);
    stray->styleguideLink = link;
    ASSERT_TRUE(controller.unlinkStyleguide(stray, recordInto(codes)));
    ASSERT_TRUE(waitForAnswers(1));
    // The DELETE still goes out, but the local link is cleared neither before the answer nor after
    // it.
    EXPECT_EQ(server.requests("DELETE", apiPath("projects/" + checkoutId + "/styleguidelink")).size(), 1);
    EXPECT_EQ(stray->styleguideLink, link);
}

TEST_F(BarrelLinkAndMoveActionsTest, ANewParentBringsItsAncestorsAndARefusalRestoresNoParent)
{
    brandWeb->parentIdentifier = brandCore->identifier;
    // brandWeb has brandCore as its parent, so designSystem's new ancestors are brandWeb's
    // ancestors followed by brandWeb itself: {brandCore, brandWeb}, replacing "kept".
    brandWeb->ancestorIdentifiers = { brandCore->identifier };
    designSystem->ancestorIdentifiers = { Identifier("kept") };
    refuse("PUT", "styleguides/" + designSystemId + "/parent");

    ASSERT_TRUE(controller.updateParent(designSystem, brandWeb, recordInto(codes)));
    EXPECT_EQ(designSystem->parentIdentifier, brandWeb->identifier);
    EXPECT_EQ(designSystem->ancestorIdentifiers, (std::vector { brandCore->identifier, brandWeb->identifier }));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_NE(codes.back(), 0);
    // On refusal the parent goes back to none and the ancestors to the saved {"kept"}, restored
    // from what was there rather than recomputed.
    EXPECT_FALSE(designSystem->parentIdentifier);
    EXPECT_EQ(designSystem->ancestorIdentifiers, (std::vector { Identifier("kept") }));

    controller.updateParent(designSystem, brandWeb, recordInto(codes));
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(codes.back(), 0);
    const auto record = stored("styleguide", designSystemId);
    // After acceptance the stored styleguide names brandWeb as parent and holds both ancestors.
    EXPECT_EQ(record.value("parent").toString().toStdString(), brandWebId);
    EXPECT_EQ(record.value("ancestors").toArray().size(), 2);
}

TEST_F(BarrelLinkAndMoveActionsTest, RemovingAParentThatIsThereAndOneThatIsNot)
{
    // brandCore has no parent here, so the call returns a task that tests false and never calls
    // its completion, which is why only one code is recorded below.
    EXPECT_FALSE(controller.removeParent(brandCore, recordInto(codes)));
    brandWeb->parentIdentifier = brandCore->identifier;
    brandWeb->ancestorIdentifiers = { brandCore->identifier };
    refuse("DELETE", "styleguides/" + brandWebId + "/parent");
    ASSERT_TRUE(controller.removeParent(brandWeb, recordInto(codes)));
    // The parent is cleared at once; the refusal brings back both the parent and the ancestor
    // list.
    EXPECT_FALSE(brandWeb->parentIdentifier);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(codes.size(), 1u);
    EXPECT_EQ(brandWeb->parentIdentifier, brandCore->identifier);
    EXPECT_EQ(brandWeb->ancestorIdentifiers, (std::vector { brandCore->identifier }));
}

TEST_F(BarrelLinkAndMoveActionsTest, MovesNeedTheirListsAndBothBarrelsLoaded)
{
    const auto first = section("s1");
    // stray has loaded but empty lists, so the cases that use it fail only because no controller
    // list holds it.
    auto stray = summary<Quendle::Styleguide>("stray");
    stray->colors.emplace();
    stray->textStyles.emplace();
    struct Case
    {
        const char* name;
        std::function<BarrelController::Task()> call;
    };
    // Each case breaks one precondition: an unloaded colour or text style list on the source, a
    // barrel held by no list, a section newly made here rather than taken from the source, or a
    // project or styleguide that is only a summary.
    const Case cases[] = {
        { "colours not loaded", [&] { return controller.moveColorsToStyleguide(project, designSystem, recordInto(codes)); } },
        { "text styles not loaded", [&] { return controller.moveTextStylesToStyleguide(project, designSystem, recordInto(codes)); } },
        { "colours into a styleguide no list holds", [&] { return controller.moveColorsToStyleguide(brandCore, stray, recordInto(codes)); } },
        { "text styles from a barrel no list holds", [&] { return controller.moveTextStylesToStyleguide(stray, brandCore, recordInto(codes)); } },
        { "section not at the top of the source", [&] { return controller.moveComponentSectionToStyleguide(first, project, designSystem, recordInto(codes)); } },
        { "public flag of a project no list holds", [&] { return controller.updateIsPublic(summary<Quendle::Project>("x"), true, recordInto(codes)); } },
        { "parent of a styleguide no list holds", [&] { return controller.updateParent(stray, brandCore, recordInto(codes)); } },
    };
    for (const Case& test : cases)
        EXPECT_FALSE(test.call()) << test.name;
    // drainEvents lets any queued answer arrive before checking that no completion ran and no
    // request was sent.
    drainEvents();
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(server.requestLog().isEmpty());
}

TEST_F(BarrelLinkAndMoveActionsTest, RefusedColourMoveGivesBackExactlyTheMovedColours)
{
    const auto sky = color("sky", 10);
    const auto ink = color("ink", 20);
    const auto targetsOwn = color("same-as-sky", 10);
    project->colors = std::vector { sky, ink };
    designSystem->colors = std::vector { targetsOwn };
    refuse("PUT", "projects/" + weatherAppId + "/colors/styleguides/" + designSystemId);

    ASSERT_TRUE(controller.moveColorsToStyleguide(project, designSystem, recordInto(codes)));
    EXPECT_TRUE(project->colors->empty());
    // sky matches targetsOwn in value, so only ink is appended while the source is emptied; the
    // target becomes {targetsOwn, ink}.
    EXPECT_EQ(*designSystem->colors, (std::vector { targetsOwn, ink }));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_NE(codes.back(), 0);
    // The refusal takes only ink off the target, keeping its own colour, and gives the source back
    // both sky and ink in their order.
    EXPECT_EQ(*designSystem->colors, (std::vector { targetsOwn }));
    EXPECT_EQ(*project->colors, (std::vector { sky, ink }));
}

TEST_F(BarrelLinkAndMoveActionsTest, RefusedTextStyleMoveTakesBackOnlyTheAppendedCopies)
{
    project->densityScale = 2;
    designSystem->densityScale = 1;
    const auto title = textStyle("title", 32);
    const auto body = textStyle("body", 16);
    // The target already has a style that looks like the rescaled body; it is the target's own
    // and stays when the move is refused.
    const auto targetsOwn = scaled(*body, 2, 1);
    project->textStyles = std::vector { title, body };
    designSystem->textStyles = std::vector { targetsOwn };
    refuse("PUT", "projects/" + weatherAppId + "/textstyles/styleguides/" + designSystemId);

    ASSERT_TRUE(controller.moveTextStylesToStyleguide(project, designSystem, recordInto(codes)));
    // Only one copy is appended because the rescaled body matches targetsOwn; the copy at index 1
    // has font size 16, converted from title's 32 for the move from density 2 to density 1.
    ASSERT_EQ(designSystem->textStyles->size(), 2u);
    EXPECT_DOUBLE_EQ((*designSystem->textStyles)[1]->fontSize(), 16);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_NE(codes.back(), 0);
    EXPECT_EQ(*designSystem->textStyles, (std::vector { targetsOwn }));
    EXPECT_EQ(*project->textStyles, (std::vector { title, body }));
}

TEST_F(BarrelLinkAndMoveActionsTest, TextStylesIntoAnUnloadedTargetStayWhereTheyAreWhenRefused)
{
    const auto title = textStyle("title", 32);
    project->textStyles = std::vector { title };
    refuse("PUT", "projects/" + weatherAppId + "/textstyles/styleguides/" + designSystemId);
    // designSystem's text styles are not loaded here, yet the move starts, since only the source
    // list must be loaded.
    ASSERT_TRUE(controller.moveTextStylesToStyleguide(project, designSystem, recordInto(codes)));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_NE(codes.back(), 0);
    EXPECT_EQ(*project->textStyles, (std::vector { title }));
    // The refusal puts title back in the source and leaves the target list unloaded rather than
    // creating it.
    EXPECT_FALSE(designSystem->textStyles);
}

TEST_F(BarrelLinkAndMoveActionsTest, AComponentSectionMovesAndARefusalPutsItBackAtItsPosition)
{
    const auto first = section("s1");
    const auto second = section("s2");
    project->setComponentSections(std::vector { first, second });
    designSystem->setComponentSections(std::vector<std::shared_ptr<Quendle::ComponentSection>> {});
    const std::string path = "projects/" + weatherAppId + "/componentsections/styleguides/" + designSystemId;
    refuse("PUT", path);

    ASSERT_TRUE(controller.moveComponentSectionToStyleguide(first, project, designSystem, recordInto(codes)));
    // s1 leaves the project at once and becomes the target's only section.
    EXPECT_EQ(*project->componentSections(), (std::vector { second }));
    EXPECT_EQ(*designSystem->componentSections(), (std::vector { first }));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_NE(codes.back(), 0);
    // The refusal reinserts s1 at index 0, ahead of s2, and empties the target again.
    EXPECT_EQ(*project->componentSections(), (std::vector { first, second }));
    EXPECT_TRUE(designSystem->componentSections()->empty());
    const auto requests = server.requests("PUT", apiPath(path));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(bodyOf(requests.front()).value("componentSections").toArray(), QJsonArray { "s1" });
}

TEST_F(BarrelLinkAndMoveActionsTest, TheStandInMovesTheStoredColours)
{
    designSystem->colors.emplace();
    brandCore->colors.emplace();
    // Both styleguides have loaded but empty colour lists, so the counts checked below come only
    // from the server's stored records: after acceptance the source record holds no colours and
    // the target record holds 3.
    controller.moveColorsToStyleguide(designSystem, brandCore, recordInto(codes));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(codes.back(), 0);
    EXPECT_TRUE(stored("styleguide", designSystemId).value("colors").toArray().isEmpty());
    EXPECT_EQ(stored("styleguide", brandCoreId).value("colors").toArray().size(), 3);
}

} // namespace
