/*
 * Exercises a project's section-tree actions against a small in-memory tree: inserting, removing
 * and renaming sections, and moving, adding, reordering and placing screens. The fixture rebuilds
 * the tree for each test. Every action gets one ProjectSectionContext whose notification center
 * feeds a recorder. Tests therefore check both the resulting identifier lists and the order, type,
 * index, source and payload of what was posted. Two standalone tests check how dashboard item
 * parameters fold a complete variant group into one item, and how a density scale is guessed from
 * artboard sizes for each platform kind.
 */
#include "SectionTestSupport.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/Project+DensityGuess.h>
#include <Moxary/Controllers/Organizations/Project+SectionActions.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>

#include <QVariantList>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

using Strings = std::vector<std::string>;
using SectionPointer = std::shared_ptr<Quendle::Section>;

// Builds a screen whose name equals its identifier and whose other constructor arguments are
// empty. When a request pair is given it becomes the screen's request properties, which the
// upload-order check uses to give two screens one request name with the numbers 1 and 2.
std::shared_ptr<Quendle::Screen> makeScreen(const std::string& identifier,
    std::optional<std::pair<std::string, std::int64_t>> request = std::nullopt)
{
    auto screen = Quendle::Screen::make(id(identifier), identifier, "", nullptr, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    if (request)
        screen->setRequestProperties(Quendle::VersionCollection::RequestProperties { request->first, request->second });
    return screen;
}

// Builds a section holding the given screen identifiers, with a parent identifier only when a
// parent name is passed. The parent's own child list is not touched, which is why SetUp wires the
// child lists by hand.
SectionPointer makeSection(const std::string& identifier, std::initializer_list<const char*> screens,
    std::optional<std::string> parent = std::nullopt)
{
    return std::make_shared<Quendle::Section>(id(identifier), identifier, std::nullopt, ids(screens), std::nullopt,
        parent ? std::optional(id(*parent)) : std::nullopt);
}

// The tree:  A (s1)            B (s4)
//            ├── A1 (s2)
//            └── A2 (s3)
//                 └── A21 ()
class ProjectSectionTreeTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        Quendle::Project::Map<Quendle::Screen> screens;
        // The map is optional, so emplace() creates an empty map before the loop fills it. Six
        // screens are loaded although the tree uses only s1 to s4, leaving s5 and s6 as loaded
        // screens that belong to no section.
        screens.emplace();
        for (const auto& name : { "s1", "s2", "s3", "s4", "s5", "s6" })
            screens->emplace(id(name), makeScreen(name));
        project->setScreensByIdentifier(std::move(screens));
        Quendle::Project::Map<Quendle::Section> sections;
        sections.emplace();
        for (const auto& section : { a, a1, a2, a21, b })
            sections->emplace(section->identifier, section);
        project->setSectionsByIdentifier(std::move(sections));
        // The roots A, B and the child lists below give the depth-first order A, A1, A2, A21, B.
        // The removal tests rely on this order to decide which section comes before another.
        project->rootSectionIdentifiers = ids({ "A", "B" });
        a->sectionIdentifiers = ids({ "A1", "A2" });
        a2->sectionIdentifiers = ids({ "A21" });
    }

    // Declared first because members are initialised in declaration order, and both context and
    // recorder take a reference to this center.
    NotificationCenter center;
    ProjectSectionContext context { center };
    // Only the per-section change and the project-wide sections change are recorded, so the counts
    // asserted below include nothing else.
    SectionNotificationRecorder recorder { center,
        { ScreenNotification::sectionDidChange, BarrelController::projectSectionsDidChangeNotification } };
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    // These objects are made once per fixture object. A second call to SetUp registers the same
    // objects again, resetting the maps and child lists but not their screen lists.
    SectionPointer a = makeSection("A", { "s1" });
    SectionPointer a1 = makeSection("A1", { "s2" }, "A");
    SectionPointer a2 = makeSection("A2", { "s3" }, "A");
    SectionPointer a21 = makeSection("A21", {}, "A2");
    SectionPointer b = makeSection("B", { "s4" });
};

TEST_F(ProjectSectionTreeTest, InsertingTakesTheScreensFromOtherSectionsFirst)
{
    auto fresh = makeSection("N", { "s2", "s4" });
    // Index 99 is past both roots, so N is appended after B. A1 and B each give up one screen to
    // N, which yields one sectionDidChange each before the single insert notification.
    insertSection(*project, fresh, 99, false, true, context);
    EXPECT_EQ(texts(*project->rootSectionIdentifiers), (Strings { "A", "B", "N" }));
    EXPECT_TRUE(a1->screenIdentifiers.empty());
    EXPECT_TRUE(b->screenIdentifiers.empty());
    EXPECT_EQ(fresh->project(), project);
    ASSERT_EQ(recorder.all.size(), 3u);
    EXPECT_EQ(recorder.all[0].name, ScreenNotification::sectionDidChange);
    EXPECT_EQ(recorder.all[1].name, ScreenNotification::sectionDidChange);
    EXPECT_EQ(recorder.all[2].name, BarrelController::projectSectionsDidChangeNotification);
    EXPECT_EQ(recorder.all[2].type, ChangeType::insert);

    // A parent that is not in the map puts the section at the top level; a negative index first.
    auto orphan = makeSection("O", {}, "missing");
    insertSection(*project, orphan, -4, false, false, context);
    EXPECT_EQ(texts(*project->rootSectionIdentifiers), (Strings { "O", "A", "B", "N" }));

    // Without loaded sections nothing happens.
    auto unloaded = std::make_shared<Quendle::Project>();
    // This project never had its section map set, and the insert leaves it without one.
    insertSection(*unloaded, makeSection("X", {}), 0, false, true, context);
    EXPECT_FALSE(unloaded->sectionsByIdentifier());
}

TEST_F(ProjectSectionTreeTest, SeveralInsertionsPostOneReload)
{
    // With a single insertion the posted index is the requested 5, even though only three roots
    // exist.
    insertSections(*project, { { makeSection("N", {}), 5 } }, context);
    ASSERT_EQ(recorder.all.size(), 1u);
    EXPECT_EQ(recorder.all[0].type, ChangeType::insert);
    EXPECT_EQ(recorder.all[0].index, 5); // as requested

    // Two insertions in one call post a single reload with no index. P at 0 and Q at 1 end up
    // ahead of the existing roots A, B, N.
    insertSections(*project, { { makeSection("P", {}), 0 }, { makeSection("Q", {}), 1 } }, context);
    ASSERT_EQ(recorder.all.size(), 2u);
    EXPECT_EQ(recorder.all[1].type, ChangeType::reload);
    EXPECT_FALSE(recorder.all[1].index);
    EXPECT_EQ(texts(*project->rootSectionIdentifiers), (Strings { "P", "Q", "A", "B", "N" }));
}

TEST_F(ProjectSectionTreeTest, RemovedScreensGoToTheSectionBeforeInTheTree)
{
    struct Case
    {
        const char* name;
        std::function<SectionPointer(ProjectSectionTreeTest&)> removed;
        std::optional<std::string> receiver;
    };
    // Each receiver is the section just before the removed one in depth-first order. A has none.
    // A1's is its parent A. B's is A21, the last descendant of A's last child A2, even though A21
    // holds no screens of its own.
    const Case cases[] = {
        { "first top-level section: nobody", [](auto& t) { return t.a; }, std::nullopt },
        { "first sub-section: its parent", [](auto& t) { return t.a1; }, "A" },
        { "a later top-level section: the deepest last descendant before it", [](auto& t) { return t.b; }, "A21" },
    };
    for (const auto& test : cases) {
        // Rebuilds the tree so each case starts from the full structure; earlier cases may have
        // moved screens between the same section objects.
        SetUp();
        const auto section = test.removed(*this);
        const auto screens = section->screenIdentifiers;
        const auto removed = removeSection(*project, section, true, true, false, context);
        ASSERT_TRUE(removed) << test.name;
        // The index is the removed section's position in the list that held it. A and A1 are first
        // in theirs (0); B is second among the roots (1).
        EXPECT_EQ(removed->index, 0 + (section == b ? 1 : 0)) << test.name;
        EXPECT_FALSE(project->sectionsByIdentifier()->contains(section->identifier)) << test.name;
        if (test.receiver) {
            const auto& receiver = project->sectionsByIdentifier()->at(id(*test.receiver));
            EXPECT_EQ(receiver->screenIdentifiers.back(), screens.front()) << test.name;
        }
        // No section other than the receiver may keep the moved screen. When there is no receiver,
        // the screen ends up in no section at all.
        for (const auto& [identifier, other] : *project->sectionsByIdentifier()) {
            if (!test.receiver || identifier != id(*test.receiver)) {
                EXPECT_EQ(std::count(other->screenIdentifiers.begin(), other->screenIdentifiers.end(), screens.front()), 0)
                    << test.name;
            }
        }
    }
}

TEST_F(ProjectSectionTreeTest, RemovingWithSubsectionsAndPuttingBackRestoresTheSubtree)
{
    // Removing A with its subtree returns A1, A2 and A21 as subsections and leaves only B in the
    // map. The remove notification's child payload is one list of three entries.
    const auto removed = removeSection(*project, a, true, true, true, context);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->subsections.size(), 3u);
    EXPECT_EQ(project->sectionsByIdentifier()->size(), 1u);
    const auto& removal = recorder.all.back();
    EXPECT_EQ(removal.type, ChangeType::remove);
    ASSERT_EQ(removal.child.toList().size(), 1);
    EXPECT_EQ(removal.child.toList().front().toList().size(), 3);

    // The subsections go back first, each at index 0, and then A goes back at its recorded index.
    // Afterwards the roots, A's children and all five map entries match the starting tree.
    for (const auto& subsection : removed->subsections)
        insertSection(*project, subsection, 0, true, false, context);
    insertSection(*project, a, removed->index, false, true, context);
    EXPECT_EQ(texts(*project->rootSectionIdentifiers), (Strings { "A", "B" }));
    EXPECT_EQ(texts(*a->sectionIdentifiers), (Strings { "A1", "A2" }));
    EXPECT_EQ(project->sectionsByIdentifier()->size(), 5u);
}

TEST_F(ProjectSectionTreeTest, ASectionInTheMapButInNoListIsDroppedSilently)
{
    auto loose = makeSection("L", {});
    // L is put into the map only: it has no parent and is not a root, so no list refers to it.
    project->modifySectionsByIdentifier([&](auto& sections) { (*sections)[loose->identifier] = loose; });
    // Removal returns nothing and posts nothing, yet the map still loses L.
    EXPECT_FALSE(removeSection(*project, loose, true, true, true, context));
    EXPECT_FALSE(project->sectionsByIdentifier()->contains(loose->identifier));
    EXPECT_TRUE(recorder.all.empty());
}

TEST_F(ProjectSectionTreeTest, ACycleOfChildListsEndsTheWalkForAReceiver)
{
    // A2's last child names A2's own ancestor: a corrupt tree from the service.
    a21->sectionIdentifiers = ids({ "A2" });
    // B's screens need a receiver found by walking down to the last descendant before B. With A21
    // listing A2 as its child, that walk would come back to A2 again, and the call still returns.
    const auto removed = removeSection(*project, b, true, true, false, context);
    ASSERT_TRUE(removed);
    // The screens found a home and nothing hung.
    std::size_t homes = 0;
    for (const auto& [identifier, section] : *project->sectionsByIdentifier())
        homes += std::count(section->screenIdentifiers.begin(), section->screenIdentifiers.end(), id("s4"));
    EXPECT_EQ(homes, 1u);
}

TEST_F(ProjectSectionTreeTest, ReplacingALocalIdentifierKeepsTheSectionsPlace)
{
    // A2 is renamed to Z in place within A's child list, so Z stays second. The map is rekeyed,
    // and the notification carries the given api source.
    updateIdentifier(*project, *a2, id("Z"), ChangeSource::api, context);
    EXPECT_EQ(texts(*a->sectionIdentifiers), (Strings { "A1", "Z" }));
    EXPECT_TRUE(project->sectionsByIdentifier()->contains(id("Z")));
    EXPECT_FALSE(project->sectionsByIdentifier()->contains(id("A2")));
    EXPECT_EQ(recorder.all.back().source, ChangeSource::api);
}

TEST_F(ProjectSectionTreeTest, ScreensMovedOrAddedStandInOneSectionOnly)
{
    // Index 99 appends s1 and s4 after s2 and takes them out of A and B. Moving s4 again to index
    // 0 puts it first without leaving a second copy.
    moveScreens(*project, ids({ "s1", "s4" }), 99, *a1, true, context);
    EXPECT_EQ(texts(a1->screenIdentifiers), (Strings { "s2", "s1", "s4" }));
    EXPECT_TRUE(a->screenIdentifiers.empty());
    EXPECT_TRUE(b->screenIdentifiers.empty());
    moveScreens(*project, ids({ "s4" }), 0, *a1, true, context);
    EXPECT_EQ(texts(a1->screenIdentifiers), (Strings { "s4", "s2", "s1" }));

    // Screens of one upload keep their upload order; others go to the end.
    Quendle::Project::Map<Quendle::Screen> screens = project->screensByIdentifier();
    (*screens)[id("u1")] = makeScreen("u1", std::pair<std::string, std::int64_t>("up", 1));
    (*screens)[id("u2")] = makeScreen("u2", std::pair<std::string, std::int64_t>("up", 2));
    project->setScreensByIdentifier(std::move(screens));
    // u2 goes in first. The second call also asks for index 0, yet u1 lands just before u2 because
    // both carry request "up" with numbers 1 and 2. s5 goes to the end, and "gone", which is not a
    // loaded screen, is not added.
    EXPECT_TRUE(addScreenIdentifiers(*project, ids({ "u2" }), *b, 0, true, context));
    EXPECT_TRUE(addScreenIdentifiers(*project, ids({ "u1", "s5", "gone" }), *b, 0, true, context));
    EXPECT_EQ(texts(b->screenIdentifiers), (Strings { "u1", "u2", "s5" }));

    // Reordering clamps the index and drops screens that are not the loaded objects.
    reorderScreens(*project, { project->screensByIdentifier()->at(id("s5")), makeScreen("u1") }, { 50, 0 }, *b, context);
    EXPECT_EQ(texts(b->screenIdentifiers), (Strings { "u1", "u2", "s5" }));
    // Index -2 is clamped to 0, which moves s5 to the front.
    reorderScreens(*project, { project->screensByIdentifier()->at(id("s5")) }, { -2 }, *b, context);
    EXPECT_EQ(texts(b->screenIdentifiers), (Strings { "s5", "u1", "u2" }));
}

TEST_F(ProjectSectionTreeTest, PlacementsRecordAndRestoreWherePositionsStillFit)
{
    // s6 lies in no section, so only s3 and s1 get placements, the first being s3 in A2.
    const auto placements = screenPlacements(*project, ids({ "s3", "s6", "s1" }), true);
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[0].sectionIdentifier, id("A2"));
    a2->screenIdentifiers.clear();
    a->screenIdentifiers.clear();
    // s3 goes back into the emptied A2 even though it was asked for at index 7. s1's placement
    // names a section not in the map, so A stays empty.
    restoreScreenPlacements(*project, { { id("s3"), id("A2"), 7 }, { id("s1"), id("gone"), 0 } }, context);
    EXPECT_EQ(texts(a2->screenIdentifiers), (Strings { "s3" }));
    EXPECT_TRUE(a->screenIdentifiers.empty());
}

TEST(DashboardItems, AGroupStandsForItsScreensOnlyWhenAllOfThemAreGiven)
{
    auto group = std::make_shared<Quendle::VariantGroup>(id("g"), "Buttons",
        std::vector { std::make_shared<Quendle::VariantGroupScreen>(id("s1"), "On"),
            std::make_shared<Quendle::VariantGroupScreen>(id("s2"), "Off") });
    auto s1 = makeScreen("s1");
    auto s2 = makeScreen("s2");
    auto s3 = makeScreen("s3");
    s1->setVariantGroup(group);
    s2->setVariantGroup(group);
    // Flattens the "items" list into "type:_id" strings, so one comparison checks kind, identifier
    // and order together.
    const auto items = [](const std::vector<std::shared_ptr<Quendle::Screen>>& screens) {
        Strings result;
        for (const auto& item : dashboardItemsParameters(screens).value(QStringLiteral("items")).toList()) {
            const auto map = item.toMap();
            result.push_back(map.value(QStringLiteral("type")).toString().toStdString() + ":"
                + map.value(QStringLiteral("_id")).toString().toStdString());
        }
        return result;
    };
    // Group g holds exactly s1 and s2. Given both, they collapse into one variantGroup item that
    // comes first. Given only s2, the group is incomplete and each screen stays its own item.
    EXPECT_EQ(items({ s1, s3, s2 }), (Strings { "variantGroup:g", "screen:s3" }));
    EXPECT_EQ(items({ s2, s3 }), (Strings { "screen:s2", "screen:s3" }));
}

TEST(DensityGuess, KnownArtboardSizesAgreeOnOneScale)
{
    using Kind = Quendle::Barrel::Kind;
    using Sizes = std::vector<std::pair<double, double>>;
    struct Case
    {
        const char* name;
        Sizes sizes;
        Kind kind;
        std::optional<double> expected;
    };
    // 375 and 414 widths agree on 1 for iOS, while 375 and 750 disagree, so no scale is returned.
    // 750 by 1334 and its rotated 1334 by 750 agree on 2. On Android, 1920 by 1080 gives 3, and
    // with 640 by 480 left out, 360 by 640 alone gives 1. For web, 2880 by 1800 gives 2 despite
    // the unknown 1000. macOS and base give no scale for these sizes.
    const Case cases[] = {
        { "no sizes", {}, Kind::iOS, std::nullopt },
        { "unknown sizes only", { { 333, 500 } }, Kind::iOS, std::nullopt },
        { "iOS 1x widths", { { 375, 812 }, { 414, 896 } }, Kind::iOS, 1 },
        { "iOS widths that disagree", { { 375, 812 }, { 750, 1334 } }, Kind::iOS, std::nullopt },
        { "iOS 2x widths", { { 750, 1334 }, { 1334, 750 } }, Kind::iOS, 2 },
        { "Android landscape full HD", { { 1920, 1080 } }, Kind::android, 3 },
        { "Android 640 by 480 is no candidate", { { 640, 480 }, { 360, 640 } }, Kind::android, 1 },
        { "web 2x beside an unknown width", { { 2880, 1800 }, { 1000, 700 } }, Kind::web, 2 },
        { "macOS never", { { 1440, 900 } }, Kind::macOS, std::nullopt },
        { "base never", { { 375, 812 } }, Kind::base, std::nullopt },
    };
    for (const auto& test : cases)
        EXPECT_EQ(densityScale(test.sizes, test.kind), test.expected) << test.name;
}

} // namespace
