/*
 * Tests the free project helpers from Project+Additions: rebuilding the section tree from parent
 * links and order keys, walking sections with their depth, measuring depths, resolving navigation
 * destinations to screens, and folding variant groups into one dashboard item or flow node. Each
 * test gets a fresh empty Quendle::Project from the fixture, fills its section or screen map,
 * calls the helpers and compares the results. The `section` and `makeScreen` builders fill in only
 * identifier, name, order key, parent, source identifier and variant group, leaving every other
 * constructor argument empty.
 */
#include <Moxary/Controllers/Barrels/Project+Additions.h>
#include <Quendle/Destination.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// Builds a section whose name is its identifier and which starts with no children; `order` is its
// sort key among siblings and `parent` the optional identifier of the section above it.
std::shared_ptr<Quendle::Section> section(const std::string& identifier,
    std::optional<std::string> order, std::optional<std::string> parent = std::nullopt)
{
    return std::make_shared<Quendle::Section>(Identifier(identifier), identifier, std::nullopt,
        std::vector<Identifier> {}, std::move(order),
        parent ? std::optional(Identifier(*parent)) : std::nullopt);
}

std::shared_ptr<Quendle::Screen> makeScreen(const std::string& identifier, const std::string& name,
    std::optional<std::string> sourceIdentifier = std::nullopt,
    std::shared_ptr<Quendle::VariantGroup> group = nullptr)
{
    return Quendle::Screen::make(Identifier(identifier), name, {}, nullptr,
        sourceIdentifier ? std::optional(Identifier(*sourceIdentifier)) : std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::move(group), std::nullopt);
}

class ProjectSectionHelpersTest : public ::testing::Test
{
protected:
    // Keys each section by its own identifier and replaces the project's whole map; with duplicate
    // identifiers, emplace keeps the first entry.
    void setSections(std::vector<std::shared_ptr<Quendle::Section>> sections)
    {
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> map;
        for (auto& entry : sections)
            map.emplace(entry->identifier, entry);
        project->setSectionsByIdentifier(std::move(map));
    }
    std::shared_ptr<Quendle::Section> find(const std::string& identifier)
    {
        // Uses at(), so an unknown identifier throws std::out_of_range and fails the test instead
        // of returning null.
        return project->sectionsByIdentifier()->at(Identifier(identifier));
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
};

TEST_F(ProjectSectionHelpersTest, TreeIsRebuiltInOrderAndOrphansAreLeftOut)
{
    // Sections are given out of order on purpose: children sort by their string order key, so a1
    // ("1") comes before a2 ("2"). The orphan's parent "missing" is not in the map, so it becomes
    // neither a root nor a listed child.
    setSections({ section("b", "b"), section("a", "a"), section("c", "c"),
        section("a2", "2", "a"), section("a1", "1", "a"), section("a1x", "x", "a1"),
        section("orphan", "0", "missing") });
    rebuildSectionTree(*project);

    EXPECT_EQ(project->rootSectionIdentifiers,
        (std::vector<Identifier> { Identifier("a"), Identifier("b"), Identifier("c") }));
    EXPECT_EQ(find("a")->sectionIdentifiers,
        (std::vector<Identifier> { Identifier("a1"), Identifier("a2") }));

    std::vector<std::pair<std::string, int>> listed;
    // Entries come depth first, each parent before its children, with roots at depth 0, e.g. a(0),
    // a1(1), a1x(2), then back to a2(1).
    for (const auto& [entry, depth] : sectionsWithDepth(*project))
        listed.emplace_back(entry->identifier.rawValue, depth);
    const std::vector<std::pair<std::string, int>> expected { { "a", 0 }, { "a1", 1 },
        { "a1x", 2 }, { "a2", 1 }, { "b", 0 }, { "c", 0 } };
    EXPECT_EQ(listed, expected);

    // The orphan still counts one level for its parent identifier even though that parent is not
    // loaded.
    EXPECT_EQ(sectionDepth(*project, *find("orphan")), 1);
    // childDepth counts the levels below a section: a to a1 to a1x gives 2, a1 has one level below
    // it, and the leaf b has 0.
    EXPECT_EQ(childDepth(*project, *find("a")), 2);
    EXPECT_EQ(childDepth(*project, *find("a1")), 1);
    EXPECT_EQ(childDepth(*project, *find("b")), 0);
}

TEST_F(ProjectSectionHelpersTest, ParentAndChildCyclesEndTheWalks)
{
    // x and y name each other as both parent and child, so a walk that never stopped on a repeat
    // would never end; these checks only require finite, bounded results.
    setSections({ section("x", "1", "y"), section("y", "2", "x") });
    find("x")->sectionIdentifiers = std::vector<Identifier> { Identifier("y") };
    find("y")->sectionIdentifiers = std::vector<Identifier> { Identifier("x") };
    project->rootSectionIdentifiers = std::vector<Identifier> { Identifier("x") };

    // The upward walk from x goes x to y to x and stops at the repeat, giving 2.
    EXPECT_EQ(sectionDepth(*project, *find("x")), 2);
    EXPECT_EQ(sectionsWithDepth(*project).size(), 2u);
    EXPECT_LE(childDepth(*project, *find("x")), 2);
}

TEST_F(ProjectSectionHelpersTest, LinksFollowTheSourceIdentifierBeforeTheName)
{
    const auto home = makeScreen("s1", "Home", "source-1");
    const auto about = makeScreen("s2", "About");
    project->setScreensByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> {
        { home->identifier(), home }, { about->identifier(), about } });

    using Destination = Quendle::Destination;
    // A matching source identifier wins over the name: "About" is asked for, but source-1 belongs
    // to home. A source identifier that matches nothing gives null instead of falling back to the
    // name; only without one does the name pick about. Previous and empty destinations resolve to
    // no screen.
    EXPECT_EQ(screen(*project, Destination(Destination::Screen { "About", Identifier("source-1") })),
        home);
    EXPECT_EQ(screen(*project, Destination(Destination::Screen { "About", Identifier("none") })),
        nullptr);
    EXPECT_EQ(screen(*project, Destination(Destination::Screen { "About", std::nullopt })), about);
    EXPECT_EQ(screen(*project, Destination(Destination::Previous {})), nullptr);
    EXPECT_EQ(screen(*project, Destination(std::nullopt)), nullptr);
}

TEST_F(ProjectSectionHelpersTest, VariantGroupsBecomeOneItemAndOneNode)
{
    auto group = std::make_shared<Quendle::VariantGroup>(Identifier("g"), "Buttons",
        std::vector<std::shared_ptr<Quendle::VariantGroupScreen>> {
            std::make_shared<Quendle::VariantGroupScreen>(Identifier("v1"), "On"),
            std::make_shared<Quendle::VariantGroupScreen>(Identifier("v2"), "Off") });
    const auto on = makeScreen("v1", "Button on", std::nullopt, group);
    const auto off = makeScreen("v2", "Button off", std::nullopt, group);
    // This screen's group h is never passed to dashboardItem, so it stays a plain screen item.
    const auto unlisted = makeScreen("u", "Other", std::nullopt,
        std::make_shared<Quendle::VariantGroup>(Identifier("h"), "Other",
            std::vector<std::shared_ptr<Quendle::VariantGroupScreen>> {}));
    project->setScreensByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> {
        { on->identifier(), on }, { off->identifier(), off } });

    // True only when every variant screen of the group is in the list, in any order; leaving out
    // off makes it false.
    EXPECT_TRUE(isFullyContained(*group, { off, on }));
    EXPECT_FALSE(isFullyContained(*group, { on }));

    // Shared across calls: once a group has produced its item, later screens of that group yield
    // none, as off shows.
    std::vector<std::shared_ptr<Quendle::VariantGroup>> emitted;
    EXPECT_EQ(dashboardItem(*on, { group }, emitted),
        (DashboardItem { Identifier("g"), DashboardItem::Kind::variantGroup }));
    EXPECT_FALSE(dashboardItem(*off, { group }, emitted));
    EXPECT_EQ(dashboardItem(*unlisted, { group }, emitted),
        (DashboardItem { Identifier("u"), DashboardItem::Kind::screen }));

    // With either resolving flag, the node is a variant group node with a local identifier whose
    // default variant is the screen asked for (v2). Only with resolving are the project's screen
    // names copied into the group's variant screens.
    for (const bool resolving : { false, true }) {
        const auto node = std::dynamic_pointer_cast<Quendle::Flow::VariantGroupNode>(
            flowNode(*project, *off, resolving));
        ASSERT_TRUE(node);
        EXPECT_TRUE(node->identifier().isLocal());
        EXPECT_EQ(node->defaultVariantIdentifier(), Identifier("v2"));
        const auto& screens = *node->variantGroup()->screens();
        ASSERT_EQ(screens.size(), 2u);
        EXPECT_EQ(screens[0]->variantName(), "On");
        EXPECT_EQ(screens[0]->name(), resolving ? std::optional<std::string>("Button on") : std::nullopt);
    }
    // A screen without a variant group becomes a plain screen node.
    const auto single = std::dynamic_pointer_cast<Quendle::Flow::ScreenNode>(
        flowNode(*project, *makeScreen("p", "Plain"), false));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->screen()->name(), "Plain");
}

} // namespace
