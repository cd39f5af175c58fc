/*
 * Tests the screen helpers: the next dot name for a screen or board, turning a name into a single
 * path component, and finding a screen's place in its project's variant group, section and route.
 * Each test builds Quendle model objects directly through the makers below. ScreenPlaceTest shares
 * one project of three screens, one section holding only "b", and one variant group whose members
 * are b, an unloaded "gone", and a. The last test checks that these lookups answer nothing when
 * the screen's project has been released or its owner is a styleguide.
 */
#include <Moxary/Controllers/Components/Screen+Additions.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Quendle/Dot.h>
#include <Quendle/Flow.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Styleguide.h>
#include <Quendle/VariantGroup.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// Sets only an identifier and a name and leaves every other field empty or zero, because the cases
// below vary only those two.
std::shared_ptr<Quendle::Dot> dot(const std::string& identifier, const std::string& name)
{
    return Quendle::Dot::create(
        Identifier(identifier), std::nullopt, name, nullptr, 0, 0, nullptr, {});
}

// Makes a screen named after its identifier, with no version and no dots set.
std::shared_ptr<Quendle::Screen> makeScreen(const std::string& identifier)
{
    return Quendle::Screen::make(Identifier(identifier), identifier, "", nullptr, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
}

TEST(NextDotNameTest, OneMoreThanTheHighestStoredNumber)
{
    struct Case
    {
        std::vector<std::pair<std::string, std::string>> dots; // identifier, name
        std::optional<std::string> expected;
    };
    // Non-numeric names are skipped, so {"abc", "4"} gives "5" and a lone "abc" gives "1". "+4"
    // counts as 4 and beats -9. The int64 maximum stays where it is. "9223372036854775808" does
    // not fit an int64, so only 3 counts and the answer is "4". The int64 minimum grows by one to
    // "-9223372036854775807".
    const std::vector<Case> cases {
        { {}, "1" },
        { { { "a", "2" }, { "b", "7" }, { "c", "3" } }, "8" },
        { { { "a", "abc" }, { "b", "4" } }, "5" },
        { { { "a", "abc" } }, "1" },
        { { { "a", "+4" }, { "b", "-9" } }, "5" },
        // A dot not yet stored never becomes the highest unless it comes first.
        { { { "a", "2" }, { "MACOS-1", "40" } }, "3" },
        { { { "MACOS-1", "40" }, { "a", "2" } }, "41" },
        // The largest number cannot grow: it must neither wrap around nor stop the program.
        { { { "a", "9223372036854775807" } }, "9223372036854775807" },
        { { { "a", "9223372036854775808" }, { "b", "3" } }, "4" },
        { { { "a", "-9223372036854775808" } }, "-9223372036854775807" },
    };
    // Each case runs once through a screen and once through a board holding the same dots, so both
    // overloads must agree.
    for (const auto& test : cases) {
        std::vector<std::shared_ptr<Quendle::Dot>> dots;
        for (const auto& [identifier, name] : test.dots)
            dots.push_back(dot(identifier, name));
        auto screen = makeScreen("s");
        screen->setDots(dots);
        EXPECT_EQ(nextDotName(*screen), test.expected)
            << (test.dots.empty() ? "" : test.dots.front().second);
        const auto flow = Quendle::Flow::create(
            Identifier("f"), "Board", std::nullopt, std::nullopt, std::nullopt, dots);
        EXPECT_EQ(nextDotName(*flow), test.expected);
    }
    // A screen whose dots were never set answers nullopt. The first case differs: its empty list
    // passed through setDots answers "1".
    EXPECT_EQ(nextDotName(*makeScreen("s")), std::nullopt);
}

TEST(SafePathComponentTest, NamesBecomeOneHarmlessComponent)
{
    struct Case
    {
        QString name;
        QString expected;
    };
    // Slashes and backslashes become ':', so "../../etc" stays one component, "..:..:etc". The
    // cases map "", "." and ".." to one, two and three underscores.
    for (const Case& test :
        { Case { "Home", "Home" }, Case { "a/b", "a:b" }, Case { "../../etc", "..:..:etc" },
            Case { "..", "___" }, Case { ".", "__" }, Case { "", "_" }, Case { "x\\y", "x:y" } }) {
        EXPECT_EQ(safePathComponent(test.name), test.expected) << test.name.toStdString();
        // Checks that no result contains '/', whatever the exact mapping.
        EXPECT_FALSE(safePathComponent(test.name).contains(QLatin1Char('/')));
    }
}

class ScreenPlaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens;
        for (const auto& screen : { a, b, c })
            screens.emplace(screen->identifier(), screen);
        project->identifier = Identifier("p1");
        project->setScreensByIdentifier(std::move(screens));
        // Only b is listed in the section, so a and c belong to no section.
        auto section = std::make_shared<Quendle::Section>(Identifier("sec"), "Section",
            std::nullopt, std::vector { Identifier("b") }, std::nullopt, std::nullopt);
        project->setSectionsByIdentifier(
            std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> {
                { section->identifier, section } });
        // Members are stored in the order b, gone, a. No screen named "gone" is loaded, so lookups
        // at index 1 find nothing.
        group = std::make_shared<Quendle::VariantGroup>(Identifier("v1"), "Group",
            std::vector { std::make_shared<Quendle::VariantGroup::Screen>(Identifier("b"), "Light"),
                std::make_shared<Quendle::VariantGroup::Screen>(Identifier("gone"), "Lost"),
                std::make_shared<Quendle::VariantGroup::Screen>(Identifier("a"), "Dark") });
        project->setVariantGroups(std::vector { group });
    }

    std::shared_ptr<Quendle::Screen> a = makeScreen("a");
    std::shared_ptr<Quendle::Screen> b = makeScreen("b");
    std::shared_ptr<Quendle::Screen> c = makeScreen("c");
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::VariantGroup> group;
};

TEST_F(ScreenPlaceTest, VariantSiblingsAreTheProjectsLoadedScreens)
{
    // Indexes count every stored member, loaded or not: 0 is b, 1 is the unloaded "gone", 2 is a.
    // Indexes 3 and -1 give nullptr rather than failing.
    EXPECT_EQ(variantGroupScreen(*a, 0), b);
    EXPECT_EQ(variantGroupScreen(*a, 1), nullptr); // not loaded
    EXPECT_EQ(variantGroupScreen(*a, 2), a);
    EXPECT_EQ(variantGroupScreen(*a, 3), nullptr);
    EXPECT_EQ(variantGroupScreen(*a, -1), nullptr);
    // Lookup by identifier finds only members; c is not one.
    EXPECT_EQ(variantGroupScreen(*a, Identifier("b")), b);
    EXPECT_EQ(variantGroupScreen(*a, Identifier("c")), nullptr);
    EXPECT_EQ(variantGroupScreen(*c, 0), nullptr);
    // The member list skips the unloaded member and keeps the stored order, b then a.
    EXPECT_EQ(variantGroupMemberScreens(*group, *a), (std::vector { b, a }));
}

TEST_F(ScreenPlaceTest, SectionFirstScreenAndRoute)
{
    EXPECT_EQ(screenSection(*b)->identifier, Identifier("sec"));
    EXPECT_EQ(screenSection(*a), nullptr);
    // b is the group's first member; a is its last.
    EXPECT_TRUE(isFirstScreenOfVariantGroup(*b));
    EXPECT_FALSE(isFirstScreenOfVariantGroup(*a));
    const auto route = screenRoute(*b);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->screenIdentifier, QStringLiteral("b"));
}

TEST_F(ScreenPlaceTest, AScreenWhoseProjectIsGoneAnswersNothingInsteadOfStopping)
{
    auto orphan = makeScreen("o");
    {
        // The project is destroyed when this block ends, which leaves orphan with a project that
        // no longer exists.
        auto released = std::make_shared<Quendle::Project>();
        released->setScreensByIdentifier(
            std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> {
                { orphan->identifier(), orphan } });
    }
    EXPECT_EQ(screenRoute(*orphan), nullptr);
    EXPECT_EQ(screenSection(*orphan), nullptr);
    EXPECT_FALSE(isFirstScreenOfVariantGroup(*orphan));

    auto styleguide = std::make_shared<Quendle::Styleguide>();
    auto styled = makeScreen("s");
    // The screen is owned by a styleguide instead of a project, so it gets no route.
    styled->setBarrel(styleguide);
    EXPECT_EQ(screenRoute(*styled), nullptr);
}

} // namespace
