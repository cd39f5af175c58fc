/*
 * Checks that BarrelCardMenu::make leaves out every entry whose action is in the context's
 * unavailableActions. It also checks that separators left at either end, or side by side, are
 * dropped. The full menu of a styleguide owner with a loaded parent is built first, and then the
 * same context is built again with five actions marked unavailable. titles prints any entry that
 * is not a plain item, submenus included, as "---".
 */
#include <Moxary/Dashboard/Common/BarrelCardMenu.h>

#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Titles in order, "---" for separators.
std::vector<std::string> titles(const BarrelCardMenu& menu)
{
    std::vector<std::string> result;
    for (const MenuItem& entry : menu.items) {
        const auto* item = std::get_if<MenuItem::Item>(&entry.value());
        result.push_back(item ? item->title.toStdString() : "---");
    }
    return result;
}

} // namespace

TEST(BarrelCardMenuUnavailable, EntriesTheOwnerCannotCarryOutAreLeftOutWithTheirLoneSeparators)
{
    auto styleguide = std::make_shared<Quendle::Styleguide>();
    styleguide->status = Quendle::Barrel::Status::active;
    styleguide->parentIdentifier = Quendle::Identifier("parent");
    BarrelCardMenu::Context context { styleguide.get(), Quendle::BarrelMember::Role::owner };
    context.hasLoadedParent = true;
    context.hasParentCandidates = true;
    const BarrelCardMenu all = BarrelCardMenu::make(context);

    // Five owner actions are marked unavailable, including the change-parent entry, while
    // remove-parent stays.
    context.unavailableActions = { BarrelCardAction::invite, BarrelCardAction::makeCopy, BarrelCardAction::transferOwnership,
        BarrelCardAction::changeParentStyleguide, BarrelCardAction::deleteBarrel };
    const BarrelCardMenu menu = BarrelCardMenu::make(context);
    const auto shown = titles(menu);
    ASSERT_FALSE(shown.empty());
    // The filtered menu must be shorter than the full one, but not empty.
    EXPECT_LT(shown.size(), titles(all).size());
    for (BarrelCardAction action : context.unavailableActions)
        EXPECT_EQ(std::find(menu.actions.begin(), menu.actions.end(), action), menu.actions.end());
    EXPECT_NE(shown.front(), "---");
    EXPECT_NE(shown.back(), "---");
    // No two separators may sit next to each other once the entries between them are gone.
    for (std::size_t index = 1; index < shown.size(); ++index)
        EXPECT_FALSE(shown[index] == "---" && shown[index - 1] == "---") << "two separators at " << index;
    // Entries and actions stay paired: a choice still names what was shown.
    ASSERT_EQ(menu.items.size(), menu.actions.size());
    // The position of an action in actions must hold that action's own title in items; a mismatch
    // would make a click run a different action.
    const auto remove = std::find(menu.actions.begin(), menu.actions.end(), BarrelCardAction::removeParentStyleguide);
    ASSERT_NE(remove, menu.actions.end());
    EXPECT_EQ(shown[std::size_t(remove - menu.actions.begin())], "Remove Parent Styleguide");
    EXPECT_EQ(menu.choice(int(remove - menu.actions.begin()), std::nullopt).action, BarrelCardAction::removeParentStyleguide);
}
