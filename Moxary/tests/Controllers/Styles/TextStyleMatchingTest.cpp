/*
 * Tests how text styles are matched. matchedAttributes returns no result when two styles conflict;
 * otherwise it returns the optional attributes both share and agree on, and its size is the score.
 * matchingBarrelTextStyle picks the best-scoring style in the barrel, and when matches come from
 * an ancestor it picks the lowest-scoring one and reports that ancestor. Sizes are compared after
 * applying the barrel's density scale.
 */
#include <Moxary/Controllers/Styles/TextStyle+Descriptions.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Color.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;
using Alignment = Quendle::TextStyle::Alignment;

namespace {

// The defaults describe a plain size-14 Inter-Regular style, so {} needs no extra setup and each
// case sets only the attributes it tests.
struct Attributes
{
    std::string font = "Inter-Regular";
    double size = 14;
    std::optional<double> lineHeight = {};
    std::optional<double> letterSpacing = {};
    std::optional<double> red = {}; // a colour with this red channel
    std::optional<Alignment> alignment = {};
    std::optional<std::map<std::string, double>> variations = {};
};

// The name serves as both identifier and display name. A colour is built only when red is given,
// with the remaining channel arguments 0, 0 and 1.
std::shared_ptr<Quendle::BarrelTextStyle> style(
    const Attributes& attributes, const std::string& name = "s")
{
    std::shared_ptr<Quendle::Color> color;
    if (attributes.red)
        color = std::make_shared<Quendle::Color>(
            Identifier::local(), std::nullopt, std::nullopt, *attributes.red, 0, 0, 1);
    return std::make_shared<Quendle::BarrelTextStyle>(Identifier(name), name, std::nullopt,
        attributes.font, attributes.size, attributes.lineHeight, attributes.letterSpacing,
        std::nullopt, color, attributes.alignment, std::nullopt, attributes.variations,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

// score is the size of the matched-attribute result, or nullopt when no match is expected.
struct MatchCase
{
    const char* what;
    Attributes candidate;
    Attributes layer;
    std::optional<std::size_t> score; // none: no match
};

class MatchedAttributesTest : public ::testing::TestWithParam<MatchCase>
{
};

TEST_P(MatchedAttributesTest, ScoresWhatBothHaveAndAgreeOn)
{
    const auto matched = matchedAttributes(*style(GetParam().candidate), *style(GetParam().layer));
    EXPECT_EQ(matched ? std::optional(matched->size()) : std::nullopt, GetParam().score)
        << GetParam().what;
}

// Worked sizes: 14.00005 differs from 14 by 0.00005, under a ten-thousandth, so it matches with
// score 0. 14.001 differs by 0.001 and fails. Shared line height and colour score 2, and equal
// alignment scores 1. Nearly equal variations match but add nothing to the score. An empty
// variation map against none fails, as do maps with different tags.
INSTANTIATE_TEST_SUITE_P(Cases, MatchedAttributesTest,
    ::testing::Values(MatchCase { "font names in any case", { .font = "inter-regular" }, {}, 0 },
        MatchCase { "sizes within a ten-thousandth", { .size = 14.00005 }, {}, 0 },
        MatchCase { "sizes further apart", { .size = 14.001 }, {}, std::nullopt },
        MatchCase { "line height and colour shared", { .lineHeight = 20, .red = 10 },
            { .lineHeight = 20, .red = 10 }, 2 },
        MatchCase { "a line height only one side has", { .lineHeight = 20 }, {}, 0 },
        MatchCase { "different letter spacing", { .letterSpacing = 1 }, { .letterSpacing = 2 },
            std::nullopt },
        MatchCase { "different colours", { .red = 10 }, { .red = 200 }, std::nullopt },
        MatchCase { "a candidate alignment the layer lacks", { .alignment = Alignment::center }, {},
            std::nullopt },
        MatchCase {
            "a candidate without alignment takes any", {}, { .alignment = Alignment::right }, 0 },
        MatchCase { "the same alignment", { .alignment = Alignment::left },
            { .alignment = Alignment::left }, 1 },
        MatchCase { "variations almost equal",
            { .variations = std::map<std::string, double> { { "wght", 700 } } },
            { .variations = std::map<std::string, double> { { "wght", 700.00001 } } }, 0 },
        MatchCase { "variations on one side only",
            { .variations = std::map<std::string, double> {} }, {}, std::nullopt },
        MatchCase { "other variation tags",
            { .variations = std::map<std::string, double> { { "wght", 1 } } },
            { .variations = std::map<std::string, double> { { "wdth", 1 } } }, std::nullopt }));

class MatchingBarrelTextStyleTest : public ::testing::Test
{
protected:
    // The project serves as both the barrel searched and the layer's source barrel, so no density
    // difference applies in the first test.
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Styleguide> parent = std::make_shared<Quendle::Styleguide>();
    // A layer style with colour and line height, and two candidates: one sharing both (score 2),
    // one without colour (score 1).
    std::shared_ptr<Quendle::BarrelTextStyle> layer = style({ .lineHeight = 20, .red = 10 });
    std::shared_ptr<Quendle::BarrelTextStyle> both = style({ .lineHeight = 20, .red = 10 }, "both");
    std::shared_ptr<Quendle::BarrelTextStyle> lineOnly = style({ .lineHeight = 20 }, "line");
};

// both (score 2) beats lineOnly (score 1) even though it is listed second, and an empty styleguide
// field means the barrel itself matched. In the ancestor search, the null entry is passed over and
// lineOnly, the lower score, is chosen from parent. A size-99 style matches nothing, so both
// fields come back empty.
TEST_F(MatchingBarrelTextStyleTest, TheBarrelTakesTheBestAndAnAncestorTheLeastSpecific)
{
    project->textStyles = std::vector { lineOnly, both };
    auto found = matchingBarrelTextStyle(*layer, *project, *project, { parent });
    EXPECT_EQ(found.textStyle, both);
    EXPECT_FALSE(found.styleguide);

    project->textStyles = std::vector<std::shared_ptr<Quendle::BarrelTextStyle>> {};
    parent->textStyles = std::vector { both, lineOnly };
    found = matchingBarrelTextStyle(*layer, *project, *project, { nullptr, parent });
    EXPECT_EQ(found.textStyle, lineOnly);
    EXPECT_EQ(found.styleguide, parent);

    parent->textStyles = std::vector { style({ .size = 99 }) };
    found = matchingBarrelTextStyle(*layer, *project, *project, { parent });
    EXPECT_FALSE(found.textStyle);
    EXPECT_FALSE(found.styleguide);
}

// The source project has the default density. Raising the barrel's densityScale to 2 lets the
// size-14 layer match the size-28 style, which it did not match at scale 1.
TEST_F(MatchingBarrelTextStyleTest, SizesAreComparedAtTheSourceBarrelsDensity)
{
    const auto large = style({ .size = 28 });
    project->textStyles = std::vector { large };
    const auto plain = style({ .size = 14 });
    const auto source = std::make_shared<Quendle::Project>();
    EXPECT_FALSE(matchingBarrelTextStyle(*plain, *project, *source, {}).textStyle);
    project->densityScale = 2;
    EXPECT_EQ(matchingBarrelTextStyle(*plain, *project, *source, {}).textStyle, large);
    // The barrel's own style is returned, not the scaled copy.
    EXPECT_EQ(large->fontSize(), 28);
}

} // namespace
