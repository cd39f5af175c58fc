/*
 * Exercises the tag group actions against the seeded test server: creating, renaming or flagging,
 * moving, deleting, and switching a group's tags to name order. Each test checks the optimistic
 * model change, the exact request body, the values the group adopts from a reply, and the rollback
 * after a refusal or an unreadable reply. The thumbnail flag is exclusive: turning it on for one
 * group turns it off on the group that had it, and a refusal turns that group back on and restores
 * the thumbnail map. Groups whose identifier is still local make every action return false without
 * a request.
 */
#include <Moxary/Controllers/Organizations/Project+TagGroupActions.h>
#include <Moxary/Controllers/Organizations/Project+TagGroupEvents.h>
#include <Moxary/tests/Controllers/Organizations/TagActionTestSupport.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::TagSeed;
using Quendle::Identifier;
using OrderBy = Quendle::TagGroup::TagsOrderBy;

namespace {

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

class TagGroupActionsTest : public Testing::TagStandinTest
{
protected:
    // Group paths carry no "v2/" prefix.
    QString groupPath(const std::string& group) { return projectPath(QStringLiteral("/tagGroups/") + text(group)); }

    // Builds a member group named "Platforms" with a local identifier, key "a2", no tags and
    // manual order; flag sets its thumbnail setting.
    std::shared_ptr<Quendle::TagGroup> newGroup(std::optional<bool> flag)
    {
        return std::make_shared<Quendle::TagGroup>(Identifier::local(), "Platforms", Quendle::TagGroup::Kind::member,
            "a2", flag, std::vector<Identifier> {}, OrderBy::none);
    }

    // Searches the tagGroups array of the server's stored project by "_id"; the empty object
    // returned when nothing matches lets tests check a deletion.
    QJsonObject storedGroup(const std::string& group) const
    {
        for (const QJsonValue& value : stored(QStringLiteral("project"), weatherAppId).value("tagGroups").toArray()) {
            if (value.toObject().value("_id").toString() == text(group))
                return value.toObject();
        }
        return {};
    }
};

} // namespace

// Turning the new group's flag on switches the status group off before anything is sent.
TEST_F(TagGroupActionsTest, CreatingAdoptsTheServicesIdentifierAndKey)
{
    auto group = newGroup(true);
    ASSERT_TRUE(createTagGroup(seed.project, group, environment(), record()));
    EXPECT_EQ(seed.status->shouldShowOnThumbnails, false) << "one group shows on thumbnails";
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_EQ(codes.front(), 0);
    const QJsonObject sentBody = body(sent("POST", projectPath(QStringLiteral("/tagGroups"))).front());
    // The body holds only name, type and flag: no order key is sent, and the group later takes
    // "a1V" from the reply in place of its local "a2".
    EXPECT_EQ(sentBody, (QJsonObject { { "name", "Platforms" }, { "type", "member" }, { "showOnThumbnails", true } }));
    EXPECT_FALSE(group->identifier.isLocal());
    EXPECT_EQ(group->order, "a1V");
    EXPECT_EQ(seed.project->tagGroups()->back(), group);
    EXPECT_FALSE(storedGroup(statusGroupId).value("showOnThumbnails").toBool());
}

// The refusal removes the new group, leaving the two seeded groups, and turns the status group
// back on, which brings its two thumbnail entries back.
TEST_F(TagGroupActionsTest, ARefusedCreationRemovesTheGroupAndTurnsTheOtherBackOn)
{
    refuse("POST", projectPath(QStringLiteral("/tagGroups")));
    auto group = newGroup(true);
    ASSERT_TRUE(createTagGroup(seed.project, group, environment(), record()));
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_NE(codes.front(), 0);
    EXPECT_EQ(seed.project->tagGroups()->size(), 2u);
    EXPECT_EQ(seed.status->shouldShowOnThumbnails, true);
    EXPECT_EQ(thumbnailTagIdentifiersByScreenIdentifier(*seed.project).size(), 2u);
}

// A 200 reply without "_id" is reported as Error::findingFailedCode; the group keeps its local
// identifier and its own name, not the reply's "Renamed", and stays in the list.
TEST_F(TagGroupActionsTest, ACreateReplyWithoutIdentifierIsAFindingFailure)
{
    server.scriptReply("POST", QStringLiteral("/api/") + projectPath(QStringLiteral("/tagGroups")),
        Standin::ScriptedReply { 200, R"({"name":"Renamed"})", {}, 0 });
    auto group = newGroup(std::nullopt);
    ASSERT_TRUE(createTagGroup(seed.project, group, environment(), record()));
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_EQ(codes.front(), Error::findingFailedCode);
    EXPECT_TRUE(group->identifier.isLocal());
    EXPECT_EQ(group->name, "Platforms");
    EXPECT_EQ(seed.project->tagGroups()->back(), group);
}

// The status group already has the flag on, so the same name with true sends nothing, and the
// rename sends only the name.
TEST_F(TagGroupActionsTest, UpdatesSendTheFlagOnlyWhenItChanges)
{
    EXPECT_FALSE(updateTagGroup(seed.project, seed.status, "Status", true, environment(), record()));
    ASSERT_TRUE(updateTagGroup(seed.project, seed.status, "States", true, environment(), record()));
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_EQ(body(sent("PUT", groupPath(statusGroupId)).front()), (QJsonObject { { "name", "States" } }));
    EXPECT_EQ(storedGroup(statusGroupId).value("name").toString(), "States");

    // The devices flag goes from off to on, so this body carries it, and the status group is
    // switched off at once; the refusal restores both groups and the thumbnail map.
    refuse("PUT", groupPath(devicesGroupId));
    ASSERT_TRUE(updateTagGroup(seed.project, seed.devices, "Hardware", true, environment(), record()));
    EXPECT_EQ(seed.status->shouldShowOnThumbnails, false);
    ASSERT_TRUE(waitForCompletions(2));
    EXPECT_NE(codes[1], 0);
    EXPECT_EQ(body(sent("PUT", groupPath(devicesGroupId)).front()),
        (QJsonObject { { "name", "Hardware" }, { "showOnThumbnails", true } }));
    EXPECT_EQ(seed.devices->name, "Devices");
    EXPECT_EQ(seed.devices->shouldShowOnThumbnails, false);
    EXPECT_EQ(seed.status->shouldShowOnThumbnails, true);
    EXPECT_EQ(thumbnailTagIdentifiersByScreenIdentifier(*seed.project).at(Identifier(welcomeId)).rawValue, readyId);
}

// Each move starts from the state the previous one left; the index is the target position, and
// negative or too-large indexes still yield a key and succeed.
TEST_F(TagGroupActionsTest, MovingMakesAKeyAtTheTargetPlace)
{
    struct Move
    {
        std::shared_ptr<Quendle::TagGroup> group;
        qsizetype index;
        const char* key;
    };
    // Before the first; after the last; right behind its own place; places outside the list.
    for (const Move& move : { Move { seed.devices, 0, "Zz" }, Move { seed.devices, 2, "a1" }, Move { seed.status, 1, "a0V" },
             Move { seed.devices, -3, "a0" }, Move { seed.devices, 99, "a1" } }) {
        // Labels any failure inside the loop with the key that move expected.
        SCOPED_TRACE(move.key);
        const std::size_t before = codes.size();
        ASSERT_TRUE(reorderTagGroup(seed.project, move.group, move.index, environment(), record()));
        EXPECT_EQ(move.group->order, move.key);
        ASSERT_TRUE(waitForCompletions(before + 1));
        // Only the new key is sent for a move.
        EXPECT_EQ(body(sent("PUT", groupPath(move.group->identifier.rawValue)).back()),
            (QJsonObject { { "order", QString::fromLatin1(move.key) } }));
    }
    EXPECT_EQ(codes, (std::vector<int> { 0, 0, 0, 0, 0 }));

    // The refused move leaves status with "a0V", the key from the third move in the loop.
    refuse("PUT", groupPath(statusGroupId));
    ASSERT_TRUE(reorderTagGroup(seed.project, seed.status, 0, environment(), record()));
    ASSERT_TRUE(waitForCompletions(6));
    EXPECT_EQ(seed.status->order, "a0V");
}

// Deleting a group takes its tags out of the project's table at once.
TEST_F(TagGroupActionsTest, ARefusedDeletionBringsTheGroupBackWithItsTags)
{
    refuse("DELETE", groupPath(statusGroupId));
    ASSERT_TRUE(deleteTagGroup(seed.project, seed.status, environment(), record()));
    EXPECT_FALSE(seed.project->tagsByIdentifier()->contains(Identifier(readyId)));
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_NE(codes[0], 0);
    // The refusal puts the group back at the end of the list, with its tags back in the table and
    // pointing at it again.
    EXPECT_EQ(seed.project->tagGroups()->back(), seed.status);
    EXPECT_EQ(seed.project->tagsByIdentifier()->at(Identifier(readyId)), seed.ready);
    EXPECT_EQ(seed.project->tagsByIdentifier()->at(Identifier(inReviewId)), seed.inReview);
    EXPECT_EQ(seed.ready->tagGroup(), seed.status);
    EXPECT_EQ(thumbnailTagIdentifiersByScreenIdentifier(*seed.project).size(), 2u);

    ASSERT_TRUE(deleteTagGroup(seed.project, seed.status, environment(), record()));
    ASSERT_TRUE(waitForCompletions(2));
    EXPECT_EQ(codes[1], 0);
    EXPECT_TRUE(storedGroup(statusGroupId).isEmpty());
    // After the successful deletion the server's project keeps only the two tags of the other
    // group.
    EXPECT_EQ(stored(QStringLiteral("project"), weatherAppId).value("tags").toArray().size(), 2);
    EXPECT_FALSE(deleteTagGroup(seed.project, seed.status, environment(), record()));
}

// The switch rewrites the keys locally before the reply: "In review" gets "a0" and "Ready" "a1".
TEST_F(TagGroupActionsTest, SwitchingToNameOrderTakesTheServicesKeys)
{
    const QString orderPath = groupPath(statusGroupId) + QStringLiteral("/tags/order");
    ASSERT_TRUE(updateTagsOrder(seed.project, seed.status, OrderBy::ascendingAlphaNumeric, environment(), record()));
    EXPECT_EQ(seed.inReview->order, "a0");
    EXPECT_EQ(seed.ready->order, "a1");
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_EQ(codes[0], 0);
    // The mode is sent as "asc-alpha" in a body of its own, to the group's "/tags/order" endpoint.
    EXPECT_EQ(body(sent("PUT", orderPath).front()), (QJsonObject { { "orderBy", "asc-alpha" } }));
    EXPECT_EQ(storedGroup(statusGroupId).value("tagsOrderBy").toString(), "asc-alpha");
    EXPECT_FALSE(updateTagsOrder(seed.project, seed.status, OrderBy::ascendingAlphaNumeric, environment(), record()));
}

// Ready's key is set to a value the name order would not produce, so a rollback that recomputed
// keys instead of restoring them would show up.
TEST_F(TagGroupActionsTest, ARefusedOrModeSwitchPutsBackTheVeryKeys)
{
    const QString orderPath = projectPath(QStringLiteral("/tagGroups/") + text(statusGroupId) + QStringLiteral("/tags/order"));
    seed.ready->order = "a0V";
    refuse("PUT", orderPath);
    server.scriptReply("PUT", QStringLiteral("/api/") + orderPath,
        Standin::ScriptedReply { 200, R"({"_id":"x","tagsOrderBy":"by-colour"})", {}, 0 });
    // The first answer is refused, the second cannot be read; both undo the switch exactly.
    for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
        // The optimistic switch first replaces ready's key with "a1"; after each failing reply the
        // mode goes back to manual and both keys are restored.
        ASSERT_TRUE(updateTagsOrder(seed.project, seed.status, OrderBy::ascendingAlphaNumeric, environment(), record()));
        EXPECT_EQ(seed.ready->order, "a1");
        ASSERT_TRUE(waitForCompletions(attempt));
        EXPECT_NE(codes.back(), 0);
        EXPECT_EQ(seed.status->tagsOrderBy, OrderBy::none);
        EXPECT_EQ(seed.ready->order, "a0V");
        EXPECT_EQ(seed.inReview->order, "a1");
    }
}

// The group is added to the project directly, so it exists in the model while its identifier is
// still local.
TEST_F(TagGroupActionsTest, GroupsNotYetStoredSendNothing)
{
    auto local = newGroup(false);
    seed.project->modifyTagGroups([&](auto& groups) { groups->push_back(local); });
    EXPECT_FALSE(updateTagGroup(seed.project, local, "Other", false, environment(), record()));
    EXPECT_FALSE(reorderTagGroup(seed.project, local, 0, environment(), record()));
    EXPECT_FALSE(deleteTagGroup(seed.project, local, environment(), record()));
    EXPECT_FALSE(updateTagsOrder(seed.project, local, OrderBy::ascendingAlphaNumeric, environment(), record()));
    EXPECT_EQ(local->name, "Platforms");
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(server.requestLog().isEmpty());
}
