/*
 * Checks the pieces that make up the projects list. These are ordering by the chosen sorting, the
 * word-by-word search length, status filters with pseudo statuses, items for listed and missing
 * projects, and ordering by membership. Also covered are letter groups, date and letter sections
 * with their index paths, and the pinned area's placeholders. The project helper takes creation
 * and update days after the default Date and an optional status, so a project with no status can
 * be made. names() reduces a list to its names for comparison.
 */
#include <Moxary/Controllers/Organizations/WorkflowStatus+PseudoStatuses.h>
#include <Moxary/Dashboard/Projects/ProjectsListContent.h>
#include <Moxary/Dashboard/Projects/ProjectsListSection.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

#include <chrono>

using namespace Moxary;
using namespace Moxary::ProjectsListContent;
using Status = Quendle::Barrel::Status;
using Role = Quendle::BarrelMember::Role;

namespace {

// Returns a Barrel pointer, the type the functions tested here take.
std::shared_ptr<Quendle::Barrel> project(const char* name, int created = 0, int updated = 0,
    std::optional<Status> status = Status::active)
{
    auto made = std::make_shared<Quendle::Project>();
    made->identifier = Quendle::Identifier(name);
    made->name = name;
    made->createDate = Quendle::Date {} + std::chrono::days(created);
    made->updateDate = Quendle::Date {} + std::chrono::days(updated);
    made->status = status;
    return made;
}

std::vector<std::string> names(const Barrels& barrels)
{
    std::vector<std::string> result;
    for (const auto& barrel : barrels)
        result.push_back(barrel->name);
    return result;
}

} // namespace

TEST(ProjectsListContent, OrdersBySortingChoiceWithSourceDefaults)
{
    // Service order: b, a10, a9; created a9 newest, updated b newest.
    const Barrels service { project("b", 1, 9), project("a10", 2, 1), project("a9", 3, 2) };
    struct Case
    {
        std::optional<qint64> sorting;
        bool isPersonal;
        std::vector<std::string> expected;
        const char* eventName;
    };
    // Created newest first gives a9 (day 3), a10, b. Updated newest first gives b (day 9), a9 (day
    // 2), a10 (day 1). By name, "a9" comes before "a10", so digit runs compare as numbers. Sorting
    // 3 keeps service order even in a personal space. With no stored sorting, or an out-of-range 7
    // or −1, a workspace keeps service order and a personal space sorts by creation.
    const Case cases[] = {
        { 0, false, { "a9", "a10", "b" }, "created" },
        { 1, false, { "b", "a9", "a10" }, "updated" },
        { 2, false, { "a9", "a10", "b" }, "name" },
        { 3, true, { "b", "a10", "a9" }, "sections" },
        { std::nullopt, false, { "b", "a10", "a9" }, "sections" },
        { std::nullopt, true, { "a9", "a10", "b" }, "created" },
        { 7, false, { "b", "a10", "a9" }, "sections" },
        { -1, true, { "a9", "a10", "b" }, "created" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventName);
        // The last argument true keeps archived and statusless projects, which the next test shows
        // are otherwise dropped.
        EXPECT_EQ(names(orderedProjects(service, c.sorting, c.isPersonal, true)), c.expected);
        EXPECT_EQ(sortingEventName(c.sorting, c.isPersonal), c.eventName);
    }
}

TEST(ProjectsListContent, SortsAreStableAndArchivedOrStatuslessAreHiddenUnlessShown)
{
    const Barrels service { project("first", 5), project("old", 1, 0, Status::archived), project("second", 5),
        project("unknown", 9, 0, std::nullopt) };
    // "first" and "second" share day 5 and keep their service order, so the sort is stable. The
    // archived project and the one without status are left out.
    EXPECT_EQ(names(orderedProjects(service, 0, false, false)), (std::vector<std::string> { "first", "second" }));
    // When shown, the archived and statusless projects sort by creation among the rest: "unknown"
    // (day 9) first, "old" (day 1) last.
    EXPECT_EQ(names(orderedProjects(service, 0, false, true)),
        (std::vector<std::string> { "unknown", "first", "second", "old" }));
}

TEST(ProjectsListContent, WordByWordSearchStartsAtThreeCharacters)
{
    // Queries shorter than three characters are not split into words.
    EXPECT_FALSE(isWordByWordQuery("ab"));
    EXPECT_TRUE(isWordByWordQuery("abc"));
}

TEST(ProjectsListContent, StatusFilterRecognisesPseudoStatusesByIdentity)
{
    const auto design = std::make_shared<Quendle::WorkflowStatus>(Quendle::Identifier("s1"), "Design", nullptr);
    // A service status that copies the pseudo identifier stays a real status.
    const auto lookalike = std::make_shared<Quendle::WorkflowStatus>(
        Quendle::Identifier("WorkflowStatusEmptyIdentifier"), "No status", nullptr);
    auto withDesign = project("designed");
    // The project's status is a separate object with the same identifier as `design`, so a real
    // status matches projects by identifier, not by pointer.
    withDesign->workflowStatus = std::make_shared<Quendle::WorkflowStatus>(Quendle::Identifier("s1"), "Design", nullptr);
    auto without = project("plain");
    const Barrels barrels { withDesign, without };

    struct Case
    {
        const Quendle::WorkflowStatus* selected;
        std::vector<std::string> passing;
    };
    // The "all" pseudo status passes every project, and the "none" pseudo status passes only
    // projects without a status. `lookalike` shares the pseudo identifier but is treated as a real
    // status, which no project has.
    const Case cases[] = {
        { allWorkflowStatus().get(), { "designed", "plain" } },
        { noWorkflowStatus().get(), { "plain" } },
        { design.get(), { "designed" } },
        { lookalike.get(), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected->name);
        // The returned container holds the identifiers of the passing projects; the loop rebuilds
        // their names in listing order.
        const auto passed = projectsByIdentifier(barrels, c.selected);
        std::vector<std::string> got;
        for (const auto& barrel : barrels)
            if (passed.contains(barrel->identifier))
                got.push_back(barrel->name);
        EXPECT_EQ(got, c.passing);
    }
    EXPECT_FALSE(isPseudoWorkflowStatus(lookalike.get()));
    EXPECT_TRUE(isPseudoWorkflowStatus(noWorkflowStatus().get()));
}

TEST(ProjectsListContent, SectionItemsOfListedAndMissingProjects)
{
    const auto listed = project("listed");
    const std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Barrel>> projects {
        { listed->identifier, listed } };
    SearchHighlights highlights;
    highlights.ranges[listed->identifier] = { TextRange { 0, 3 } };

    // A known project gives a normal item carrying its highlight ranges; no type highlight was set
    // for it, so that flag stays false.
    const auto item = sectionItem(listed->identifier, projects, highlights, {});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->kind, Item::Kind::normal);
    EXPECT_EQ(item->highlightRanges, (QList<TextRange> { { 0, 3 } }));
    EXPECT_FALSE(item->shouldHighlightType);
    // With the context argument left at its default, an unknown identifier gives no item.
    EXPECT_FALSE(sectionItem(Quendle::Identifier("gone"), projects, highlights));

    const Quendle::Identifier missing("missing");
    struct Case
    {
        const char* name;
        MissingProjectContext context;
        bool isLoading;
    };
    // A missing project shows as loading only when no search or status filter is active. It must
    // not be archived, unless archived projects are shown, and a restricted member must be allowed
    // that project.
    const Case cases[] = {
        { "plain", {}, true },
        { "searching", { .isSearching = true }, false },
        { "status filtered", { .isStatusFiltered = true }, false },
        { "archived and hidden", { .archivedIdentifiers = { missing } }, false },
        { "archived and shown", { .showsArchived = true, .archivedIdentifiers = { missing } }, true },
        { "restricted, not allowed", { .isRestrictedMember = true }, false },
        { "restricted, allowed", { .isRestrictedMember = true, .restrictedMemberIdentifiers = { missing } }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = sectionItem(missing, projects, highlights, c.context);
        EXPECT_EQ(got.has_value(), c.isLoading);
        if (got) {
            EXPECT_EQ(got->kind, Item::Kind::loading);
        }
    }
}

TEST(ProjectsListContent, MembershipWithRoleGoesFirst)
{
    const Quendle::Identifier me("me");
    auto withMember = [&](const char* name, std::optional<Role> role) {
        auto barrel = project(name);
        barrel->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::make_shared<Quendle::User>(me), role, std::nullopt, std::nullopt) });
        return Item { Item::Kind::normal, barrel, std::nullopt, std::nullopt };
    };
    // The items are a stranger's project, a membership without role, an item with no barrel, and
    // an owner membership.
    std::vector<Item> items { Item { Item::Kind::normal, project("stranger"), std::nullopt, std::nullopt },
        withMember("roleless", std::nullopt), Item { Item::Kind::loading, nullptr, std::nullopt, std::nullopt },
        withMember("owner", Role::owner) };
    std::stable_sort(items.begin(), items.end(),
        [&](const Item& a, const Item& b) { return isOrderedBeforeByMembership(a, b, me); });
    std::vector<std::string> order;
    for (const Item& item : items)
        order.push_back(item.barrel ? item.barrel->name : "loading");
    // Only a membership with a role moves ahead. The roleless one stays beside the stranger's in
    // the stable sort, and the item with no barrel goes last.
    EXPECT_EQ(order, (std::vector<std::string> { "owner", "stranger", "roleless", "loading" }));

    // Nobody signed in: nothing moves.
    EXPECT_FALSE(isOrderedBeforeByMembership(withMember("a", Role::owner), items[1], std::nullopt));
}

TEST(ProjectsListContent, LetterGroupsInListingOrder)
{
    const Barrels barrels { project("apple"), project("Banana"), project("42 things"), project("\xC3\x89mile"),
        project("avocado"), project(""), project("\xC3\x9F" "e") };
    // Groups come as (key, members) pairs in listing order, "#" first; the empty name gets no
    // group.
    const auto groups = letterGroups(barrels);
    std::vector<QString> keys;
    for (const auto& [key, members] : groups)
        keys.push_back(key);
    // A digit start goes under "#", and lower case joins upper case under "A". The last expected
    // key is two letters long, so a key need not be a single character.
    EXPECT_EQ(keys, (std::vector<QString> { "#", "A", "B", QString::fromUtf8("\xC3\x89"), "SS" }));
    // Group 1 is "A", with members in their listing order.
    EXPECT_EQ(names(groups[1].second), (std::vector<std::string> { "apple", "avocado" }));
    // letterKey keeps the whole first character as the key, and an empty string gives no key.
    EXPECT_EQ(letterKey(QString::fromUtf8("\xF0\x9D\x90\x80x")), QString::fromUtf8("\xF0\x9D\x90\x80"));
    EXPECT_FALSE(letterKey(QString()));
}

TEST(ProjectsListContent, FlatSectionsRecordCardPositionsBelowThePinnedArea)
{
    const auto first = project("first");
    const auto second = project("second");
    SearchHighlights highlights;
    highlights.typeHighlights[second->identifier] = true;
    IndexPaths paths;
    // Given index 0, the cards are recorded in section 1, the section after the pinned area, as
    // the test name says. The type highlight set for "second" reaches its item.
    auto section = makeDateSection(0, "Today", { first, second }, highlights, true, true, paths);
    EXPECT_EQ(section.name(), "Today");
    EXPECT_FALSE(section.isDraggable());
    EXPECT_TRUE(section.shouldPerformUpdateWorkspaceSections);
    EXPECT_EQ(paths.at(first->identifier), (IndexPath { 1, 0 }));
    EXPECT_EQ(paths.at(second->identifier), (IndexPath { 1, 1 }));
    EXPECT_EQ(section.items[1].shouldHighlightType, true);

    // An appended loading card counts among the items but not among the content items.
    section.items.push_back(Item { Item::Kind::loading, nullptr, std::nullopt, std::nullopt });
    EXPECT_EQ(section.numberOfItems(), 3);
    EXPECT_EQ(section.numberOfContentItems(), 2);

    paths.clear();
    // Letter sections are made in letter order, so "alpha" forms section "A" and "beta" lands in
    // section 1. Nothing shifts its index here, so the path is {1, 0}.
    const auto letters = makeLetterSections({ project("beta"), project("alpha") }, false, false, paths);
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(letters[0].name(), "A");
    EXPECT_EQ(paths.at(Quendle::Identifier("beta")), (IndexPath { 1, 0 }));
    EXPECT_NE(letters[0].identifier(), letters[1].identifier());
}

TEST(ProjectsListContent, UnpinnedPlaceholdersKeepTheirPlaceOrGoLast)
{
    const auto a = project("a"), b = project("b"), gone1 = project("gone1"), gone2 = project("gone2");
    struct Case
    {
        const char* name;
        std::map<int, std::shared_ptr<Quendle::Barrel>> unpinned;
        std::vector<std::string> expected;
    };
    // Keys are positions in the pinned area. A key inside the list inserts the placeholder there,
    // and consecutive keys insert in a row. Keys past the end append in key order.
    const Case cases[] = {
        { "inside", { { 1, gone1 } }, { "a", "gone1", "b" } },
        { "two in a row", { { 0, gone1 }, { 1, gone2 } }, { "gone1", "gone2", "a", "b" } },
        { "beyond the end", { { 9, gone1 } }, { "a", "b", "gone1" } },
        { "both beyond", { { 5, gone1 }, { 7, gone2 } }, { "a", "b", "gone1", "gone2" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> got;
        for (const Item& item : pinnedAreaItems({ a, b }, c.unpinned)) {
            got.push_back(item.barrel->name);
            // Only the two pinned projects are normal items; every unpinned one comes back as a
            // placeholder.
            EXPECT_EQ(item.kind, item.barrel == a || item.barrel == b ? Item::Kind::normal : Item::Kind::placeholder);
        }
        EXPECT_EQ(got, c.expected);
    }
}
