/*
 * Runs the workspace section actions against an organization with loaded sections A, B and C,
 * whose order list also holds an identifier H that has no loaded section, so every test starts
 * from order A H B C against loaded A B C. Each test calls the free section, project and link
 * functions through one WorkspaceSectionContext, and its NotificationCenter feeds a recorder for
 * the section, section-change and link-change notifications. The assertions compare the loaded
 * list, the order list, each section's project identifiers and the recorded changes, so the index
 * conversion between the two lists is checked from both sides.
 */
#include "SectionTestSupport.h"

#include <Moxary/Controllers/Organizations/Organization+SectionActions.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

using Strings = std::vector<std::string>;

class WorkspaceSectionModelTest : public ::testing::Test
{
protected:
    // Builds the organization from scratch. Tests that loop over cases call it again, so each case
    // starts from A H B C, with p1 and p2 in A, p3 in B, and p4 and p5 in C.
    void SetUp() override
    {
        organization = std::make_shared<Quendle::Organization>(id("w"), "Studio");
        a = workspaceSection("A", { "p1", "p2" });
        b = workspaceSection("B", { "p3" });
        c = workspaceSection("C", { "p4", "p5" });
        organization->setSections(std::vector { a, b, c });
        // "H" is hidden from this user: in the order list only.
        organization->sectionIdentifiers = ids({ "A", "H", "B", "C" });
    }

    // Returns the full order list with H included, while loadedTexts gives the sections that are
    // actually loaded.
    Strings order() const { return texts(*organization->sectionIdentifiers); }

    NotificationCenter center;
    // Members are initialized in declaration order, so center must stay above context and
    // recorder, which both take it when they are constructed.
    WorkspaceSectionContext context { center };
    SectionNotificationRecorder recorder { center,
        { OrganizationController::sectionsDidChangeNotification, organizationSectionDidChangeNotification,
            organizationSectionLinkDidChangeNotification } };
    std::shared_ptr<Quendle::Organization> organization;
    std::shared_ptr<Quendle::Organization::Section> a, b, c;
};

TEST_F(WorkspaceSectionModelTest, RenamingToTheSameValueChangesNothingAndPostsNothing)
{
    // An unchanged value returns false and posts nothing. The empty-recorder check below relies on
    // all three refused calls before it.
    EXPECT_FALSE(setName(*organization, "A", *a, ChangeSource::api, context));
    EXPECT_FALSE(setDescription(*organization, std::nullopt, *a, ChangeSource::api, context));
    // A section that is not loaded (an equal copy) is refused too.
    auto copy = workspaceSection("A");
    EXPECT_FALSE(setName(*organization, "New", *copy, ChangeSource::api, context));
    EXPECT_TRUE(recorder.all.empty());

    // A real change returns true and posts one change that carries the changed key path and the
    // caller's ChangeSource, here push.
    EXPECT_TRUE(setName(*organization, "Mobile", *a, ChangeSource::push, context));
    EXPECT_TRUE(setDescription(*organization, std::string("Apps"), *a, ChangeSource::api, context));
    ASSERT_EQ(recorder.all.size(), 2u);
    EXPECT_EQ(recorder.all[0].keyPaths, QStringList { QStringLiteral("name") });
    EXPECT_EQ(recorder.all[0].source, ChangeSource::push);
    EXPECT_EQ(recorder.all[1].keyPaths, QStringList { QStringLiteral("description") });
    // The recorded object is the stored section itself, compared by address.
    EXPECT_EQ(recorder.all[1].object, a.get());
}

TEST_F(WorkspaceSectionModelTest, DeletingMovesTheProjectsToTheEndOfTheFirstSection)
{
    // With the third argument true, B is deleted. Its p3 is appended to the first loaded section
    // A, and B's identifier leaves the order list.
    const auto position = removeSection(*organization, b, true, true, context);
    EXPECT_EQ(position, 2); // its place in the order list, hidden sections counted
    EXPECT_EQ(loadedTexts(*organization), (Strings { "A", "C" }));
    EXPECT_EQ(order(), (Strings { "A", "H", "C" }));
    EXPECT_EQ(texts(a->projectIdentifiers), (Strings { "p1", "p2", "p3" }));
    // The section keeps its projects, so putting the object back brings them along.
    EXPECT_EQ(texts(b->projectIdentifiers), (Strings { "p3" }));
    ASSERT_FALSE(recorder.all.empty());
    // The removal is reported at index 2, B's place in A H B C, not its loaded index 1.
    const auto& removal = recorder.all.back();
    EXPECT_EQ(removal.type, ChangeType::remove);
    EXPECT_EQ(removal.index, 2);

    // Inserting at the returned position puts B back between H and C, and p3 is taken out of A
    // again because B still holds it.
    insertSection(*organization, b, *position, true, context);
    EXPECT_EQ(loadedTexts(*organization), (Strings { "A", "B", "C" }));
    EXPECT_EQ(order(), (Strings { "A", "H", "B", "C" }));
    EXPECT_EQ(texts(a->projectIdentifiers), (Strings { "p1", "p2" }));
}

TEST_F(WorkspaceSectionModelTest, HidingKeepsTheIdentifierInTheOrderList)
{
    // With the third argument false, C only leaves the loaded list. Its identifier stays in the
    // order list, it keeps its projects, and 3 is its order position.
    EXPECT_EQ(removeSection(*organization, c, false, true, context), 3);
    EXPECT_EQ(loadedTexts(*organization), (Strings { "A", "B" }));
    EXPECT_EQ(order(), (Strings { "A", "H", "B", "C" }));
    EXPECT_EQ(texts(c->projectIdentifiers), (Strings { "p4", "p5" }));
}

TEST_F(WorkspaceSectionModelTest, InsertionPositionsFromRepliesAreClamped)
{
    struct Case
    {
        const char* name;
        qsizetype index;
        Strings loaded;
        Strings order;
    };
    // The indices are order positions: 2 lands after H, 4 is one past the end, and 99 and -5 are
    // clamped to the end and the start.
    const Case cases[] = {
        { "at the start", 0, { "N", "A", "B", "C" }, { "N", "A", "H", "B", "C" } },
        { "after the hidden one", 2, { "A", "N", "B", "C" }, { "A", "H", "N", "B", "C" } },
        { "at the end", 4, { "A", "B", "C", "N" }, { "A", "H", "B", "C", "N" } },
        { "far past the end", 99, { "A", "B", "C", "N" }, { "A", "H", "B", "C", "N" } },
        { "below zero", -5, { "N", "A", "B", "C" }, { "N", "A", "H", "B", "C" } },
    };
    for (const auto& test : cases) {
        SetUp();
        // N carries p3, which B holds after each reset, so every case also checks that the project
        // is taken away from B.
        auto fresh = workspaceSection("N", { "p3" });
        insertSection(*organization, fresh, test.index, true, context);
        EXPECT_EQ(loadedTexts(*organization), test.loaded) << test.name;
        EXPECT_EQ(order(), test.order) << test.name;
        // The new section's projects left the others.
        EXPECT_TRUE(b->projectIdentifiers.empty()) << test.name;
        EXPECT_EQ(fresh->organization(), organization) << test.name;
    }
}

TEST_F(WorkspaceSectionModelTest, MapsOrderPositionsToLoadedPositionsSkippingHiddenSections)
{
    // Order A H B C, loaded A B C.
    struct Case
    {
        qsizetype index;
        qsizetype hidden;
        qsizetype expected;
    };
    // Each case is order index, hidden count and expected loaded index. Order 2 (B) maps to loaded
    // 1 because H comes before it, 4 and 9 map to the loaded count 3, and order 3 maps to 1 when
    // the hidden count is 1.
    const Case cases[] = { { 0, 0, 0 }, { 1, 0, 1 }, { 2, 0, 1 }, { 3, 0, 2 }, { 4, 0, 3 }, { 3, 1, 1 }, { 9, 0, 3 } };
    for (const auto& test : cases)
        EXPECT_EQ(loadedSectionIndex(*organization, test.index, test.hidden), test.expected) << test.index;

    // Everything from there on hidden: one past the nearest loaded section before.
    organization->sectionIdentifiers = ids({ "A", "B", "C", "H", "I" });
    // Order 4 is I. The nearest loaded section before it is C at loaded 2, so the result is 3.
    EXPECT_EQ(loadedSectionIndex(*organization, 4, 0), 3);
}

TEST_F(WorkspaceSectionModelTest, MovingOneSectionPostsAnInsertionAndSeveralAReload)
{
    // Moving one identifier posts a single insert at its new loaded index, here 0.
    moveSections(*organization, ids({ "C" }), 0, context);
    EXPECT_EQ(loadedTexts(*organization), (Strings { "C", "A", "B" }));
    EXPECT_EQ(order(), (Strings { "C", "A", "H", "B" }));
    ASSERT_EQ(recorder.all.size(), 1u);
    EXPECT_EQ(recorder.all[0].type, ChangeType::insert);
    EXPECT_EQ(recorder.all[0].index, 0);

    // The unknown identifier is skipped. A and C are taken out of C A H B and placed at index 2,
    // after the remaining H and B, and a move of several sections posts a reload.
    moveSections(*organization, ids({ "A", "C", "unknown" }), 2, context);
    EXPECT_EQ(loadedTexts(*organization), (Strings { "B", "A", "C" }));
    EXPECT_EQ(order(), (Strings { "H", "B", "A", "C" }));
    EXPECT_EQ(recorder.all.back().type, ChangeType::reload);

    // Undo of the last move from the positions recorded before it.
    const std::vector<SectionPosition> before { { c, 0 }, { a, 1 } };
    // Each section goes back to its recorded index, C to 0 and A to 1, and the order list follows.
    restoreSections(*organization, before, context);
    EXPECT_EQ(loadedTexts(*organization), (Strings { "C", "A", "B" }));
    EXPECT_EQ(order(), (Strings { "C", "A", "H", "B" }));
}

TEST_F(WorkspaceSectionModelTest, ProjectPlacementTakesProjectsOutOfEveryOtherSection)
{
    // p1 and p4 are taken out of A and C as they are added to B.
    EXPECT_TRUE(insertProjectIdentifiers(*organization, ids({ "p1", "p4" }), *b, 0, true, context));
    EXPECT_EQ(texts(b->projectIdentifiers), (Strings { "p3", "p1", "p4" })); // appending ignores the index
    EXPECT_EQ(texts(a->projectIdentifiers), (Strings { "p2" }));
    EXPECT_EQ(texts(c->projectIdentifiers), (Strings { "p5" }));

    // Move indices are clamped: 99 becomes the end and -3 the start.
    moveProjectIdentifiers(*organization, ids({ "p5" }), 99, *b, context);
    EXPECT_EQ(texts(b->projectIdentifiers), (Strings { "p3", "p1", "p4", "p5" }));
    moveProjectIdentifiers(*organization, ids({ "p4" }), -3, *b, context);
    EXPECT_EQ(texts(b->projectIdentifiers), (Strings { "p4", "p3", "p1", "p5" }));

    // The placement is project, section and index. 42 is past the end of A's list, so p9 is
    // appended.
    restoreProjectPlacement({ id("p9"), id("A"), 42 }, *organization->sections(), context);
    EXPECT_EQ(texts(a->projectIdentifiers), (Strings { "p2", "p9" }));

    // A section that is not loaded takes nothing.
    auto stranger = workspaceSection("X");
    EXPECT_FALSE(insertProjectIdentifiers(*organization, ids({ "p2" }), *stranger, 0, false, context));
    // The refused insertion also left A's p2 in place.
    EXPECT_EQ(texts(a->projectIdentifiers), (Strings { "p2", "p9" }));
}

TEST_F(WorkspaceSectionModelTest, RemovingProjectsTakesOnlyTheFirstOccurrence)
{
    // A holds p1 twice.
    a->projectIdentifiers = ids({ "p1", "p2", "p1" });
    EXPECT_FALSE(removeProjectIdentifiers(*organization, ids({ "p1" }), *a, true, context));
    EXPECT_EQ(texts(a->projectIdentifiers), (Strings { "p2", "p1" }));
    const auto posted = recorder.all.size();
    // An identifier that is absent changes nothing and posts nothing, checked against the count
    // taken before the call.
    EXPECT_FALSE(removeProjectIdentifiers(*organization, ids({ "p7" }), *a, true, context));
    EXPECT_EQ(recorder.all.size(), posted);
}

TEST_F(WorkspaceSectionModelTest, LinksAreFoundByIdentifierForRemovalAndByIdentityForChanges)
{
    auto link = std::make_shared<Quendle::Organization::Section::Link>(id("L"), "Docs", "https://docs.test/");
    // Index 7 is past the end of the empty link list, yet the link is still added.
    insertLink(*organization, link, *a, 7, context);
    ASSERT_EQ(a->links.size(), 1u);

    Quendle::Organization::Section::Link copy(id("L"), "Docs", "https://docs.test/");
    // A copy with the same identifier is not the stored object, so a change made through it is
    // refused.
    EXPECT_FALSE(setName(*organization, "Other", copy, *a, context));
    EXPECT_TRUE(setName(*organization, "Guide", *link, *a, context));
    // Setting the URL it already has returns false.
    EXPECT_FALSE(setURL(*organization, "https://docs.test/", *link, *a, context));
    // Removal matches by identifier, so the copy removes the stored link and returns its index 0.
    // A second removal finds nothing.
    EXPECT_EQ(removeLink(*organization, copy, *a, context), 0);
    EXPECT_TRUE(a->links.empty());
    EXPECT_FALSE(removeLink(*organization, copy, *a, context));
}

TEST_F(WorkspaceSectionModelTest, FirstMeansTheVeryFirstObject)
{
    // Only the object at loaded index 0 counts, so an equal copy of A does not.
    EXPECT_TRUE(isFirst(*a));
    EXPECT_FALSE(isFirst(*b));
    EXPECT_FALSE(isFirst(*workspaceSection("A")));
}

TEST_F(WorkspaceSectionModelTest, UndoRecordsFollowTheLoadedLists)
{
    auto local = workspaceSection(Quendle::Identifier::local().rawValue, { "p8" });
    organization->modifySections([&](auto& sections) { sections->push_back(local); });
    // p0 is in no section and p8 is in the local section, so storedPlacements returns only p2 at
    // index 1 of A. placements also reports p8, which gives two results.
    const auto stored = storedPlacements(*organization, ids({ "p2", "p8", "p0" }));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].sectionIdentifier, id("A"));
    EXPECT_EQ(stored[0].index, 1);
    EXPECT_EQ(placements(*organization, ids({ "p2", "p8", "p0" })).size(), 2u);

    // Three sections go in and two positions come back: C at order position 3 and A at 0.
    const auto positions = sectionPositions(*organization, { c, local, a });
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0].index, 3);
    EXPECT_EQ(positions[1].index, 0);
}

} // namespace
