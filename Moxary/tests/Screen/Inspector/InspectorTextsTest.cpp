/*
 * Tests the pure helpers behind inspector texts. findMatchingBarrelColor looks for a layer colour
 * first among a project's own colours, then through its ancestor styleguides in order, preferring
 * a source identifier hit over a match by values. colorMatchName and renamedColorName turn matches
 * and edits into display names. layerConstraintsDescription builds a sentence from emphasised and
 * plain runs. versionCreators counts a screen's versions per creator in order of first appearance.
 */
#include <Moxary/Screen/Inspector/InspectorColorMatch.h>
#include <Moxary/Screen/Inspector/LayerConstraintsDescription.h>
#include <Moxary/Screen/Inspector/VersionCreators.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/Color.h>
#include <Quendle/LayerConstraints.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// Builds a styleguide or project colour whose identifier and name are both name, with an optional
// source identifier, the match key other than the RGBA values.
std::shared_ptr<Quendle::BarrelColor> named(const std::string& name, double r, double g, double b,
    double a, std::optional<std::string> source = std::nullopt)
{
    std::optional<Identifier> sourceIdentifier;
    if (source)
        sourceIdentifier = Identifier(*source);
    return std::make_shared<Quendle::BarrelColor>(
        Identifier(name), sourceIdentifier, name, r, g, b, a);
}

// Builds a layer colour with the fixed identifier "c" and no name, so matching can only go by
// values or by the optional source identifier.
Quendle::Color layerColor(
    double r, double g, double b, double a, std::optional<std::string> source = std::nullopt)
{
    std::optional<Identifier> sourceIdentifier;
    if (source)
        sourceIdentifier = Identifier(*source);
    return Quendle::Color(Identifier("c"), sourceIdentifier, std::nullopt, r, g, b, a);
}

TEST(InspectorColorMatch, ownColoursFirstThenAncestorsAndSourceIdentifiersWin)
{
    auto project = std::make_shared<Quendle::Project>();
    auto near = std::make_shared<Quendle::Styleguide>();
    auto far = std::make_shared<Quendle::Styleguide>();
    project->colors = std::vector { named("Red", 255, 0, 0, 1) };
    near->colors = std::vector { named("Blue", 0, 0, 255, 1), named("Ink", 10, 10, 10, 1, "ink") };
    far->colors
        = std::vector { named("Blue too", 0, 0, 255, 1), named("Brand", 1, 2, 3, 1, "brand") };
    // Ancestors are searched in this order, near before far.
    const std::vector ancestors { near, far };

    // A null expected means no match; styleguide is where the match should come from, null for the
    // project's own colours.
    struct Case
    {
        const char* name;
        Quendle::Color color;
        ColorMatchMode mode;
        const char* expected;
        std::shared_ptr<Quendle::Styleguide> styleguide;
    };
    // Blue is in both near and far, so the second case shows the first ancestor winning, and the
    // third shows far's "brand" source identifier beating near's earlier value match. In the
    // fourth, 10,10,10 equals Ink's values but both sides carry a source identifier, so no value
    // match is tried. Exact mode turns down alpha 0.5, while opaqueToOpaque still finds Red.
    const Case cases[] = {
        { "the barrel's own colour", layerColor(255, 0, 0, 1), ColorMatchMode::exact, "Red",
            nullptr },
        { "the first ancestor in order", layerColor(0, 0, 255, 1), ColorMatchMode::exact, "Blue",
            near },
        { "a later source-identifier hit beats an earlier value match",
            layerColor(0, 0, 255, 1, "brand"), ColorMatchMode::exact, "Brand", far },
        { "identified on both sides never match by value", layerColor(10, 10, 10, 1, "other"),
            ColorMatchMode::exact, nullptr, nullptr },
        { "a translucent colour has no exact match", layerColor(255, 0, 0, 0.5),
            ColorMatchMode::exact, nullptr, nullptr },
        { "but matches an opaque colour of its values", layerColor(255, 0, 0, 0.5),
            ColorMatchMode::opaqueToOpaque, "Red", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Returns the matched colour with the styleguide it came from; the colour is null when
        // nothing matches.
        const auto match = findMatchingBarrelColor(c.color, c.mode, *project, ancestors);
        if (!c.expected) {
            EXPECT_FALSE(match.color);
            continue;
        }
        ASSERT_TRUE(match.color);
        EXPECT_EQ(match.color->name(), c.expected);
        EXPECT_EQ(match.styleguide, c.styleguide);
    }

    const auto half = layerColor(255, 0, 0, 0.5);
    // A match taken from the project itself, so its styleguide is null.
    const BarrelColorMatch opaque { project->colors->front(), nullptr };
    // In the third slot the match gets the layer's alpha appended, so 0.5 shows as ", 50%". In the
    // second slot the name stands alone, and with neither the result is empty.
    EXPECT_EQ(colorMatchName(half, {}, opaque), "#Red, 50%");
    EXPECT_EQ(colorMatchName(half, opaque, {}), "#Red");
    EXPECT_EQ(colorMatchName(half, {}, {}), "");
}

TEST(InspectorColorMatch, renamesTrimBlanksAndThePrefix)
{
    // Surrounding blanks and a leading "#" are dropped, so "  #Ocean \n" becomes "Ocean". A result
    // equal to the current name, or one with nothing usable left, gives no rename.
    EXPECT_EQ(renamedColorName("  #Ocean \n", "Sea"), QString("Ocean"));
    EXPECT_EQ(renamedColorName("#Sea", "Sea"), std::nullopt);
    EXPECT_EQ(renamedColorName(" ## ", "Sea"), std::nullopt);
    EXPECT_EQ(renamedColorName("", "Sea"), std::nullopt);
}

TEST(LayerConstraintsDescription, sentences)
{
    using C = Quendle::LayerConstraints;
    // Joins the runs' text, dropping emphasis, so whole sentences can be compared.
    auto text = [](const std::vector<DescriptionRun>& runs) {
        QString result;
        for (const auto& run : runs)
            result += run.text;
        return result;
    };
    struct Case
    {
        C constraints;
        QString expected;
    };
    // Constraint takes pinned-to-min, pinned-to-max and a sizing mode. An absent pin reads like
    // false, and stretch and hugContents both read "auto". Equal sizing words on both axes merge,
    // as in "fixed width and height", and a default Constraint() reads as auto.
    const Case cases[] = {
        { C(C::Constraint(true, false, C::SizingMode::fixed),
              C::Constraint(true, std::nullopt, C::SizingMode::fixed)),
            "pinned to left and top, fixed width and height" },
        { C(C::Constraint(false, false, C::SizingMode::stretch),
              C::Constraint(false, false, C::SizingMode::fixed)),
            "auto width and fixed height" },
        { C(C::Constraint(true, true, C::SizingMode::hugContents),
              C::Constraint(true, true, C::SizingMode::hugContents)),
            "pinned to left, right, top and bottom, auto width and height" },
        { C(C::Constraint(false, true, C::SizingMode::fixed), C::Constraint()),
            "pinned to right, fixed width and auto height" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(layerConstraintsDescription(c.constraints)), c.expected);
    // The run after the plain lead words holds the pinned edges and is emphasised.
    const auto runs = layerConstraintsDescription(cases[0].constraints);
    EXPECT_EQ(runs[1], (DescriptionRun { "left and top", true }));
    EXPECT_FALSE(runs[0].emphasised);
}

TEST(VersionCreators, countedInTheOrderOfFirstAppearance)
{
    using namespace std::chrono;
    // ada has a username and a full name; bob has neither.
    auto ada = std::make_shared<Quendle::User>(Identifier("ada"), "ada@example.com");
    ada->username = "ada";
    ada->fullName = "Ada Lovelace";
    auto bob = std::make_shared<Quendle::User>(Identifier("bob"), "bob@example.com");
    // Days count from the Date epoch in whole 24-hour steps, so v1 to v4 are dated in order.
    auto version = [](const char* id, int day, std::shared_ptr<Quendle::User> creator) {
        return Quendle::Version::make(
            Identifier(id), nullptr, Quendle::Date(hours(24 * day)), nullptr, std::move(creator));
    };
    auto v1 = version("v1", 1, ada);
    auto v2 = version("v2", 2, bob);
    // A separate User object with ada's identifier. The count of 2 below shows creators are
    // grouped by identifier, and creators[0].user stays the first object seen.
    auto v3 = version("v3", 3, std::make_shared<Quendle::User>(Identifier("ada")));
    // This version has no creator, so it is left out of the counts.
    auto v4 = version("v4", 4, nullptr);
    auto screen = Quendle::Screen::make(Identifier("s"), "S", "", v4, std::nullopt, std::nullopt,
        std::vector { v1, v2, v3, v4 }, std::nullopt, std::nullopt, nullptr, std::nullopt);
    // Order of first appearance is ada (v1, v3), then bob (v2); v4 adds nobody. ada's date is that
    // of her first version, v1.
    const auto creators = versionCreators(*screen);
    ASSERT_EQ(creators.size(), 2u);
    EXPECT_EQ(creators[0].user, ada);
    EXPECT_EQ(creators[0].versionCount, 2);
    EXPECT_EQ(creators[0].date, v1->createDate());
    EXPECT_EQ(creators[1].versionCount, 1);
    EXPECT_TRUE(showsVersionCounts(creators));
    EXPECT_EQ(versionCountText(2), ", 2 Versions");
    // One version takes the singular word.
    EXPECT_EQ(versionCountText(1), ", 1 Version");
    EXPECT_EQ(creatorName(*ada), "Ada Lovelace");
    // bob has no full name, so the fallback "Anonymous" shows and his name is not clickable.
    EXPECT_EQ(creatorName(*bob), "Anonymous");
    EXPECT_FALSE(isCreatorNameClickable(*bob));

    // Without a loaded list the latest version alone counts.
    auto single
        = Quendle::Screen::make(Identifier("t"), "T", "", version("v5", 5, bob), std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    // No version list is given, so the latest version v5 alone counts; a single creator with one
    // version shows no counts.
    const auto alone = versionCreators(*single);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_FALSE(showsVersionCounts(alone));
    // The latest version, v4, has no creator and there is no list, so nobody is listed.
    auto nobody = Quendle::Screen::make(Identifier("u"), "U", "", v4, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    EXPECT_TRUE(versionCreators(*nobody).empty());
}

} // namespace
