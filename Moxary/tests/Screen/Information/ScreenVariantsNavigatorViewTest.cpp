/*
 * Tests ScreenVariantsNavigatorView, a bar of variant buttons with a "…" more button. setVariants
 * lays out as many buttons as fit and puts the rest in a menu. It marks the selection on its
 * button, or on "…" when the selected variant lies in the menu. Selection changes leave through
 * variantSelected, and the role given to the constructor decides whether "…" is offered for
 * managing variants.
 */
#include <Moxary/Screen/Information/ScreenVariantsNavigatorView.h>
#include <Moxary/Screen/Information/VariantButton.h>

#include <Quendle/VariantGroupScreen.h>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace Moxary;

namespace {

using Role = Quendle::BarrelMember::Role;

// Variants get identifiers s0, s1, … in order, so variantDidChange can target one of them by
// identifier.
ScreenVariantsNavigatorView::Variants variantsNamed(const QStringList& names)
{
    ScreenVariantsNavigatorView::Variants variants;
    for (int i = 0; i < names.size(); ++i)
        variants.push_back(std::make_shared<Quendle::VariantGroupScreen>(
            Quendle::Identifier("s" + std::to_string(i)), names.at(i).toStdString()));
    return variants;
}

// Index of the selected button, or nullopt when no button is selected.
std::optional<int> selectedButton(const ScreenVariantsNavigatorView& navigator)
{
    for (std::size_t i = 0; i < navigator.variantButtons().size(); ++i) {
        if (navigator.variantButtons()[i]->isSelected())
            return static_cast<int>(i);
    }
    return std::nullopt;
}

TEST(ScreenVariantsNavigatorViewTest, NamesThatDoNotFitGoBehindTheMoreButton)
{
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("V%1").arg(i);
    ScreenVariantsNavigatorView navigator(Role::pawn);
    // 40 names with selection 12: nine buttons of width 72 fit, and V9 through V39 (31 names) go
    // to the menu, so index 12 lies in the menu.
    navigator.setVariants(variantsNamed(names), 12);
    ASSERT_EQ(navigator.variantButtons().size(), 9u);
    EXPECT_EQ(navigator.variantButtons().front()->width(), 72);
    EXPECT_EQ(navigator.remainingVariants().size(), 31);
    EXPECT_EQ(navigator.remainingVariants().front(), "V9");
    // The shown variant lies in the menu: "…" stands for it.
    EXPECT_FALSE(selectedButton(navigator));
    EXPECT_TRUE(navigator.moreButton()->isSelected());
    EXPECT_FALSE(navigator.moreButton()->isHidden());

    QSignalSpy selected(&navigator, &ScreenVariantsNavigatorView::variantSelected);
    // Menu item 2 is the third remaining name, V11: 9 buttons plus 2 gives index 11.
    navigator.moreMenuItemChosen(2);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 11);
    EXPECT_EQ(navigator.selectedIndex(), 11);

    // A single long name keeps to 180 points.
    navigator.setVariants(variantsNamed({ QString(120, QLatin1Char('W')), "A", "B" }), 0);
    ASSERT_EQ(navigator.variantButtons().size(), 3u);
    // The width is capped at 180 while the title keeps all 120 characters.
    EXPECT_EQ(navigator.variantButtons().front()->width(), 180);
    EXPECT_EQ(navigator.variantButtons().front()->defaultTitle(), QString(120, QLatin1Char('W')));
}

TEST(ScreenVariantsNavigatorViewTest, TheSameNamesOnlyMoveTheSelection)
{
    ScreenVariantsNavigatorView navigator(Role::knight);
    navigator.setVariants(variantsNamed({ "Light", "Dark", "Compact" }), 0);
    const auto buttons = navigator.variantButtons();
    EXPECT_EQ(selectedButton(navigator), 0);
    // Same names, so the buttons are reused rather than rebuilt; only the selection moves.
    navigator.setVariants(variantsNamed({ "Light", "Dark", "Compact" }), 2);
    EXPECT_EQ(navigator.variantButtons(), buttons);
    EXPECT_EQ(selectedButton(navigator), 2);

    // A rename elsewhere rebuilds and keeps the selection.
    navigator.variantDidChange(std::make_shared<Quendle::VariantGroupScreen>(Quendle::Identifier("s1"), "Dim"));
    EXPECT_EQ(navigator.displayedVariants(), QStringList({ "Light", "Dim", "Compact" }));
    EXPECT_EQ(selectedButton(navigator), 2);

    QSignalSpy selected(&navigator, &ScreenVariantsNavigatorView::variantSelected);
    QTest::mouseClick(navigator.variantButtons()[1], Qt::LeftButton);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 1);
    EXPECT_EQ(selectedButton(navigator), 1);
}

TEST(ScreenVariantsNavigatorViewTest, ManagingIsOfferedByRole)
{
    struct Case
    {
        const char* name;
        std::optional<Role> role;
        bool showsMore;
    };
    // knight and an unset role hide "…"; rook and user show it.
    for (const Case& c : { Case { "developer", Role::knight, false }, Case { "editor", Role::rook, true },
             Case { "project member", Role::user, true }, Case { "no member", std::nullopt, false } }) {
        SCOPED_TRACE(c.name);
        ScreenVariantsNavigatorView navigator(c.role);
        navigator.setVariants(variantsNamed({ "Light", "Dark" }), 0);
        EXPECT_EQ(!navigator.moreButton()->isHidden(), c.showsMore);
        if (!c.showsMore)
            continue;
        // Nothing left over: "…" opens the management at once.
        QSignalSpy manage(&navigator, &ScreenVariantsNavigatorView::manageVariantsRequested);
        // manageVariantsRequested fires once for the click.
        navigator.moreButtonClicked();
        EXPECT_EQ(manage.count(), 1);
    }
}

TEST(ScreenVariantsNavigatorViewTest, HoveringShowsTheOptionKeysOfOtherVariants)
{
    ScreenVariantsNavigatorView navigator(Role::knight);
    navigator.setVariants(variantsNamed({ "Light", "Dark", "Compact" }), 1);
    // Button 2, third and just right of the selected one, shows "⌥→ or ⌥3" in place of its name.
    navigator.variantButtonHovered(2, true);
    EXPECT_EQ(navigator.variantButtons()[2]->title(), QStringLiteral("⌥→ or ⌥3"));
    // The selected button keeps its name when hovered.
    navigator.variantButtonHovered(1, true);
    EXPECT_EQ(navigator.variantButtons()[1]->title(), "Dark");
    // Leaving the button brings its name back.
    navigator.variantButtonHovered(2, false);
    EXPECT_EQ(navigator.variantButtons()[2]->title(), "Compact");
}

} // namespace
