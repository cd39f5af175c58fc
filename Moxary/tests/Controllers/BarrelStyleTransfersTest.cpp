/*
 * Tests moving colours and text styles from a project into a styleguide, plus direct removal and
 * insertion on a colour list. A transfer always takes the given styles out of the project. It adds
 * to the styleguide only those the styleguide does not already hold by source identifier, and only
 * when the styleguide's list is loaded. Text styles are also rescaled from the project's density
 * to the styleguide's. The colour list helpers return removed elements with their former indexes
 * and clamp insert positions.
 */
#include <Moxary/Controllers/Barrels/Barrel+StyleActions.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Styles/Barrel+ColorModelUpdates.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// A colour named after its identifier, with the given red component and components red, 0, 0, 1.
std::shared_ptr<Quendle::BarrelColor> color(const std::string& identifier,
    std::optional<std::string> sourceIdentifier, double red)
{
    return std::make_shared<Quendle::BarrelColor>(Identifier(identifier),
        sourceIdentifier ? std::optional(Identifier(*sourceIdentifier)) : std::nullopt, identifier, red, 0, 0, 1);
}

// A text style in Inter whose line height is 1.5 times its size and whose third metric is 1.0; the
// rescaling test checks both of these after transfer.
std::shared_ptr<Quendle::BarrelTextStyle> textStyle(const std::string& identifier,
    std::optional<std::string> sourceIdentifier, double size)
{
    return std::make_shared<Quendle::BarrelTextStyle>(Identifier(identifier), identifier,
        sourceIdentifier ? std::optional(Identifier(*sourceIdentifier)) : std::nullopt, "Inter", size,
        size * 1.5, 1.0, std::nullopt, nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt);
}

class BarrelStyleTransfersTest : public ::testing::Test
{
protected:
    NotificationCenter center;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Styleguide> styleguide = std::make_shared<Quendle::Styleguide>();
};

TEST_F(BarrelStyleTransfersTest, ColorsMoveOnlyIntoALoadedListAndNeverTwice)
{
    const auto sameAsHeld = color("a", "src-a", 10);
    const auto withSource = color("b", "src-b", 20);
    project->colors = std::vector { sameAsHeld, withSource };
    // With no loaded colour list in the styleguide, the transfer below does nothing and the
    // project keeps both colours.
    styleguide->colors.reset();
    transferColors({ sameAsHeld, withSource }, *styleguide, *project, center);
    EXPECT_EQ(project->colors->size(), 2u);

    // The styleguide holds the first by its source identifier, and the second's colour without one.
    styleguide->colors = std::vector { color("held-a", "src-a", 99), color("held-b", std::nullopt, 20) };
    int insertions = 0;
    center.addObserver(BarrelNotification::colorsDidChange, styleguide.get(), nullptr,
        [&](const Notification& notification) {
            EXPECT_EQ(notification.userInfo.value("type").toInt(), 1);
            EXPECT_EQ(notification.userInfo.value("index").toInt(), 2);
            ++insertions;
        });
    // "a" shares source src-a with held-a and is not added again. "b" is added even though held-b
    // has the same colour, because held-b has no source identifier. Both leave the project.
    transferColors({ sameAsHeld, withSource }, *styleguide, *project, center);
    EXPECT_TRUE(project->colors->empty());
    ASSERT_EQ(styleguide->colors->size(), 3u);
    EXPECT_EQ(styleguide->colors->back(), withSource);
    // The one added colour is announced once, as type 1 at index 2, the end of the former two-item
    // list.
    EXPECT_EQ(insertions, 1);
}

TEST_F(BarrelStyleTransfersTest, TextStylesAreRescaledToTheStyleguidesDensity)
{
    // Going from density 2 to 1 halves each metric: size 32 becomes 16, line height 48 becomes 24,
    // and 1.0 becomes 0.5.
    project->densityScale = 2;
    styleguide->densityScale = 1;
    const auto fresh = textStyle("t1", "src-1", 32);
    const auto known = textStyle("t2", "src-2", 24);
    project->textStyles = std::vector { fresh, known };
    styleguide->textStyles = std::vector { textStyle("held", "src-2", 12) };
    // "known" matches the held style through src-2 and is not added; both styles still leave the
    // project.
    transferTextStyles({ fresh, known }, *styleguide, *project, center);
    EXPECT_TRUE(project->textStyles->empty());
    ASSERT_EQ(styleguide->textStyles->size(), 2u);
    const auto& added = styleguide->textStyles->back();
    EXPECT_EQ(added->sourceIdentifier(), Identifier("src-1"));
    EXPECT_DOUBLE_EQ(added->fontSize(), 16);
    EXPECT_DOUBLE_EQ(*added->lineHeight(), 24);
    EXPECT_DOUBLE_EQ(*added->letterSpacing(), 0.5);
    // The added style is a rescaled copy, so the project's object keeps its size of 32.
    EXPECT_DOUBLE_EQ(fresh->fontSize(), 32);
}

TEST(BarrelStyleListsTest, RemovedColorsReportTheirFormerIndexes)
{
    NotificationCenter center;
    Quendle::Project project;
    const auto a = color("a", std::nullopt, 1);
    const auto b = color("b", std::nullopt, 2);
    const auto c = color("c", std::nullopt, 3);
    project.colors = std::vector { a, b, c };
    auto removed = BarrelColors::removeColors(project, { c, a }, false, center);
    ASSERT_TRUE(removed);
    ASSERT_EQ(removed->size(), 2u);
    // The removed pairs are sorted here because the checks rely only on their indexes, not on the
    // order they were returned in.
    std::sort(removed->begin(), removed->end(), [](const auto& lhs, const auto& rhs) { return lhs.index < rhs.index; });
    EXPECT_EQ(removed->at(0).element, a);
    EXPECT_EQ(removed->at(0).index, 0u);
    EXPECT_EQ(removed->at(1).element, c);
    EXPECT_EQ(removed->at(1).index, 2u);
    // Position 99 is clamped, so "a" goes back at the end.
    BarrelColors::insertColors(project, { a }, 99, center);
    EXPECT_EQ(project.colors->back(), a);
}

} // namespace
