/*
 * Checks the plain text helpers behind the density step. Each case sets a platform kind on a
 * project or a styleguide, then checks the explanation prefix and the guide unit for that kind.
 * The closing phrase is checked per source application, the failure title per barrel type, and the
 * guide address per platform. A second test checks the static size helpers of
 * DensityDescriptionView, including what a zero or negative scale gives.
 */
#include <Moxary/Controllers/Barrels/Barrel+DensityChoices.h>
#include <Moxary/Project/Density/DensityDescriptionView.h>
#include <Moxary/Project/Density/DensityTexts.h>

#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Kind = Quendle::Barrel::Kind;

TEST(DensityTexts, ExplanationsFollowPlatformAndBarrel)
{
    Quendle::Project project;
    Quendle::Styleguide styleguide;
    // Each case expects an explanation that starts with start, or no explanation when start is
    // empty, plus the guide unit for its kind; a barrel with no kind gets no explanation but still
    // the px unit.
    const struct {
        std::optional<Kind> kind;
        Quendle::Barrel* barrel;
        std::optional<QString> start;
        QString unit;
    } cases[] = {
        { Kind::android, &project, QStringLiteral("Android developers use dp/sp during development. Project density"), QStringLiteral("dp") },
        { Kind::iOS, &styleguide, QStringLiteral("iOS developers use pt during development. Styleguide density"), QStringLiteral("pt") },
        { Kind::macOS, &project, QStringLiteral("macOS developers use pt"), QStringLiteral("pt") },
        { Kind::base, &styleguide, QStringLiteral("Styleguide density helps"), QStringLiteral("px") },
        // The web text names a project whatever the barrel is.
        { Kind::web, &styleguide, QStringLiteral("Project density helps Moxary generate the right assets"), QStringLiteral("px") },
        { std::nullopt, &project, std::nullopt, QStringLiteral("px") },
    };
    for (const auto& c : cases) {
        // The same project and styleguide objects are reused, so each case overwrites the kind the
        // previous case set.
        c.barrel->kind = c.kind;
        const auto explanation = densityExplanation(*c.barrel);
        // ASSERT ends the test on a mismatch before *c.start could be read from an empty optional.
        ASSERT_EQ(explanation.has_value(), c.start.has_value());
        if (explanation) {
            EXPECT_TRUE(explanation->startsWith(*c.start)) << explanation->toStdString();
        }
        EXPECT_EQ(densityGuideUnit(c.kind), c.unit);
    }
    EXPECT_EQ(densityClosingPhrase(std::nullopt), "artboard size.");
    EXPECT_EQ(densityClosingPhrase(DensitySourceApplication::figma), "frame size in Figma.");
    EXPECT_EQ(densityClosingPhrase(DensitySourceApplication::xd), "artboard size in Adobe XD.");
    // The title follows the barrel type, not its kind; the two objects still carry the last kinds
    // the loop gave them.
    EXPECT_EQ(densityChangeFailureTitle(styleguide), "Changing styleguide density failed");
    EXPECT_EQ(densityChangeFailureTitle(project), "Changing project density failed");
    // Android has a guide address and iOS has none.
    EXPECT_TRUE(densityGuideAddress(Kind::android));
    EXPECT_FALSE(densityGuideAddress(Kind::iOS));
}

TEST(DensityTexts, GuideSizesNeverDivideByANonPositiveScale)
{
    // A scale of 2 halves the 120 by 60 base to 60 by 30; zero and negative scales give the
    // unscaled base instead of being divided by.
    EXPECT_EQ(DensityDescriptionView::measuredSize(2), QSizeF(60, 30));
    EXPECT_EQ(DensityDescriptionView::measuredSize(0), QSizeF(120, 60));
    EXPECT_EQ(DensityDescriptionView::measuredSize(-3), QSizeF(120, 60));
    // 120 / 2.25 is 53.333…, written with one decimal as 53.3dp, while a whole 40 is written with
    // no decimal.
    EXPECT_EQ(DensityDescriptionView::sizeText(120.0 / 2.25, QStringLiteral("dp")), "53.3dp");
    EXPECT_EQ(DensityDescriptionView::sizeText(40, QStringLiteral("pt")), "40pt");
}
