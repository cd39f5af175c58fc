/*
 * Tests the dashboard's containment and sorting-menu helpers. The containsAll cases show that
 * every required value must appear among the candidates, whatever the order, and that a repeated
 * required value needs only one match. The same rules hold for Identifier vectors, QStringLists
 * and flow nodes. The menu test shows that entries are marked selected by identifier, never by
 * name.
 */
#include <Moxary/Project/Dashboard/Identifier+Containment.h>
#include <Moxary/Project/Dashboard/TagGroup+SortingMenu.h>

#include <Quendle/FlowNode.h>
#include <Quendle/TagGroup.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

TEST(DashboardSortingHelpersTest, ContainsAllIgnoresOrderAndRepetition)
{
    struct Case
    {
        std::vector<Identifier> required;
        std::vector<Identifier> candidates;
        bool contained;
    };
    // Traced: empty required is contained even in empty candidates, {a,a} is contained in {a}, and
    // {a,d} fails on d.
    const Case cases[] = {
        { {}, {}, true },
        { { Identifier("a") }, {}, false },
        { { Identifier("a"), Identifier("b") }, { Identifier("b"), Identifier("c"), Identifier("a") }, true },
        { { Identifier("a"), Identifier("a") }, { Identifier("a") }, true },
        { { Identifier("a"), Identifier("d") }, { Identifier("a"), Identifier("b") }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(containsAll(c.required, c.candidates), c.contained);
    // The QStringList form follows the same rules as the Identifier form.
    EXPECT_TRUE(containsAll(QStringList {}, QStringList {}));
    EXPECT_FALSE(containsAll(QStringList { "x" }, QStringList {}));
    EXPECT_TRUE(containsAll(QStringList { "x" }, QStringList { "y", "x" }));
}

TEST(DashboardSortingHelpersTest, ContainsAllNodesComparesIdentifiers)
{
    auto node = [](const char* id) {
        // Nodes carry only an identifier, so matching can rest on nothing else.
        return std::make_shared<Quendle::Flow::Node>(Identifier(id), std::nullopt, std::nullopt);
    };
    EXPECT_TRUE(containsAllNodes({}, {}));
    EXPECT_FALSE(containsAllNodes({ node("a") }, {}));
    EXPECT_TRUE(containsAllNodes({ node("a") }, { node("b"), node("a") }));
    EXPECT_FALSE(containsAllNodes({ node("a"), node("c") }, { node("a") }));
}

TEST(DashboardSortingHelpersTest, SortingEntriesMarkOnlyTheSelectedGroupByIdentifier)
{
    auto group = [](const char* id, const char* name) {
        auto g = std::make_shared<Quendle::TagGroup>();
        g->identifier = Identifier(id);
        g->name = name;
        return g;
    };
    // Groups 1 and 2 share the name Status, so only the identifier can tell them apart.
    const std::vector groups { group("1", "Status"), group("2", "Status"), group("3", "Priority") };
    // With no selected group, all three entries come back unselected.
    const auto none = sortingMenuItems(groups, nullptr);
    ASSERT_EQ(none.size(), 3u);
    for (const auto& item : none)
        EXPECT_FALSE(std::get<MenuItem::Item>(item.value()).isSelected);
    // The selected group is a separate object with identifier 2 but another name, so a match by
    // identifier marks only the second entry.
    const auto items = sortingMenuItems(groups, group("2", "Other name"));
    std::vector<std::pair<QString, bool>> seen;
    for (const auto& item : items) {
        const auto& entry = std::get<MenuItem::Item>(item.value());
        seen.emplace_back(entry.title, entry.isSelected);
    }
    // Titles come from the listed groups' own names, prefixed with "Sort by", in list order.
    const std::vector<std::pair<QString, bool>> expected { { "Sort by Status", false },
        { "Sort by Status", true }, { "Sort by Priority", false } };
    EXPECT_EQ(seen, expected);
}
