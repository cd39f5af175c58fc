/*
 * Checks buildList, which turns ListInputs into display sections and a map from project identifier
 * to index path. The inputs are the workspace's sections, the projects, pinned and recently
 * unpinned cards, the query, the status filter and the sorting. The file also checks
 * effectiveSortingType and projectDropIndex. The helpers build projects dated some days after a
 * default Date, sections that list project identifiers, and workspace inputs. shape() reduces a
 * result to one string per section, so a whole layout is compared in a single expectation.
 */
#include <Moxary/Dashboard/Projects/ProjectsListBuilder.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

#include <chrono>

using namespace Moxary;
using namespace Moxary::ProjectsListContent;
using Kind = Item::Kind;
using Section = Quendle::Organization::Section;

namespace {

std::shared_ptr<Quendle::Project> project(const char* name, int updated = 0)
{
    // Identifier and name are both taken from `name`, so sections refer to projects by the name
    // they will show. Both dates are `updated` days after the default Date, so a larger number
    // sorts as newer, and the status is active so the project is listed.
    auto made = std::make_shared<Quendle::Project>();
    made->identifier = Quendle::Identifier(name);
    made->name = name;
    made->createDate = Quendle::Date {} + std::chrono::days(updated);
    made->updateDate = Quendle::Date {} + std::chrono::days(updated);
    made->status = Quendle::Barrel::Status::active;
    return made;
}

std::shared_ptr<Section> section(const char* id, const char* name, std::vector<const char*> projects,
    std::optional<std::string> description = std::nullopt)
{
    // Sections carry no links; a missing description is replaced by missingSectionDescription when
    // the list is built, as the first test checks.
    std::vector<Quendle::Identifier> identifiers;
    for (const char* identifier : projects)
        identifiers.emplace_back(identifier);
    return std::make_shared<Section>(Quendle::Identifier(id), name, std::move(description),
        std::vector<std::shared_ptr<Section::Link>>(), std::move(identifiers));
}

// The default section first, as the service lists it.
ListInputs workspaceInputs(std::vector<std::shared_ptr<Section>> sections, Barrels projects)
{
    // The organization is "w1" and active. Sections keep the order given, with the default "root"
    // first, and isPersonal is false so the workspace layout is used.
    auto organization = std::make_shared<Quendle::Organization>(Quendle::Identifier("w1"), "Acme");
    organization->status = Quendle::Organization::Status::active;
    organization->setSections(std::move(sections));
    ListInputs inputs;
    inputs.isPersonal = false;
    inputs.organization = organization;
    inputs.projects = std::move(projects);
    return inputs;
}

// "Title: a b c" per section, "-" for an empty item, "…" for a loading one, "(p)" for a placeholder.
std::vector<std::string> shape(const std::vector<ProjectsListSection>& sections)
{
    std::vector<std::string> lines;
    for (const auto& listed : sections) {
        std::string line = listed.title.toStdString() + ":";
        // The marker sits before the items so a folded section is visible even when its items are
        // still listed.
        if (listed.isCollapsed)
            line += " [collapsed]";
        for (const auto& item : listed.items) {
            line += ' ';
            switch (item.kind) {
            case Kind::normal:
                line += item.barrel->name;
                break;
            case Kind::placeholder:
                // Placeholders are the recently unpinned cards kept in the pinned area; they show
                // in parentheses.
                line += "(" + item.barrel->name + ")";
                break;
            case Kind::empty:
                line += "-";
                break;
            case Kind::loading:
                line += "…";
                break;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace

TEST(ProjectsListBuilder, WorkspaceSectionsWithTheDefaultSectionLastAndEmptySectionsWhileNothingFilters)
{
    // "root" is the default section: its projects move to a last section titled "Individual
    // Projects". There they are newest first, so "new" (day 5) comes before "old" (day 1). "gone"
    // has no project and shows as a loading card, and the empty section shows "-".
    auto inputs = workspaceInputs({ section("root", "Root", { "old", "new" }), section("s1", "Apps", { "a", "gone" }),
                                      section("s2", "Empty", {}) },
        { project("old", 1), project("new", 5), project("a") });
    const ListResult result = buildList(inputs);
    EXPECT_EQ(shape(result.sections),
        (std::vector<std::string> { "Apps: a …", "Empty: -", "Individual Projects: new old" }));
    // Named sections are grouped and the default one is individual; only the latter is sorted by
    // date.
    EXPECT_EQ(result.sections[0].kind, ProjectsListSection::Kind::grouped);
    EXPECT_EQ(result.sections[2].kind, ProjectsListSection::Kind::individual);
    EXPECT_EQ(result.sections[1].description, missingSectionDescription());
    // "old" is the second card of the third shown section, so its index path is {2, 1}.
    EXPECT_EQ(result.indexPaths.at(Quendle::Identifier("old")), (IndexPath { 2, 1 }));
    EXPECT_FALSE(result.isEmpty);

    // A status filter (or a search) hides sections without projects; the loading card goes too.
    auto status = std::make_shared<Quendle::WorkflowStatus>(Quendle::Identifier("st"), "Review", nullptr);
    inputs.projects[2]->workflowStatus = status;
    inputs.selectedStatus = status;
    EXPECT_EQ(shape(buildList(inputs).sections), (std::vector<std::string> { "Apps: a" }));
}

TEST(ProjectsListBuilder, SearchListsMatchingSectionsWholeAndRecordsPositionsOfShownSections)
{
    auto inputs = workspaceInputs({ section("root", "Root", { "Zeta" }), section("s1", "Café Apps", { "alpha", "beta" }),
                                      section("s2", "Web", { "gamma" }), section("s3", "Mobile", { "delta" }) },
        { project("Zeta"), project("alpha"), project("beta"), project("gamma"), project("delta") });
    // "s1" is stored as folded, but a search lists it unfolded. The query "cafe" matches the name
    // "Café Apps" without its accent, and that section shows with all of its projects although
    // neither matches.
    inputs.collapsedSectionIdentifiers = { QStringLiteral("s1") };
    inputs.query = QStringLiteral("cafe");
    const ListResult byName = buildList(inputs);
    ASSERT_EQ(shape(byName.sections), (std::vector<std::string> { "Café Apps: alpha beta" }));
    ASSERT_TRUE(byName.sections[0].nameHighlightRanges);
    // The highlight covers the first four characters of the section name.
    EXPECT_EQ(*byName.sections[0].nameHighlightRanges, (QList<TextRange> { { 0, 4 } }));

    // A project-name match lists only that project's section, here the fourth, which moves to the
    // first shown position.
    inputs.query = QStringLiteral("delta");
    const ListResult byProject = buildList(inputs);
    EXPECT_EQ(shape(byProject.sections), (std::vector<std::string> { "Mobile: delta" }));
    // The card sits in the first shown section, whatever was left out before it.
    EXPECT_EQ(byProject.indexPaths.at(Quendle::Identifier("delta")), (IndexPath { 0, 0 }));

    inputs.query.clear();
    // With the query cleared, the stored folding of "s1" applies again.
    EXPECT_TRUE(buildList(inputs).sections[0].isCollapsed);
}

TEST(ProjectsListBuilder, PinnedAreaComesFirstWithPlaceholdersAndShiftsPositions)
{
    auto inputs = workspaceInputs({ section("root", "Root", { "a", "b" }) }, { project("a"), project("b") });
    // "a" is pinned. "b" was unpinned at pin-area position 0 and again at 9. The first placeholder
    // goes before "a" and the one beyond the end goes last, giving "(b) a (b)" under an untitled
    // focus section.
    inputs.pinned = { inputs.projects[0] };
    inputs.recentlyUnpinned = { { 0, inputs.projects[1] }, { 9, inputs.projects[1] } };
    const ListResult result = buildList(inputs);
    EXPECT_TRUE(result.hasFocusArea);
    EXPECT_EQ(shape(result.sections), (std::vector<std::string> { ": (b) a (b)", "Individual Projects: a b" }));
    // The focus area takes section 0, so the default section's cards shift to section 1 and "b"
    // ends at {1, 1}.
    EXPECT_EQ(result.indexPaths.at(Quendle::Identifier("b")), (IndexPath { 1, 1 }));

    // Pinned cards alone leave the workspace without listed projects.
    auto pinnedOnly = workspaceInputs({ section("root", "Root", {}) }, { project("a") });
    // Every project is pinned and the section lists none: there is a focus area, yet the workspace
    // counts as empty.
    pinnedOnly.pinned = pinnedOnly.projects;
    const ListResult alone = buildList(pinnedOnly);
    EXPECT_TRUE(alone.hasFocusArea);
    EXPECT_TRUE(alone.isEmpty);
}

TEST(ProjectsListBuilder, PinnedStyleguidesStayOutOfTheProjectsList)
{
    auto styleguide = std::make_shared<Quendle::Styleguide>();
    styleguide->identifier = Quendle::Identifier("guide");
    styleguide->name = "guide";
    styleguide->status = Quendle::Barrel::Status::active;
    struct Case
    {
        const char* what;
        Barrels pinned;
        std::map<int, std::shared_ptr<Quendle::Barrel>> recentlyUnpinned;
        std::vector<std::string> shape;
    };
    const auto a = project("a");
    // A pinned styleguide never shows in the pinned area. With only a styleguide pinned, no focus
    // area is made at all. An unpinned styleguide leaves no placeholder.
    const std::vector<Case> cases {
        { "a styleguide beside a project", { styleguide, a }, {}, { ": a", "Individual Projects: a" } },
        { "a styleguide alone", { styleguide }, {}, { "Individual Projects: a" } },
        { "an unpinned styleguide", { a }, { { 0, styleguide } }, { ": a", "Individual Projects: a" } },
    };
    for (const auto& test : cases) {
        auto inputs = workspaceInputs({ section("root", "Root", { "a" }) }, { a });
        inputs.pinned = test.pinned;
        inputs.recentlyUnpinned = test.recentlyUnpinned;
        const ListResult result = buildList(inputs);
        EXPECT_EQ(shape(result.sections), test.shape) << test.what;
        // Two shown sections mean a focus area. The project's card is then in the last section:
        // index 1 with the focus area, 0 without it.
        EXPECT_EQ(result.hasFocusArea, test.shape.size() == 2) << test.what;
        EXPECT_EQ(result.indexPaths.at(Quendle::Identifier("a")), (IndexPath { int(test.shape.size()) - 1, 0 })) << test.what;
    }
}

TEST(ProjectsListBuilder, IndividualProjectsPutTheUsersOwnProjectsFirst)
{
    // "mine" has the owner role for the signed-in user and moves first. "joinedWithoutRole" has a
    // membership with no role, so it sorts by date like a stranger's project, after "theirs" (day
    // 9) since it is day 5.
    auto inputs = workspaceInputs({ section("root", "Root", { "theirs", "mine", "joinedWithoutRole" }) },
        { project("theirs", 9), project("mine", 1), project("joinedWithoutRole", 5) });
    auto me = std::make_shared<Quendle::User>(Quendle::Identifier("me"));
    inputs.projects[1]->setMembers({ std::make_shared<Quendle::BarrelMember>(me, Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) });
    inputs.projects[2]->setMembers({ std::make_shared<Quendle::BarrelMember>(me, std::nullopt, std::nullopt, std::nullopt) });
    inputs.signedInUser = Quendle::Identifier("me");
    EXPECT_EQ(shape(buildList(inputs).sections),
        (std::vector<std::string> { "Individual Projects: mine theirs joinedWithoutRole" }));
}

TEST(ProjectsListBuilder, SortingsOtherThanSectionsGroupByDateOrLetter)
{
    // The default section lists nothing, so the list is built from `projects` alone under the
    // chosen sorting.
    auto inputs = workspaceInputs({ section("root", "Root", {}) }, { project("beta", 2), project("Alpha", 1), project("9 lives", 3) });
    inputs.dateSectionKind = [](const QDateTime& date) { return DateSectionKind(date.toString(QStringLiteral("yyyy")), date); };
    // Sorting 2 groups by first letter, ignoring case: a name starting with a digit goes under
    // "#", which comes first.
    inputs.storedSortingType = 2;
    EXPECT_EQ(shape(buildList(inputs).sections), (std::vector<std::string> { "#: 9 lives", "A: Alpha", "B: beta" }));
    // Sorting 1 groups by the key the dateSectionKind callback gives, here the year. All three
    // dates fall in 1970, so one group lists them newest first: days 3, 2, 1.
    inputs.storedSortingType = 1;
    EXPECT_EQ(shape(buildList(inputs).sections), (std::vector<std::string> { "1970: 9 lives beta Alpha" }));
    // A stored value out of range counts as absent: a workspace lists its sections.
    inputs.storedSortingType = 7;
    // An out-of-range stored value gives sorting 3 for a workspace; no stored value gives 0 for a
    // personal space.
    EXPECT_EQ(effectiveSortingType(7, false), 3);
    EXPECT_EQ(effectiveSortingType(std::nullopt, true), 0);
}

TEST(ProjectsListBuilder, PersonalSpaceIsOneFlatSection)
{
    ListInputs inputs;
    // Default ListInputs are treated as a personal space; with no projects the flag says the space
    // has none.
    EXPECT_TRUE(buildList(inputs).personalSpaceHasNoProjects);
    inputs.projects = { project("one", 1), project("two", 2) };
    // A personal space is one untitled section, newest first.
    EXPECT_EQ(shape(buildList(inputs).sections), (std::vector<std::string> { ": two one" }));
    inputs.query = QStringLiteral("zzz");
    const ListResult none = buildList(inputs);
    // A query that matches nothing still leaves the single untitled section, now empty. The flag
    // stays false because the space does hold projects.
    EXPECT_EQ(shape(none.sections), (std::vector<std::string> { ":" }));
    EXPECT_FALSE(none.personalSpaceHasNoProjects);
}

TEST(ProjectsListBuilder, DroppedCardsLandAfterLeavingTheirPlaces)
{
    struct Case
    {
        std::vector<IndexPath> dragged;
        IndexPath destination;
        int expected;
    };
    // The index is the destination row minus the dragged cards of the same section that sit before
    // it. Case one: 3 − 1 = 2. Case two: nothing is before row 1, so 1. Case three: rows 2 and 0
    // precede row 3, so 3 − 2 = 1, and {2, 0} is in another section. Case four: the only dragged
    // card is in another section, so the row stays 0.
    const Case cases[] = {
        { { { 1, 0 } }, { 1, 3 }, 2 }, // a card moved right past two others
        { { { 1, 4 } }, { 1, 1 }, 1 }, // a card moved left keeps the drop's place
        { { { 1, 2 }, { 1, 0 }, { 2, 0 } }, { 1, 3 }, 1 }, // unsorted input, another section's card ignored
        { { { 2, 0 } }, { 1, 0 }, 0 },
    };
    for (const Case& test : cases)
        EXPECT_EQ(projectDropIndex(test.dragged, test.destination), test.expected);
}

TEST(ProjectsListBuilder, OddServiceDataGivesFallbacksNotCrashes)
{
    auto nameless = project("");
    auto statusless = project("no status");
    statusless->status.reset();
    // The projects hold a nameless project, a statusless one and a null pointer, and "ghost"
    // matches none of them. The result lists the nameless card and a loading card for "ghost". The
    // statusless one is hidden and the null entry is skipped.
    auto inputs = workspaceInputs({ section("root", "Root", { "", "no status", "ghost" }) }, { nameless, statusless, nullptr });
    // A project without status counts as archived; one never loaded shows as loading.
    EXPECT_EQ(shape(buildList(inputs).sections), (std::vector<std::string> { "Individual Projects:  …" }));
    inputs.storedSortingType = 2; // a nameless project has no letter group
    // The statusless project is hidden, the loading card is not kept, and the nameless project has
    // no letter, so no section is left.
    EXPECT_TRUE(buildList(inputs).sections.empty());

    // A workspace whose sections are not loaded (or missing) lists only its pinned area.
    inputs.storedSortingType.reset();
    // A const_pointer_cast is used because ListInputs holds the organization as a pointer to
    // const.
    std::const_pointer_cast<Quendle::Organization>(inputs.organization)->setSections(std::nullopt);
    inputs.pinned = { nameless };
    const ListResult pinnedOnly = buildList(inputs);
    // The nameless pinned card shows as one blank entry in the untitled focus section.
    EXPECT_EQ(shape(pinnedOnly.sections), (std::vector<std::string> { ": " }));
    inputs.organization = nullptr;
    // Without an organization nothing is listed, and the result counts as empty.
    EXPECT_TRUE(buildList(inputs).isEmpty);
}
