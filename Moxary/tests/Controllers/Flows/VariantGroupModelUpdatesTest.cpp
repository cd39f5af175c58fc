/*
 * Tests the model-only variant-group updates. They change the project directly and announce on a
 * NotificationCenter, with no network involved. load() sets up one section listing the given
 * screens in order, all of them loaded. member() makes a group member, optionally carrying a batch
 * request index. group() wraps members in a group "v1" named "Group". The recorder captures the
 * names posted on center. Tests check the section order and the notifications, and clear
 * recorder.entries before the step under test.
 */
#include "FlowTestSupport.h"

#include <Moxary/Controllers/Components/Project+VariantGroupModelUpdates.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/VariantGroup.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using Quendle::Identifier;
using Quendle::VariantGroup;

namespace {

std::vector<Identifier> ids(std::initializer_list<const char*> names)
{
    std::vector<Identifier> list;
    for (const char* name : names)
        list.emplace_back(name);
    return list;
}

class VariantGroupModelUpdatesTest : public ::testing::Test
{
public:
    // One section listing `screens`, every screen loaded.
    void load(std::initializer_list<const char*> screens)
    {
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> loaded;
        for (const char* name : screens)
            loaded.emplace(Identifier(name),
                Quendle::Screen::make(Identifier(name), name, "", nullptr, std::nullopt,
                    std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt));
        project->setScreensByIdentifier(std::move(loaded));
        // The section lists the screens in the order given, and every section check compares
        // against this list.
        section = std::make_shared<Quendle::Section>(
            Identifier("sec"), "Section", std::nullopt, ids(screens), std::nullopt, std::nullopt);
        project->setSectionsByIdentifier(
            std::unordered_map<Identifier, std::shared_ptr<Quendle::Section>> {
                { section->identifier, section } });
    }

    static std::shared_ptr<VariantGroup::Screen> member(
        const char* name, std::optional<std::int64_t> requestIndex = {})
    {
        auto screen = std::make_shared<VariantGroup::Screen>(Identifier(name), name);
        // Only members given an index carry request properties, with batch "batch". Ordered
        // insertion reads this index.
        if (requestIndex)
            screen->requestProperties
                = VariantGroup::Screen::RequestProperties { std::string("batch"), *requestIndex };
        return screen;
    }

    static std::shared_ptr<VariantGroup> group(VariantGroupMembers members)
    {
        return std::make_shared<VariantGroup>(Identifier("v1"), "Group", std::move(members));
    }

    std::shared_ptr<Quendle::Screen> screen(const char* name) const
    {
        return project->screensByIdentifier()->at(Identifier(name));
    }

    NotificationCenter center;
    FlowNotificationRecorder recorder { center };
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Section> section;
};

TEST_F(VariantGroupModelUpdatesTest, AddingAGroupGathersItsMembersWhereTheFirstStands)
{
    load({ "A", "X", "F", "B" });
    const auto added = group({ member("F"), member("A"), member("B") });
    // The first member is F, so A and B are pulled in behind F in member order. X stays ahead of
    // them: A,X,F,B becomes X,F,A,B.
    addVariantGroup(*project, added, center);
    EXPECT_EQ(section->screenIdentifiers, ids({ "X", "F", "A", "B" }));
    EXPECT_EQ(screen("A")->variantGroup(), added);
    EXPECT_FALSE(screen("X")->variantGroup());
    // Two announcements are expected, the group list change first and the section change second.
    EXPECT_EQ(recorder.names(),
        (QStringList { VariantGroupNotification::variantGroupsDidChange,
            ScreenNotification::sectionDidChange }));
}

TEST_F(VariantGroupModelUpdatesTest, RemovingOrMovingMembersKeepsTheRunTogether)
{
    struct Case
    {
        const char* name;
        std::function<void(
            Quendle::Project&, NotificationCenter&, const std::shared_ptr<VariantGroup>&)>
            change;
        std::vector<Identifier> expected;
    };
    const std::vector<Case> cases {
        { "the first member leaves: the run moves in front of it",
            [](auto& owner, auto& notifications, const auto& changed) {
                // With F gone from the group, the remaining run A,B moves in front of F: P,F,A,B,Q
                // becomes P,A,B,F,Q.
                removeVariantGroupScreens(owner, { member("F") }, changed, notifications);
            },
            ids({ "P", "A", "B", "F", "Q" }) },
        { "the last member moves before the second",
            [](auto& owner, auto& notifications, const auto& changed) {
                // Moving member 2 (B) to index 1 makes the group F,B,A, and the section follows
                // that order.
                moveVariantGroupScreen(owner, 2, 1, changed, notifications);
            },
            ids({ "P", "F", "B", "A", "Q" }) },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        load({ "P", "F", "A", "B", "Q" });
        const auto changed = group({ member("F"), member("A"), member("B") });
        project->setVariantGroups(std::vector { changed });
        test.change(*project, center, changed);
        EXPECT_EQ(section->screenIdentifiers, test.expected);
    }
}

TEST_F(VariantGroupModelUpdatesTest, AGroupLeftWithOneMemberIsDissolvedQuietly)
{
    load({ "A", "B" });
    const auto pair = group({ member("A"), member("B") });
    project->setVariantGroups(std::vector { pair });
    recorder.entries.clear();
    // Only A would be left, so the group is removed and both screens are unlinked. The only
    // announcement is variantGroupDidChange, and the section keeps its order.
    removeVariantGroupScreens(*project, { member("B") }, pair, center);
    EXPECT_TRUE(project->variantGroups()->empty());
    EXPECT_FALSE(screen("A")->variantGroup());
    EXPECT_FALSE(screen("B")->variantGroup());
    EXPECT_EQ(recorder.names(), QStringList { VariantGroupNotification::variantGroupDidChange });
    EXPECT_EQ(section->screenIdentifiers, ids({ "A", "B" }));

    recorder.entries.clear();
    // Z is not a member, so nothing is posted.
    removeVariantGroupScreens(*project, { member("Z") }, pair, center);
    EXPECT_TRUE(recorder.entries.empty());
}

TEST_F(VariantGroupModelUpdatesTest, OrderedInsertionFollowsTheBatchIndexes)
{
    struct Case
    {
        std::vector<std::int64_t> existing;
        VariantGroupMembers added;
        std::vector<Identifier> expected;
    };
    const std::vector<Case> cases {
        { { 1, 2, 5, 6 }, { member("N", 3) }, ids({ "m1", "m2", "N", "m5", "m6" }) },
        { { 1, 2 }, { member("N", 3) }, ids({ "m1", "m2", "N" }) },
        { { 1, 2, 5 }, { member("N", 3), member("O", 4) }, ids({ "m1", "m2", "m5", "N", "O" }) },
    };
    for (const auto& test : cases) {
        VariantGroupMembers members;
        for (const auto index : test.existing) {
            const std::string name = "m" + std::to_string(index);
            members.push_back(member(name.c_str(), index));
        }
        const auto ordered = group(members);
        // Position 0 is passed, yet N does not land first, so in ordered mode the batch indexes
        // decide the place.
        insertVariantGroupScreens(*project, test.added, ordered, 0, true, center);
        std::vector<Identifier> result;
        for (const auto& held : ordered->screens)
            result.push_back(held->identifier);
        EXPECT_EQ(result, test.expected);
    }
    const auto unordered = group({ member("a"), member("b"), member("c") });
    // In unordered mode, position 100 lies past the three members and d ends up last.
    insertVariantGroupScreens(*project, { member("d") }, unordered, 100, false, center);
    EXPECT_EQ(unordered->screens.back()->identifier, Identifier("d"));
}

TEST_F(VariantGroupModelUpdatesTest, RemovingGroupsMatchesTheVeryObject)
{
    load({ "A", "B" });
    const auto held = group({ member("A"), member("B") });
    project->setVariantGroups(std::vector { held });
    recorder.entries.clear();
    // A group with equal contents that is not the held object is not removed, and nothing is
    // posted.
    removeVariantGroups(*project, { group({ member("A"), member("B") }) }, center);
    EXPECT_EQ(project->variantGroups()->size(), 1U);
    EXPECT_TRUE(recorder.entries.empty());
    removeVariantGroups(*project, { held }, center);
    EXPECT_TRUE(project->variantGroups()->empty());
    EXPECT_FALSE(screen("A")->variantGroup());
}

TEST_F(VariantGroupModelUpdatesTest, NamesAreAnnouncedAsTheyChange)
{
    load({ "A", "B" });
    const auto named = group({ member("A"), member("B") });
    // The name is already "Group", so nothing changes and nothing is posted.
    EXPECT_FALSE(updateVariantGroupName(*named, "Group", center));
    EXPECT_TRUE(recorder.entries.empty());
    // Updating member A's variant name returns true and posts variantGroupScreenDidChange.
    EXPECT_TRUE(updateVariantName(*screen("A"), "A", *named, center));
    EXPECT_EQ(
        recorder.names(), QStringList { VariantGroupNotification::variantGroupScreenDidChange });
    const auto outsider = Quendle::Screen::make(Identifier("Z"), "Z", "", nullptr, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    // Z is not in the group, so it returns false and no further entry is recorded.
    EXPECT_FALSE(updateVariantName(*outsider, "Z", *named, center));
    EXPECT_EQ(recorder.entries.size(), 1U);
}

} // namespace
