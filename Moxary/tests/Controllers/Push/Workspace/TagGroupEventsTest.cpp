/*
 * Sends tag-group push events through the dispatcher against the tagged-project fixture and checks
 * group lists, tag ownership and the notifications posted. The tests reuse TaggedProjectFixture
 * unchanged, reading groups by position with group() and comparing identifier lists with
 * identifiersOf(). They cover creating and re-announcing groups, deleting them, updating their
 * fields and changing how a group orders its tags.
 */
#include "WorkspacePushTesting.h"

#include <Moxary/Controllers/Organizations/ProjectTagNotifications.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>

namespace Moxary::Testing::WorkspacePush {
namespace {

using Quendle::Identifier;
using Strings = std::vector<std::string>;

using TagGroupEventsTest = TaggedProjectFixture;

TEST_F(TagGroupEventsTest, CreatedGroupsAreAppendedOnceWhereGroupsAreLoaded)
{
    auto recorder = record({ ProjectTagNotification::tagGroupsDidChange });
    // g3 is new, so it is appended after g1 and g2.
    push("CreateProjectTagGroup",
        R"({"params":{"pid":"tp"},"body":{"_id":"g3","name":"New","order":"0"}})");
    EXPECT_EQ(identifiersOf(*project->tagGroups()), (Strings { "g1", "g2", "g3" }));
    // Announced again, the group is replaced where it stands and keeps the project's tags.
    push("CreateProjectTagGroup",
        R"({"params":{"pid":"tp"},"body":{"_id":"g1","name":"State","order":"a1","tags":["t1","t2"]}})");
    EXPECT_EQ(identifiersOf(*project->tagGroups()), (Strings { "g1", "g2", "g3" }));
    EXPECT_EQ(group(0).name, "State");
    // Pointer identity shows that t1's group link now refers to the replacing g1 object.
    EXPECT_EQ(project->tagsByIdentifier()->at(Identifier("t1"))->tagGroup().get(), &group(0));
    EXPECT_EQ(recorder.changes(),
        (Strings { "ProjectTagGroupsDidChangeNotification 1",
            "ProjectTagGroupsDidChangeNotification 3" }));
    // The bare project has no group list loaded, so nothing is created there.
    push("CreateProjectTagGroup",
        R"({"params":{"pid":"bp"},"body":{"_id":"g3","name":"New","order":"0"}})");
    EXPECT_FALSE(bare->tagGroups());
}

TEST_F(TagGroupEventsTest, DeletedGroupsTakeTheirTagsButScreensKeepThem)
{
    // Deleting g1 removes its tags from the tag map but leaves screen references in place, so sc1
    // still lists t1.
    push("DeleteProjectTagGroup", R"({"params":{"pid":"tp","tgid":"g1"},"body":{}})");
    EXPECT_EQ(identifiersOf(*project->tagGroups()), (Strings { "g2" }));
    EXPECT_FALSE(project->tagsByIdentifier()->contains(Identifier("t1")));
    EXPECT_EQ(texts(*project->screensByIdentifier()->at(Identifier("sc1"))->tagIdentifiers()),
        (Strings { "t1" }));
}

TEST_F(TagGroupEventsTest, OneGroupShowsOnThumbnails)
{
    auto recorder = record({ ProjectTagNotification::tagGroupsDidChange,
        ProjectTagNotification::tagGroupShownOnThumbnailDidChange });
    push("UpdateProjectTagGroup",
        R"({"params":{"pid":"tp","tgid":"g2"},"body":{"showOnThumbnails":true}})");
    // Turning the flag on for g2 turns it off for g1.
    EXPECT_EQ(group(0).shouldShowOnThumbnails, false);
    EXPECT_EQ(group(1).shouldShowOnThumbnails, true);
    EXPECT_EQ(recorder.changes(),
        (Strings { "ProjectTagGroupsDidChangeNotification 0",
            "ProjectTagGroupShownOnThumbnailDidChange 0" }));
    // An unchanged name with a new key posts once.
    push("UpdateProjectTagGroup",
        R"({"params":{"pid":"tp","tgid":"g2"},"body":{"name":"Topics","order":"b"}})");
    EXPECT_EQ(group(1).order, "b");
    // The two notifications from the first update and one from this update make three.
    EXPECT_EQ(recorder.posted.size(), 3u);
}

TEST_F(TagGroupEventsTest, OrderingByNameRekeysTheGroupsTags)
{
    // Resets the ordering first, so that the switch to asc-alpha below is a real change.
    push("UpdateProjectTagGroupOrderBy",
        R"({"params":{"pid":"tp","tgid":"g1"},"body":{"_id":"g1","tagsOrderBy":"none"}})");
    // Recording starts after the reset, so its notification is not counted.
    auto recorder = record({ ProjectTagNotification::tagGroupsDidChange });
    push("UpdateProjectTagGroupOrderBy",
        R"({"params":{"pid":"tp","tgid":"g1"},"body":{"_id":"g1","tagsOrderBy":"asc-alpha"}})");
    const auto& tags = *project->tagsByIdentifier();
    EXPECT_EQ(tags.at(Identifier("t2"))->order, "a0"); // Blue
    EXPECT_GT(*tags.at(Identifier("t1"))->order, "a0"); // Red
    // An explicit key sent with the event wins over the computed one, so t1 ends up with z.
    push("UpdateProjectTagGroupOrderBy",
        R"({"params":{"pid":"tp","tgid":"g1"},"body":{"_id":"g1","tagsOrderBy":"asc-alpha","tags":[{"_id":"t1","order":"z"},{"_id":"t9","order":"y"}]}})");
    EXPECT_EQ(tags.at(Identifier("t1"))->order, "z");
    // Each of the two ordering events posts once, with g1 as the object.
    EXPECT_EQ(recorder.posted.size(), 2u);
    EXPECT_EQ(recorder.posted.front().object, &group(0));
}

} // namespace
} // namespace Moxary::Testing::WorkspacePush
