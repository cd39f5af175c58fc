/*
 * Exercises the model-level tag group functions, which change a seeded project directly with no
 * network: inserting and removing groups, updating name and thumbnail flag, setting order keys,
 * listing a group's tags, and switching its tag order mode. Each function takes the notification
 * center; the recorder captures what is posted, and tests also check the project's thumbnail map
 * of screen to tag. The map is built once in SetUp, and the functions that change the thumbnail
 * group or its flag rebuild it. A function reports through its return value whether it changed
 * anything, and an unchanged call posts nothing.
 */
#include <Moxary/Controllers/Organizations/Project+TagGroupEvents.h>
#include <Moxary/Controllers/Organizations/ProjectTagNotifications.h>
#include <Moxary/tests/Controllers/Organizations/TagTestSupport.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::TagSeed;
using Quendle::Identifier;
using OrderBy = Quendle::TagGroup::TagsOrderBy;

namespace {

const std::string groupsChanged = ProjectTagNotification::tagGroupsDidChange.toStdString();
const std::string thumbnailsChanged = ProjectTagNotification::tagGroupShownOnThumbnailDidChange.toStdString();

class TagGroupModelEventsTest : public ::testing::Test
{
protected:
    // Builds the thumbnail map before each test with notification off, so the recorder starts
    // empty.
    void SetUp() override { updateThumbnailTagIdentifiers(*seed.project, false, center); }

    std::shared_ptr<Quendle::TagGroup> makeGroup(const std::string& name, std::optional<bool> flag = std::nullopt)
    {
        // The group has no kind, key "a2", no tags and manual order.
        return std::make_shared<Quendle::TagGroup>(Identifier::local(), name, std::nullopt, "a2", flag,
            std::vector<Identifier> {}, OrderBy::none);
    }

    std::vector<std::string> groupNames() const
    {
        std::vector<std::string> result;
        for (const auto& group : *seed.project->tagGroups())
            result.push_back(group->name);
        return result;
    }

    // Members are initialised in declaration order, so center exists before recorder subscribes to
    // it.
    TagProject seed;
    NotificationCenter center;
    NotificationRecorder recorder { center,
        { ProjectTagNotification::tagGroupsDidChange, ProjectTagNotification::tagGroupShownOnThumbnailDidChange } };
};

} // namespace

// Index 99 is clamped to the end and -4 to the start, and the inserted group's project() is set to
// the project.
TEST_F(TagGroupModelEventsTest, InsertingClampsTheIndexAndNeedsAGroupList)
{
    EXPECT_TRUE(insertTagGroup(*seed.project, makeGroup("Late"), 99, center));
    EXPECT_TRUE(insertTagGroup(*seed.project, makeGroup("Early"), -4, center));
    EXPECT_EQ(groupNames(), (std::vector<std::string> { "Early", "Status", "Devices", "Late" }));
    EXPECT_EQ(seed.project->tagGroups()->back()->project(), seed.project);

    // A project with no group list rejects the insert, does not create the list, and posts
    // nothing.
    auto bare = std::make_shared<Quendle::Project>();
    recorder.posted.clear();
    EXPECT_FALSE(insertTagGroup(*bare, makeGroup("Lost"), 0, center));
    EXPECT_FALSE(bare->tagGroups());
    EXPECT_TRUE(recorder.posted.empty());
}

TEST_F(TagGroupModelEventsTest, RemovingTheThumbnailGroupDropsItsTagsAndEmptiesTheMap)
{
    ASSERT_FALSE(thumbnailTagIdentifiersByScreenIdentifier(*seed.project).empty());
    EXPECT_TRUE(removeTagGroup(*seed.project, seed.status, center));
    EXPECT_EQ(groupNames(), (std::vector<std::string> { "Devices" }));
    EXPECT_FALSE(seed.project->tagsByIdentifier()->contains(Identifier(readyId)));
    EXPECT_FALSE(seed.project->tagsByIdentifier()->contains(Identifier(inReviewId)));
    EXPECT_TRUE(seed.project->tagsByIdentifier()->contains(Identifier(phoneId)));
    EXPECT_TRUE(thumbnailTagIdentifiersByScreenIdentifier(*seed.project).empty());
    // Removal posts tagGroupsDidChange with detail 2, then the thumbnail notification, since the
    // removed group was the one shown on thumbnails.
    EXPECT_EQ(recorder.summary(), (std::vector<std::string> { groupsChanged + " 2", thumbnailsChanged + " 0" }));

    recorder.posted.clear();
    EXPECT_FALSE(removeTagGroup(*seed.project, seed.status, center));
    EXPECT_FALSE(removeTagGroup(*seed.project, makeGroup("Stranger"), center));
    EXPECT_TRUE(recorder.posted.empty());
}

TEST_F(TagGroupModelEventsTest, OneGroupAtMostShowsOnThumbnails)
{
    // The arguments are name, flag and whether to notify; the result reports whether anything
    // changed and which group had its flag switched off.
    const auto change = updateTagGroup(*seed.project, seed.devices, "Devices", true, true, center);
    EXPECT_TRUE(change.changed);
    EXPECT_EQ(change.switchedOff, seed.status);
    EXPECT_EQ(seed.status->shouldShowOnThumbnails, false);
    EXPECT_EQ(recorder.summary(), (std::vector<std::string> { groupsChanged + " 0", thumbnailsChanged + " 0" }));
    // The notification's userInfo carries the changed group's address under
    // ModelChangeNotification::childKey.
    EXPECT_EQ(recorder.posted.front().userInfo.value(ModelChangeNotification::childKey).value<const void*>(),
        seed.devices.get());
    // Nobody carries a device tag yet.
    EXPECT_TRUE(thumbnailTagIdentifiersByScreenIdentifier(*seed.project).empty());

    seed.welcome->setTagIdentifiers(std::vector { Identifier(readyId), Identifier(tabletId), Identifier(phoneId) });
    updateThumbnailTagIdentifiers(*seed.project, false, center);
    const auto map = thumbnailTagIdentifiersByScreenIdentifier(*seed.project);
    ASSERT_EQ(map.size(), 1u);
    // Tablet is picked although phone holds the lower group key, because the map follows the order
    // of the screen's own tag list.
    EXPECT_EQ(map.at(Identifier(welcomeId)).rawValue, tabletId) << "the screen's own first tag of the group";
}

TEST_F(TagGroupModelEventsTest, NameAndFlagUpdatesReportWhatChanged)
{
    // Same name and same flag are no change and post nothing.
    EXPECT_FALSE(updateTagGroup(*seed.project, seed.status, "Status", true, true, center).changed);
    EXPECT_TRUE(recorder.posted.empty());

    // From true to absent is a change of its own, and rebuilds the map.
    EXPECT_TRUE(updateTagGroup(*seed.project, seed.status, "Status", std::nullopt, true, center).changed);
    EXPECT_EQ(seed.status->shouldShowOnThumbnails, std::nullopt);
    EXPECT_TRUE(thumbnailTagIdentifiersByScreenIdentifier(*seed.project).empty());
    EXPECT_EQ(recorder.summary(), (std::vector<std::string> { groupsChanged + " 0", thumbnailsChanged + " 0" }));

    recorder.posted.clear();
    EXPECT_TRUE(updateTagGroup(*seed.project, seed.status, "States", true, false, center).changed);
    EXPECT_EQ(seed.status->name, "States");
    EXPECT_EQ(thumbnailTagIdentifiersByScreenIdentifier(*seed.project).size(), 2u);
    EXPECT_TRUE(recorder.posted.empty()) << "notify off changes the model silently";
}

// Setting the key a group already has, or setting a key on a group outside the project, returns
// false and posts nothing.
TEST_F(TagGroupModelEventsTest, OrderKeysChangeOnlyForListedGroups)
{
    EXPECT_FALSE(updateTagGroupOrder(*seed.project, seed.status, "a0", center));
    EXPECT_FALSE(updateTagGroupOrder(*seed.project, makeGroup("Stranger"), "a5", center));
    EXPECT_TRUE(recorder.posted.empty());
    EXPECT_TRUE(updateTagGroupOrder(*seed.project, seed.status, "a5", center));
    EXPECT_EQ(recorder.summary(), (std::vector<std::string> { groupsChanged + " 0" }));
    // With status moved to "a5", devices is now the first group.
    EXPECT_TRUE(isFirst(*seed.devices));
    EXPECT_FALSE(isFirst(*seed.status));
}

TEST_F(TagGroupModelEventsTest, TagListsSkipUnknownTagsAndNeedATagTable)
{
    // An identifier missing from the tag table is skipped rather than failing the list.
    seed.status->tagIdentifiers.push_back(Identifier("gone"));
    seed.ready->order = std::nullopt;
    ASSERT_TRUE(orderedTags(*seed.status));
    EXPECT_EQ(names(*orderedTags(*seed.status)), (std::vector<std::string> { "In review", "Ready" }))
        << "a tag without a key comes last";
    // For a group not ordered by name, the name-ordered list comes back empty.
    EXPECT_FALSE(alphabeticallyOrderedTags(*seed.status)) << "only for a group ordered by name";

    // Without a tag table, neither list can be built.
    seed.project->setTagsByIdentifier(std::nullopt);
    EXPECT_FALSE(orderedTags(*seed.status));
    EXPECT_FALSE(alphabeticallyOrderedTags(*seed.devices));
}

// The names are compared case-insensitively, with digit runs compared as numbers, so "Tag 10"
// sorts after "tag 2"; keys are then rewritten from "a0" in that order.
TEST_F(TagGroupModelEventsTest, SwitchingToNameOrderRewritesKeysByNaturalName)
{
    seed.phone->name = "Tag 10";
    seed.tablet->name = "tag 2";
    auto third = makeTag("t3", "Tag 1", "a5");
    seed.devices->tagIdentifiers.push_back(third->identifier);
    seed.devices->tagsOrderBy = OrderBy::none;
    seed.project->modifyTagsByIdentifier([&](auto& table) { table->emplace(third->identifier, third); });

    EXPECT_TRUE(updateTagsOrderBy(*seed.project, seed.devices, OrderBy::ascendingAlphaNumeric, std::nullopt, true, center));
    EXPECT_EQ(names(*alphabeticallyOrderedTags(*seed.devices)), (std::vector<std::string> { "Tag 1", "tag 2", "Tag 10" }));
    EXPECT_EQ(third->order, "a0");
    EXPECT_EQ(seed.tablet->order, "a1");
    EXPECT_EQ(seed.phone->order, "a2");
    // The switch posts a single tagGroupsDidChange whose detail is "tagsOrderBy" and whose object
    // is the group.
    EXPECT_EQ(recorder.summary(), (std::vector<std::string> { groupsChanged + " tagsOrderBy" }));
    EXPECT_EQ(recorder.posted.front().object, seed.devices.get());

    // Back to manual order keeps the keys; the same mode again is no change.
    EXPECT_TRUE(updateTagsOrderBy(*seed.project, seed.devices, OrderBy::none, std::nullopt, true, center));
    EXPECT_EQ(seed.phone->order, "a2");
    // The two calls with manual order post only once, so the total stays at two.
    EXPECT_FALSE(updateTagsOrderBy(*seed.project, seed.devices, OrderBy::none, std::nullopt, true, center));
    EXPECT_EQ(recorder.posted.size(), 2u);
}

// Devices is already ordered by name, yet the service's keys still apply: an entry with a key
// overwrites it, one without a key is skipped, and an unknown identifier is ignored.
TEST_F(TagGroupModelEventsTest, ServiceKeysApplyEvenWithAnUnchangedMode)
{
    std::vector<Quendle::Tag::Partial> reordered(3);
    reordered[0].identifier = Identifier(phoneId);
    reordered[0].order = "b00";
    reordered[1].identifier = Identifier(tabletId); // no key: skipped
    reordered[2].identifier = Identifier("unknown");
    reordered[2].order = "c000";
    EXPECT_TRUE(updateTagsOrderBy(*seed.project, seed.devices, OrderBy::ascendingAlphaNumeric, reordered, true, center));
    EXPECT_EQ(seed.phone->order, "b00");
    EXPECT_EQ(seed.tablet->order, "a1");
    EXPECT_EQ(recorder.posted.size(), 1u);
}
