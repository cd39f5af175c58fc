/*
 * Checks the density scales offered for each barrel kind and the scale a density sheet opens with.
 * Android gets five choices starting at mdpi, iOS gets three, and every other kind, or no kind at
 * all, gets two. initialDensityScale returns 1 when the barrel has no scale and the stored scale
 * otherwise.
 */
#include <Moxary/Controllers/Barrels/Barrel+DensityChoices.h>

#include <Quendle/Project.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Kind = Quendle::Barrel::Kind;

TEST(BarrelDensityChoices, ScalesByPlatformWithBaseForNone)
{
    struct Case
    {
        std::optional<Kind> kind;
        std::vector<double> scales;
        QString firstTitle;
    };
    const Case cases[] = {
        { Kind::android, { 1, 1.5, 2, 3, 4 }, "mdpi" },
        { Kind::iOS, { 1, 2, 3 }, "1x" },
        { Kind::web, { 1, 2 }, "1x" },
        { Kind::macOS, { 1, 2 }, "1x" },
        { Kind::base, { 1, 2 }, "1x" },
        { std::nullopt, { 1, 2 }, "1x" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scales.size());
        const auto choices = densityChoices(c.kind);
        std::vector<double> scales;
        for (const auto& choice : choices)
            scales.push_back(choice.scale);
        EXPECT_EQ(scales, c.scales);
        ASSERT_FALSE(choices.empty());
        EXPECT_EQ(choices.front().title, c.firstTitle);
    }
    // Only the second Android choice's description is checked by value.
    EXPECT_EQ(densityChoices(Kind::android)[1].description, "480px width");
    EXPECT_TRUE(densityChoices(std::nullopt).back().description.isEmpty());
}

TEST(BarrelDensityChoices, SheetStartsAtTheBarrelsScaleOrOne)
{
    Quendle::Project project;
    EXPECT_EQ(initialDensityScale(project), 1);
    project.densityScale = 3;
    EXPECT_EQ(initialDensityScale(project), 3);
}
