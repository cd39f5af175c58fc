/*
 * Tests ScreenNavigation's functions over a project of five screens and one variant group. resolve
 * maps a screen identifier to the base screen and variant a window shows, the position functions
 * decide previous and next moves and the next screen in a listed order, and reconcile tells a
 * window what to do after a variant group changes. The fixture rebuilds the group with setGroup,
 * replacing all of the project's variant groups, so each step sees only the latest group.
 */
#include <Moxary/Screen/ScreenNavigation.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/VariantGroup.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// Screens a, b, c, d, x; variant group g = [b, c, d]; the dashboard lists a, b (for the group)
// and x.
class ScreenNavigationTest : public ::testing::Test
{
protected:
    // Every screen is made without versions or barrel, and the tests rely only on identifiers and
    // group membership.
    void SetUp() override
    {
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens;
        for (const char* id : { "a", "b", "c", "d", "x" }) {
            screens.emplace(Identifier(id),
                Quendle::Screen::make(Identifier(id), id, "", nullptr, std::nullopt, std::nullopt,
                    std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt));
        }
        project->setScreensByIdentifier(std::move(screens));
        setGroup({ "b", "c", "d" });
    }

    // This replaces the project's whole list of variant groups with the single group g; resolve
    // shows that the first member acts as the group's head.
    void setGroup(std::vector<const char*> members)
    {
        std::vector<std::shared_ptr<Quendle::VariantGroup::Screen>> entries;
        for (const char* id : members)
            entries.push_back(std::make_shared<Quendle::VariantGroup::Screen>(Identifier(id), id));
        group = std::make_shared<Quendle::VariantGroup>(Identifier("g"), "G", std::move(entries));
        project->setVariantGroups(std::vector { group });
    }

    std::shared_ptr<Quendle::Screen> screen(const char* id) const
    {
        return project->screensByIdentifier()->at(Identifier(id));
    }

    // Omitting variant leaves variantIdentifier empty, which differs from naming the base screen
    // as its own variant: ids("b") is not equal to ids("b", "b").
    static ScreenIdentifiers ids(
        const char* screen, std::optional<const char*> variant = std::nullopt)
    {
        ScreenIdentifiers result { Identifier(screen), std::nullopt };
        if (variant)
            result.variantIdentifier = Identifier(*variant);
        return result;
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::VariantGroup> group;
};

// c resolves to b with variant c because b heads the group, b resolves to itself as its own
// variant, a is ungrouped and has no variant, and an unknown identifier gives nullopt.
TEST_F(ScreenNavigationTest, anyMemberOfAGroupResolvesToItsFirstScreenAndTheVariant)
{
    const ScreenList listed { screen("a"), screen("b"), screen("x") };
    EXPECT_EQ(ScreenNavigation::resolve(listed, Identifier("c")), ids("b", "c"));
    EXPECT_EQ(ScreenNavigation::resolve(listed, Identifier("b")), ids("b", "b"));
    EXPECT_EQ(ScreenNavigation::resolve(listed, Identifier("a")), ids("a"));
    EXPECT_EQ(ScreenNavigation::resolve(listed, Identifier("nowhere")), std::nullopt);
    // A member listed on its own still resolves to its group's head.
    EXPECT_EQ(
        ScreenNavigation::resolve({ screen("a"), screen("d") }, Identifier("d")), ids("b", "d"));
}

TEST_F(ScreenNavigationTest, positionsAndMoves)
{
    const ScreenList listed { screen("a"), screen("b"), screen("x") };
    // Each case holds the shown pair, the expected answers of canShowPrevious and canShowNext, and
    // the expected next screen, where nullptr means none.
    struct Case
    {
        ScreenIdentifiers shown;
        bool previous;
        bool next;
        const char* nextScreen;
    };
    // ids("b", "c") takes b's position, index 1, so both moves exist and x comes next; ids("a",
    // "x") takes its position from the variant x, which is the last listed screen.
    const Case cases[] = {
        { ids("a"), false, true, "b" }, { ids("x"), true, false, nullptr },
        { ids("b", "c"), true, true, "x" },
        { ids("zz"), false, true, "b" }, // not listed: forward counts from the first
        { ids("a", "x"), true, false, nullptr }, // a listed variant decides the position
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScreenNavigation::canShowPrevious(listed, c.shown), c.previous);
        EXPECT_EQ(ScreenNavigation::canShowNext(listed, c.shown), c.next);
        const auto next = ScreenNavigation::nextScreen(listed, c.shown);
        // Both sides are turned into strings so that a missing screen compares as "none".
        EXPECT_EQ(next ? std::string(next->identifier().rawValue) : "none", c.nextScreen ? c.nextScreen : "none")
            << c.shown.screenIdentifier.rawValue;
    }
    // A single listed screen allows neither move.
    const ScreenList single { screen("a") };
    EXPECT_FALSE(ScreenNavigation::canShowPrevious(single, ids("a")));
    EXPECT_FALSE(ScreenNavigation::canShowNext(single, ids("a")));
    // identifiersShowing pairs a group member with itself as the variant, and gives an ungrouped
    // screen no variant.
    EXPECT_EQ(ScreenNavigation::identifiersShowing(*screen("c")), ids("c", "c"));
    EXPECT_EQ(ScreenNavigation::identifiersShowing(*screen("a")), ids("a"));
}

TEST_F(ScreenNavigationTest, reconcilesVariantGroupChanges)
{
    using Kind = ScreenNavigation::Reconciliation::Kind;
    const ScreenList listed { screen("a"), screen("b"), screen("x") };
    // The shown variant c is still in the group, so only the navigator needs updating.
    EXPECT_EQ(ScreenNavigation::reconcile(ids("b", "c"), *group, listed, screen("b")).kind,
        Kind::updateNavigator);

    // The shown variant left the group: the group's first entry is shown.
    setGroup({ "b", "d" });
    auto result = ScreenNavigation::reconcile(ids("b", "c"), *group, listed, screen("b"));
    EXPECT_EQ(result.kind, Kind::show);
    EXPECT_EQ(result.identifiers, ids("b", "b"));
    // Shrunk to one entry: the base screen alone.
    setGroup({ "b" });
    EXPECT_EQ(ScreenNavigation::reconcile(ids("b", "c"), *group, listed, screen("b")).identifiers,
        ids("b"));

    // The base screen left: the new head is listed after the shown screen and displayed.
    setGroup({ "c", "d" });
    result = ScreenNavigation::reconcile(ids("b", "c"), *group, listed, screen("b"));
    EXPECT_EQ(result.kind, Kind::show);
    EXPECT_EQ(result.identifiers, ids("c"));
    EXPECT_EQ(result.insertedScreen, screen("c"));
    // The shown screen b is at index 1 of the list, so the new head c is inserted at index 2,
    // right after it.
    EXPECT_EQ(result.insertionIndex, 2u);

    // Another group of the project leaves the window alone.
    setGroup({ "c", "d" });
    // The shown screen a belongs to no group, so a change to g needs no action.
    EXPECT_EQ(ScreenNavigation::reconcile(ids("a"), *group, listed, screen("a")).kind, Kind::none);
}

} // namespace
