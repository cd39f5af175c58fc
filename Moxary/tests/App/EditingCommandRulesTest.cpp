/*
 * Checks that EditingCommandRules::validate gives each editing command its menu title and enabled
 * state from a Context. The Context holds the screen or component selection, a permission
 * callback, the sign-in flag, window flags and the shown barrel. Each test builds contexts with
 * signedIn() and small lambdas, then compares validate's result for one command at a time. Table
 * cases run under SCOPED_TRACE, so a failure names its case.
 */
#include <Moxary/App/EditingCommandRules.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <QList>

#include <gtest/gtest.h>

#include <set>

namespace Moxary {
namespace {

using Rules = EditingCommandRules;
using C = Rules::Command;

// A member whose role allows the listed actions on every barrel.
Rules::Context signedIn(
    std::set<MemberAction> allowed = { MemberAction::editBarrelSettings, MemberAction::deleteBarrel,
        MemberAction::leave, MemberAction::manageScreens, MemberAction::manageComponents })
{
    // The lambda copies `allowed`, so the Context stays valid after the default argument is gone.
    Rules::Context context;
    context.isSignedIn = true;
    // The barrel argument is ignored, so a member gets the same answer for every barrel.
    context.permits = [allowed](const Quendle::Barrel&, MemberAction action) {
        return allowed.contains(action);
    };
    return context;
}

TEST(EditingCommandRulesTest, DeleteAndRenameFollowTheSelectionAndThePermission)
{
    const auto project = std::make_shared<Quendle::Project>();
    struct Case
    {
        const char* name;
        Rules::Context context;
        QString deleteTitle;
        bool deleteEnabled;
        QString renameTitle;
        bool renameEnabled;
    };
    // Sets only the screen selection and leaves components unset. The Selection fields are count,
    // barrel, anyTagged and snapshot, in that order.
    auto screens = [&](int count, Rules::Context context = signedIn()) {
        context.screens = Rules::Selection { count, project, false, std::nullopt };
        return context;
    };
    auto components = [&](int count, Rules::Context context = signedIn()) {
        context.components = Rules::Selection { count, project, false, std::nullopt };
        return context;
    };
    // A visible search window or text being edited disables Delete but leaves Rename enabled, as
    // the table below expects.
    Rules::Context searching = screens(1);
    searching.searchWindowVisible = true;
    Rules::Context editing = screens(1);
    editing.editingText = true;
    // A selection whose barrel is null disables both commands.
    Rules::Context goneBarrel = screens(1);
    goneBarrel.screens->barrel = nullptr;
    // Delete becomes plural at two items, while Rename keeps its singular title and needs exactly
    // one. A count of zero keeps the singular title but disables both commands. With no selection
    // the screen titles are used. "viewer" lacks manageScreens and "component viewer" lacks
    // manageComponents, and both are disabled. `Rules::Context {}` is signed out and has no
    // permits callback.
    const QList<Case> cases {
        { "one screen", screens(1), "Delete Screen", true, "Rename Screen", true },
        { "two screens", screens(2), "Delete Screens", true, "Rename Screen", false },
        { "no screen", screens(0), "Delete Screen", false, "Rename Screen", false },
        { "one component", components(1), "Delete Component", true, "Rename Component", true },
        { "two components", components(2), "Delete Components", true, "Rename Component", false },
        { "neither role", signedIn(), "Delete Screen", false, "Rename Screen", false },
        { "viewer", screens(1, signedIn({ MemberAction::editBarrelSettings })), "Delete Screen",
            false, "Rename Screen", false },
        { "component viewer", components(1, signedIn({ MemberAction::manageScreens })),
            "Delete Component", false, "Rename Component", false },
        { "signed out", screens(1, Rules::Context {}), "Delete Screen", false, "Rename Screen",
            false },
        { "search window visible", searching, "Delete Screen", false, "Rename Screen", true },
        { "editing text", editing, "Delete Screen", false, "Rename Screen", true },
        { "barrel gone", goneBarrel, "Delete Screen", false, "Rename Screen", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto deletion = Rules::validate(C::deleteVersionCollection, c.context);
        EXPECT_EQ(deletion.title, c.deleteTitle);
        EXPECT_EQ(deletion.enabled, c.deleteEnabled);
        const auto rename = Rules::validate(C::renameVersionCollection, c.context);
        EXPECT_EQ(rename.title, c.renameTitle);
        EXPECT_EQ(rename.enabled, c.renameEnabled);
    }
}

// setAsThumbnail is enabled when the barrel's thumbnailURL differs from the selection's snapshot.
// A value on only one side counts as a difference, and two absent values do not.
TEST(EditingCommandRulesTest, AThumbnailIsSetOnlyWhenItChanges)
{
    const auto project = std::make_shared<Quendle::Project>();
    struct Case
    {
        const char* name;
        std::optional<std::string> thumbnail;
        std::optional<QString> snapshot;
        bool enabled;
    };
    const QList<Case> cases {
        { "different", "https://cdn.example/a.png", "https://cdn.example/b.png", true },
        { "the same", "https://cdn.example/a.png", "https://cdn.example/a.png", false },
        { "both absent", std::nullopt, std::nullopt, false },
        { "barrel has none", std::nullopt, "https://cdn.example/b.png", true },
        { "item has none", "https://cdn.example/a.png", std::nullopt, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One project is shared by all the cases, so its thumbnail is set again in each iteration.
        project->thumbnailURL = c.thumbnail;
        Rules::Context context = signedIn();
        context.screens = Rules::Selection { 1, project, false, c.snapshot };
        EXPECT_EQ(Rules::validate(C::setAsThumbnail, context).enabled, c.enabled);
        // Two components are not one design item.
        Rules::Context two = signedIn();
        // The same snapshot with a count of 2 must stay disabled in every case.
        two.components = Rules::Selection { 2, project, false, c.snapshot };
        EXPECT_FALSE(Rules::validate(C::setAsThumbnail, two).enabled);
    }
}

// Covers four things: the tag title that depends on anyTagged, the barrel kind in the Leave and
// Delete titles, PNG import allowed only for projects, and colour export that needs both a
// detailed barrel and colours.
TEST(EditingCommandRulesTest, TagsLeaveDeleteColoursAndImports)
{
    const auto project = std::make_shared<Quendle::Project>();
    const auto styleguide = std::make_shared<Quendle::Styleguide>();

    Rules::Context tags = signedIn();
    tags.screens = Rules::Selection { 2, project, false, std::nullopt };
    EXPECT_EQ(Rules::validate(C::manageTags, tags).title, QStringLiteral("Add Tag…"));
    EXPECT_TRUE(Rules::validate(C::manageTags, tags).enabled);
    // Switching anyTagged changes the title from adding a tag to managing tags; opening the tag
    // window then disables the command.
    tags.screens->anyTagged = true;
    EXPECT_EQ(Rules::validate(C::manageTags, tags).title, QStringLiteral("Manage Tags…"));
    tags.tagWindowOpen = true;
    EXPECT_FALSE(Rules::validate(C::manageTags, tags).enabled);

    Rules::Context shown = signedIn();
    shown.barrel = styleguide;
    EXPECT_EQ(Rules::validate(C::leaveBarrel, shown).title, QStringLiteral("Leave Styleguide"));
    EXPECT_EQ(Rules::validate(C::deleteBarrel, shown).title, QStringLiteral("Delete Styleguide…"));
    EXPECT_TRUE(Rules::validate(C::deleteBarrel, shown).enabled);
    EXPECT_FALSE(Rules::validate(C::importPNGs, shown).enabled);
    shown.barrel = project;
    EXPECT_TRUE(Rules::validate(C::importPNGs, shown).enabled);
    EXPECT_EQ(Rules::validate(C::leaveBarrel, shown).title, QStringLiteral("Leave Project"));

    // Without a shown barrel the kind is the workspace's, and nothing can be left or deleted.
    Rules::Context none = signedIn();
    // isStyleguideContext supplies the title's kind when no barrel is shown.
    none.isStyleguideContext = true;
    EXPECT_EQ(Rules::validate(C::leaveBarrel, none).title, QStringLiteral("Leave Styleguide"));
    EXPECT_FALSE(Rules::validate(C::leaveBarrel, none).enabled);
    EXPECT_FALSE(Rules::validate(C::deleteBarrel, none).enabled);

    Rules::Context colours = signedIn();
    colours.barrel = project;
    bool detailed = false;
    bool hasColors = true;
    // The lambdas capture the flags by reference, so changing `detailed` or `hasColors` affects
    // the next validate call without rebuilding the context.
    colours.isDetailed = [&detailed](const Quendle::Barrel&) { return detailed; };
    colours.hasColors = [&hasColors](const Quendle::Barrel&) { return hasColors; };
    EXPECT_FALSE(Rules::validate(C::exportColorList, colours).enabled);
    detailed = true;
    EXPECT_TRUE(Rules::validate(C::exportColorList, colours).enabled);
    hasColors = false;
    EXPECT_FALSE(Rules::validate(C::exportColorList, colours).enabled);
}

} // namespace
} // namespace Moxary
