/*
 * Drives tag push events through the dispatcher against the tagged-project fixture and checks the
 * resulting model and notifications. Each test sends a JSON event by name with push(), which
 * changes the fixture's project and bare project in place. Results are read back through group()
 * for group membership, screenTags() for screen tags and tag() for the tag map. A recorder made
 * with record() before a push collects only the notifications posted after it exists, and
 * changes() turns them into comparable strings.
 */
#include "WorkspacePushTesting.h"

#include <Moxary/Controllers/Organizations/ProjectTagNotifications.h>
#include <Moxary/tests/Support/RecordingLogSink.h>
#include <Quendle/Color.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>

namespace Moxary::Testing::WorkspacePush {
namespace {

using Quendle::Identifier;
using Strings = std::vector<std::string>;

class TagEventsTest : public TaggedProjectFixture
{
protected:
    // Looks the screen up with at(), so an unknown screen name throws instead of reading as empty;
    // a screen whose tag list is unset reads as an empty list.
    Strings screenTags(const char* screen) const
    {
        return texts(project->screensByIdentifier()
                         ->at(Identifier(screen))
                         ->tagIdentifiers()
                         .value_or(std::vector<Identifier>()));
    }
    // Returns null rather than throwing when the identifier is absent, so tests can assert that a
    // tag was removed or never created.
    std::shared_ptr<Quendle::Tag> tag(const char* identifier) const
    {
        const auto& tags = *project->tagsByIdentifier();
        const auto found = tags.find(Identifier(identifier));
        return found == tags.end() ? nullptr : found->second;
    }
};

TEST_F(TagEventsTest, CreatedTagsJoinTheirGroupAndTheScreensNamed)
{
    auto recorder = record(
        { ProjectTagNotification::tagsDidChange, QStringLiteral("ScreenDidChangeNotification") });
    // "nope" names no screen and is passed over, while sc2 and sc1 each gain t5. That is why one
    // tag notification is followed by exactly two screen notifications.
    push("CreateProjectTag",
        R"({"params":{"pid":"tp"},"body":{"tag":{"_id":"t5","name":"Green","order":"a2"},"tagGroup":"g1","screens":["nope","sc2","sc1"]}})");
    // t5 is appended to g1 after the tags g1 already held.
    EXPECT_EQ(texts(group(0).tagIdentifiers), (Strings { "t1", "t2", "t5" }));
    EXPECT_EQ(screenTags("sc2"), (Strings { "t1", "t3", "t5" }));
    EXPECT_EQ(screenTags("sc1"), (Strings { "t1", "t5" }));
    EXPECT_EQ(recorder.changes(),
        (Strings { "ProjectTagsDidChangeNotification 1",
            "ScreenDidChangeNotification tagIdentifiers",
            "ScreenDidChangeNotification tagIdentifiers" }));

    // Without a group named, the first group by order key takes the tag; a group ordered by name
    // gives it a key among its neighbours by name.
    push("CreateProjectTag",
        R"({"params":{"pid":"tp"},"body":{"tag":{"_id":"t6","name":"Apple"},"tagGroup":"g9"}})");
    ASSERT_TRUE(tag("t6"));
    // Compared by address, so the tag must point at the very group object held in the project's
    // list.
    EXPECT_EQ(tag("t6")->tagGroup().get(), &group(1));
    // Only the generated key's position relative to t3's is checked, not its exact value.
    EXPECT_LT(*tag("t6")->order, *tag("t3")->order);

    // A project without tag groups takes no tag.
    push(
        "CreateProjectTag", R"({"params":{"pid":"bp"},"body":{"tag":{"_id":"t7","name":"Lost"}}})");
    // The bare project still has no tag map at all, not even an empty one.
    EXPECT_FALSE(bare->tagsByIdentifier());
}

TEST_F(TagEventsTest, ARepeatedCreationKeepsOneTag)
{
    // The same event is sent twice, so the second dispatch must find t5 already listed and not add
    // it again.
    const std::string created
        = R"({"params":{"pid":"tp"},"body":{"tag":{"_id":"t5","name":"Green","order":"a2"},"tagGroup":"g1"}})";
    push("CreateProjectTag", created);
    push("CreateProjectTag", created);
    EXPECT_EQ(texts(group(0).tagIdentifiers), (Strings { "t1", "t2", "t5" }));
}

TEST_F(TagEventsTest, DeletedTagsLeaveTheGroupsAndEveryScreen)
{
    // Deleting t1 must remove it from the tag map, from its group and from every screen that
    // carried it.
    push("DeleteProjectTag", R"({"params":{"pid":"tp","tid":"t1"},"body":{}})");
    EXPECT_FALSE(tag("t1"));
    EXPECT_EQ(texts(group(0).tagIdentifiers), (Strings { "t2" }));
    // screenTags treats an emptied and an unset list alike, so this passes either way once t1 is
    // gone.
    EXPECT_EQ(screenTags("sc1"), Strings());
    EXPECT_EQ(screenTags("sc2"), (Strings { "t3" }));
}

TEST_F(TagEventsTest, UpdatesApplyEachFieldThroughItsOwnChange)
{
    auto recorder = record({ ProjectTagNotification::tagsDidChange });
    push("UpdateProjectTag",
        R"({"params":{"pid":"tp","tid":"t2"},"body":{"name":"Blue","color":null}})");
    // t2 already carries these values, so nothing changes and nothing is posted.
    EXPECT_TRUE(recorder.posted.empty());
    push("UpdateProjectTag",
        R"({"params":{"pid":"tp","tid":"t2"},"body":{"name":"Navy","color":{"r":0,"g":0,"b":128,"a":1}}})");
    EXPECT_EQ(tag("t2")->name, "Navy");
    // Name and color both differ in the second update, and each posts its own notification.
    EXPECT_EQ(recorder.changes(),
        (Strings { "ProjectTagsDidChangeNotification 0", "ProjectTagsDidChangeNotification 0" }));
    push("UpdateProjectTag",
        R"({"params":{"pid":"tp","tid":"t2"},"body":{"order":"a5","tagGroup":"g2"}})");
    // Moving t2 to g2 takes it out of g1 and appends it after g2's existing tags t3 and t4.
    EXPECT_EQ(texts(group(0).tagIdentifiers), (Strings { "t1" }));
    EXPECT_EQ(texts(group(1).tagIdentifiers), (Strings { "t3", "t4", "t2" }));
    EXPECT_EQ(tag("t2")->order, "a5");
}

TEST_F(TagEventsTest, ScreensGainAndLoseATagOnce)
{
    // sc2 already carries t3 and keeps it listed once; "gone" is not a screen and is skipped.
    push("AddProjectTagToScreens",
        R"({"params":{"pid":"tp","tid":"t3"},"body":{"screens":["sc1","sc2","gone"]}})");
    EXPECT_EQ(screenTags("sc1"), (Strings { "t1", "t3" }));
    EXPECT_EQ(screenTags("sc2"), (Strings { "t1", "t3" }));
    push("RemoveProjectTagFromScreens",
        R"({"params":{"pid":"tp","tid":"t1"},"body":{"screens":["sc2"]}})");
    EXPECT_EQ(screenTags("sc2"), (Strings { "t3" }));
    // Removing a tag the project does not have leaves sc1 untouched.
    push("RemoveProjectTagFromScreens",
        R"({"params":{"pid":"tp","tid":"t9"},"body":{"screens":["sc1"]}})");
    EXPECT_EQ(screenTags("sc1"), (Strings { "t1", "t3" }));
}

TEST_F(TagEventsTest, AnUnknownOrderingFailsTheEvent)
{
    // Collects log output while the sink lives; the failed event must write exactly one entry.
    auto sink = RecordingLogSink::install();
    // "random" is not an accepted ordering, so the whole event fails and t5 is never created.
    push("CreateProjectTag",
        R"({"params":{"pid":"tp"},"body":{"tag":{"_id":"t5","name":"Green"},"tagsOrderBy":"random"}})");
    EXPECT_EQ(sink->texts().size(), 1);
    EXPECT_FALSE(tag("t5"));
}

} // namespace
} // namespace Moxary::Testing::WorkspacePush
