/*
 * Checks the ordering helpers behind barrel lists: stable newest-first sorting by creation or
 * update date, file-listing style name and letter-group order, date sections placed newest first
 * with their projects sorted, and the two-pass ordering of section cells. Projects get dates
 * counted in days from a default date, so a larger number means newer. Section cells are modelled
 * by Item, whose null barrel stands for an empty or loading cell. sortBothPasses runs the
 * update-date pass before the membership pass, and the expectations assume that order.
 */
#include <Moxary/Controllers/Barrels/Barrel+ListOrderings.h>

#include <Quendle/Project.h>

#include <gtest/gtest.h>

#include <chrono>

using namespace Moxary;

namespace {

using Projects = std::vector<std::shared_ptr<Quendle::Project>>;

// Adds whole days to a default-constructed date, so day(9) is newer than day(1); only the relative
// order matters here.
Quendle::Date day(int days) { return Quendle::Date {} + std::chrono::days(days); }

// Builds a bare project whose identifier and name are both the given text; dates default to day 0,
// so tests that ignore them get ties.
std::shared_ptr<Quendle::Project> project(const char* name, int created = 0, int updated = 0)
{
    auto made = std::make_shared<Quendle::Project>();
    made->identifier = Quendle::Identifier(name);
    made->name = name;
    made->createDate = day(created);
    made->updateDate = day(updated);
    return made;
}

std::vector<std::string> names(const Projects& projects)
{
    std::vector<std::string> result;
    for (const auto& p : projects)
        result.push_back(p->name);
    return result;
}

// A cell of a section: a barrel, or an empty or loading cell (no barrel).
struct Item
{
    // Null for an empty or loading cell; the update-date pass reads it through the accessor in
    // sortBothPasses.
    std::shared_ptr<Quendle::Project> barrel;
    // Read by the membership pass; joined cells are expected ahead of the rest.
    bool joined = false;
    // Names the cell in expectations, since empty and loading cells have no barrel name to
    // compare.
    std::string label;
};

std::vector<std::string> labels(const std::vector<Item>& items)
{
    std::vector<std::string> result;
    for (const auto& item : items)
        result.push_back(item.label);
    return result;
}

// The membership pass must keep the update order among the cells it leaves in place, e.g. joined
// b(5) and c(5) stay ahead of joined a(1).
void sortBothPasses(std::vector<Item>& items)
{
    sortItemsByUpdateDate(items, [](const Item& item) -> const Quendle::Barrel* { return item.barrel.get(); });
    sortItemsByMembership(items, [](const Item& item) { return item.joined; });
}

} // namespace

TEST(BarrelListOrderings, NewestFirstIsStable)
{
    // Ties are deliberate: a and c share creation day 1, and d and c share update day 5.
    Projects projects { project("a", 1, 9), project("b", 3, 1), project("c", 1, 5), project("d", 2, 5) };
    // By creation: b(3), d(2), then a and c (both 1) in their input order.
    sortNewestFirst(projects, BarrelDateKey::createDate);
    EXPECT_EQ(names(projects), (std::vector<std::string> { "b", "d", "a", "c" }));
    // Starts from b, d, a, c: a(9) comes first, then d before c because d already preceded c in
    // their tie on 5, then b(1).
    sortNewestFirst(projects, BarrelDateKey::updateDate);
    EXPECT_EQ(names(projects), (std::vector<std::string> { "a", "d", "c", "b" }));
}

TEST(BarrelListOrderings, NamesOrderLikeAFileListing)
{
    Projects projects { project("Project 10"), project("Banana"), project("Project 9"), project("apple"),
        project("banana") };
    // Case is ignored and digit runs compare as numbers, so "Project 9" precedes "Project 10" and
    // "apple" precedes "Banana" despite the capital.
    sortByName(projects);
    EXPECT_EQ(names(projects), (std::vector<std::string> { "apple", "Banana", "banana", "Project 9", "Project 10" }));

    std::vector<std::pair<QString, Projects>> groups { { "Z", {} }, { "#", {} }, { "b", {} }, { "A", {} } };
    // The "#" group leads, and letters sort without regard to case, so "b" falls between "A" and
    // "Z".
    sortLetterGroups(groups);
    QStringList keys;
    for (const auto& group : groups)
        keys.append(group.first);
    EXPECT_EQ(keys, (QStringList { "#", "A", "b", "Z" }));
}

TEST(BarrelListOrderings, DateGroupsNewestFirstWithTheirProjectsSorted)
{
    const QDateTime today(QDate(2026, 12, 17), QTime(0, 0));
    // The groups are given oldest first, so the sort has to reorder them; the March group's time
    // lies nine months before Today's.
    std::vector<std::pair<DateSectionKind, Projects>> groups {
        { DateSectionKind(QStringLiteral("March"), today.addMonths(-9)), { project("m1", 1), project("m2", 4) } },
        { DateSectionKind(QStringLiteral("Today"), today), { project("t1", 7), project("t2", 8), project("t3", 8) } },
    };
    sortDateSections(groups);
    // Within each section projects go newest first by creation; t2 and t3 tie on 8 and keep their
    // order ahead of t1(7).
    const auto sorted = dateSectionsWithSortedProjects(groups, BarrelDateKey::createDate);
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].first, QStringLiteral("Today"));
    EXPECT_EQ(names(sorted[0].second), (std::vector<std::string> { "t2", "t3", "t1" }));
    EXPECT_EQ(names(sorted[1].second), (std::vector<std::string> { "m2", "m1" }));
    // An empty group list yields an empty result whichever date key is asked for.
    EXPECT_TRUE(dateSectionsWithSortedProjects<Quendle::Project>({}, BarrelDateKey::updateDate).empty());
}

TEST(BarrelListOrderings, SectionItemsJoinedFirstThenNewest)
{
    struct Case
    {
        const char* label;
        std::vector<Item> items;
        std::vector<std::string> expected;
    };
    // Cells with a null barrel split the list into runs that the update pass sorts separately, as
    // the last case shows: a(1), b(2), loading, c(3), d(4) becomes b, a, loading, d, c.
    const Case cases[] = {
        { "joined old before not joined new",
            { { project("new", 0, 9), false, "new" }, { project("old", 0, 1), true, "old" } }, { "old", "new" } },
        { "two joined by update, ties keep order",
            { { project("a", 0, 1), true, "a" }, { project("b", 0, 5), true, "b" }, { project("c", 0, 5), true, "c" } },
            { "b", "c", "a" } },
        { "nobody joined keeps update order",
            { { project("a", 0, 1), false, "a" }, { project("b", 0, 5), false, "b" } }, { "b", "a" } },
        { "an empty cell alone", { { nullptr, false, "empty" } }, { "empty" } },
        // The loading cell holds its place in the first pass, so the newer joined project cannot pass
        // the older one; the membership pass only moves it ahead of the loading cell.
        { "loading cell between joined projects",
            { { project("old", 0, 1), true, "old joined" }, { nullptr, false, "loading" },
                { project("new", 0, 9), true, "new joined" } },
            { "old joined", "new joined", "loading" } },
        { "runs on both sides of a cell sort apart",
            { { project("a", 0, 1), false, "a" }, { project("b", 0, 2), false, "b" }, { nullptr, false, "loading" },
                { project("c", 0, 3), false, "c" }, { project("d", 0, 4), false, "d" } },
            { "b", "a", "loading", "d", "c" } },
    };
    // Each case is copied because cases is const and the sorts work in place.
    for (Case c : cases) {
        SCOPED_TRACE(c.label);
        sortBothPasses(c.items);
        EXPECT_EQ(labels(c.items), c.expected);
    }
}
