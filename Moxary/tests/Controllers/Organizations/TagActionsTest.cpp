/*
 * Exercises the tag actions against the test server that the fixture seeds with one project:
 * creating, renaming, recolouring, reordering and deleting tags, and adding tags to or removing
 * them from screens. Each test calls an action, checks the model change it makes before any reply,
 * waits for the code that record() stores, and then inspects the request bodies the server logged,
 * its stored records and the notifications posted on center. refuse() scripts a 500 reply, so a
 * test can check that the action puts back what it changed. Several tests check that an action
 * returning false sends no request.
 */
#include <Moxary/Controllers/Organizations/Project+TagActions.h>
#include <Moxary/Controllers/Organizations/Project+TagGroupEvents.h>
#include <Moxary/Controllers/Organizations/ProjectTagNotifications.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/tests/Controllers/Organizations/TagActionTestSupport.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::TagSeed;
using Quendle::Identifier;
using OrderBy = Quendle::TagGroup::TagsOrderBy;

namespace {

// Kept as std::string so that expected summary() entries can be built by appending a detail, as in
// tagsChanged + " 1".
const std::string tagsChanged = ProjectTagNotification::tagsDidChange.toStdString();
const std::string screenChanged = ScreenNotification::screenDidChange.toStdString();

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// A JSON value that is not a string becomes an empty string through QJsonValue::toString, so a
// wrong type shows up as a mismatch rather than a crash.
QStringList strings(const QJsonArray& array)
{
    QStringList result;
    for (const QJsonValue& value : array)
        result.append(value.toString());
    return result;
}

class TagActionsTest : public Testing::TagStandinTest
{
protected:
    // Single-tag PUT requests are logged under a "v2/" prefix, while the tag collection, tag
    // DELETE and screens endpoints go through projectPath alone.
    QString tagPath(const std::string& tag) { return QStringLiteral("v2/") + projectPath(QStringLiteral("/tags/") + text(tag)); }
    // Reads the screen record the server holds, not the local model, so it shows what a request
    // actually changed on the service.
    QStringList storedScreenTags(const std::string& screen) const
    {
        return strings(stored(QStringLiteral("screen"), screen).value("tags").toArray());
    }
};

} // namespace

// stranger is a screen outside the seeded project: the sent body lists only welcome and forecast,
// and stranger ends up with no tag identifiers.
TEST_F(TagActionsTest, CreatingStoresTheTagAndTagsOnlyTheProjectsScreens)
{
    Testing::TagSeed::NotificationRecorder recorder(center, { ProjectTagNotification::tagsDidChange, ScreenNotification::screenDidChange });
    auto tag = makeTag(Identifier::local().rawValue, "Draft", std::nullopt,
        std::make_shared<Quendle::Color>(Identifier::local(), std::nullopt, std::nullopt, 255, 128, 0, 0.5));
    const auto stranger = makeScreen("5f1a00000000000000000d03", {});
    ASSERT_TRUE(createTag(seed.project, tag, seed.status, { seed.welcome, stranger, seed.forecast }, environment(), record()));
    EXPECT_EQ(tag->order, "a2") << "placed after the group's last key before anything is sent";
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_EQ(codes, (std::vector<int> { 0 }));

    // Exactly one POST is expected, so the action must not retry or split the request per screen.
    const auto requests = sent("POST", projectPath(QStringLiteral("/tags")));
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject sentBody = body(requests.front());
    EXPECT_EQ(sentBody.value("name").toString(), "Draft");
    EXPECT_EQ(sentBody.value("order").toString(), "a2");
    EXPECT_EQ(sentBody.value("tagGroup").toString(), text(statusGroupId));
    EXPECT_EQ(strings(sentBody.value("screens").toArray()), (QStringList { text(welcomeId), text(forecastId) }));
    const QJsonObject color = sentBody.value("color").toObject();
    // The colour travels as a nested object of plain numbers; the alpha value keeps its fraction.
    EXPECT_EQ(color.value("r").toDouble(), 255);
    EXPECT_EQ(color.value("g").toDouble(), 128);
    EXPECT_EQ(color.value("b").toDouble(), 0);
    EXPECT_EQ(color.value("a").toDouble(), 0.5);

    // On success the tag takes the service's identifier, and the project's table is then keyed by
    // that new identifier.
    EXPECT_FALSE(tag->identifier.isLocal());
    EXPECT_EQ(seed.project->tagsByIdentifier()->at(tag->identifier), tag);
    // The new tag is appended to the group's identifier list after the two seeded tags.
    EXPECT_EQ(texts(seed.status->tagIdentifiers), (std::vector<std::string> { readyId, inReviewId, tag->identifier.rawValue }));
    EXPECT_EQ(texts(*seed.welcome->tagIdentifiers()), (std::vector<std::string> { readyId, tag->identifier.rawValue }));
    EXPECT_FALSE(stranger->tagIdentifiers().value_or(std::vector<Identifier> {}).size());
    EXPECT_TRUE(storedScreenTags(forecastId).contains(text(tag->identifier.rawValue)));
    // Unlike the refused case below, whose second post carries 2, a success posts tagsDidChange
    // with detail 1 both times, plus one screenDidChange per tagged screen.
    EXPECT_EQ(recorder.summary(), (std::vector<std::string> { tagsChanged + " 1", tagsChanged + " 1",
                                      screenChanged + " tagIdentifiers", screenChanged + " tagIdentifiers" }));
}

// With no screens passed, the POST body still carries a "screens" key, holding an empty array.
TEST_F(TagActionsTest, ARefusedCreationTakesTheTagAwayAgain)
{
    refuse("POST", projectPath(QStringLiteral("/tags")));
    Testing::TagSeed::NotificationRecorder recorder(center, { ProjectTagNotification::tagsDidChange });
    auto tag = makeTag(Identifier::local().rawValue, "Draft", std::nullopt);
    ASSERT_TRUE(createTag(seed.project, tag, seed.status, {}, environment(), record()));
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_EQ(codes.front() != 0, true);
    EXPECT_FALSE(seed.project->tagsByIdentifier()->contains(tag->identifier));
    EXPECT_EQ(seed.status->tagIdentifiers.size(), 2u);
    // The first post, with detail 1, comes from the optimistic insert, and the second, with detail
    // 2, from taking the tag away again.
    EXPECT_EQ(recorder.summary(), (std::vector<std::string> { tagsChanged + " 1", tagsChanged + " 2" }));
    EXPECT_TRUE(body(sent("POST", projectPath(QStringLiteral("/tags"))).front()).value("screens").toArray().isEmpty());
}

TEST_F(TagActionsTest, ATagThatCannotBeAddedIsAnErrorAndNothingIsSent)
{
    // No key fits after a key the indexer refuses; without a tag table nothing can be added.
    seed.inReview->order = "a1~";
    ASSERT_FALSE(createTag(seed.project, makeTag(Identifier::local().rawValue, "Draft", std::nullopt), seed.status, {},
        environment(), record()));
    // Clearing the tag table makes a second creation fail as well, this time in the other group.
    seed.project->setTagsByIdentifier(std::nullopt);
    ASSERT_FALSE(createTag(seed.project, makeTag(Identifier::local().rawValue, "Late", std::nullopt), seed.devices, {},
        environment(), record()));
    // The count is checked without waiting, so both failures report their non-zero code through
    // the completion before createTag returns.
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_NE(codes[0], 0);
    EXPECT_NE(codes[1], 0);
    EXPECT_EQ(seed.status->tagIdentifiers.size(), 2u);
    EXPECT_TRUE(server.requestLog().isEmpty());
}

// The devices group is ordered by name, so renaming recomputes the tag's key before sending:
// "Aardvark" sorts before "Phone" and gets "Zz", while "Zebra" later sorts after it and gets "a1".
TEST_F(TagActionsTest, RenamingInNameOrderSendsTheNewKeyAndARefusalRestoresBoth)
{
    ASSERT_TRUE(renameTag(seed.project, seed.tablet, "Aardvark", environment(), record()));
    EXPECT_EQ(seed.tablet->order, "Zz");
    ASSERT_TRUE(waitForCompletions(1));
    const QJsonObject sentBody = body(sent("PUT", tagPath(tabletId)).front());
    EXPECT_EQ(sentBody.value("name").toString(), "Aardvark");
    EXPECT_EQ(sentBody.value("order").toString(), "Zz");

    // The refusal restores the values left by the first successful rename, "Aardvark" and "Zz",
    // not the seeded ones.
    refuse("PUT", tagPath(tabletId));
    ASSERT_TRUE(renameTag(seed.project, seed.tablet, "Zebra", environment(), record()));
    EXPECT_EQ(seed.tablet->order, "a1") << "after \"Phone\"";
    ASSERT_TRUE(waitForCompletions(2));
    EXPECT_NE(codes[1], 0);
    EXPECT_EQ(seed.tablet->name, "Aardvark");
    EXPECT_EQ(seed.tablet->order, "Zz");
}

// A tag whose identifier is still local has nothing on the service to change, and renaming a tag
// to its current name changes nothing.
TEST_F(TagActionsTest, RenamesThatChangeNothingOnTheServiceSendNothing)
{
    auto local = makeTag(Identifier::local().rawValue, "Local", "a5");
    seed.project->modifyTagsByIdentifier([&](auto& table) { table->emplace(local->identifier, local); });
    EXPECT_FALSE(renameTag(seed.project, local, "Still local", environment(), record()));
    // The local rename still takes effect in the model even though the call returns false and
    // sends nothing.
    EXPECT_EQ(local->name, "Still local");
    EXPECT_FALSE(renameTag(seed.project, seed.ready, "Ready", environment(), record()));
    EXPECT_FALSE(updateColor(seed.project, local, nullptr, environment(), record()));
    EXPECT_FALSE(reorderTag(seed.project, local, 0, seed.status, environment(), record()));
    EXPECT_FALSE(deleteTag(seed.project, local, environment(), record()));
    // Unlike the failures in the test above, these calls never invoke the completion at all.
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(server.requestLog().isEmpty());
}

// The refusal must restore the very Color object held before, because shared_ptr equality compares
// pointers.
TEST_F(TagActionsTest, ARefusedColourChangeRestoresTheColour)
{
    const auto old = seed.ready->color;
    refuse("PUT", tagPath(readyId));
    ASSERT_TRUE(updateColor(seed.project, seed.ready,
        std::make_shared<Quendle::Color>(Identifier::local(), std::nullopt, std::nullopt, 12.5, 0, 254.49, 1), environment(), record()));
    ASSERT_TRUE(waitForCompletions(1));
    const QJsonObject color = body(sent("PUT", tagPath(readyId)).front()).value("color").toObject();
    // 12.5 is sent as 13 and 254.49 as 254, so components are rounded to whole numbers before
    // sending.
    EXPECT_EQ(color.value("r").toDouble(), 13) << "halves round away from zero";
    EXPECT_EQ(color.value("b").toDouble(), 254);
    EXPECT_EQ(seed.ready->color, old);
}

// Moving "In review" to index 0 of the status group puts it before the tag keyed "a0", so it gets
// "Zz".
TEST_F(TagActionsTest, ReorderingPicksTheNeighboursKeysAndARefusalRestoresNameOrder)
{
    ASSERT_TRUE(reorderTag(seed.project, seed.inReview, 0, seed.status, environment(), record()));
    ASSERT_TRUE(waitForCompletions(1));
    QJsonObject sentBody = body(sent("PUT", tagPath(inReviewId)).front());
    EXPECT_EQ(sentBody.value("order").toString(), "Zz");
    EXPECT_EQ(sentBody.value("tagGroup").toString(), text(statusGroupId));
    // The server's stored project also holds the new key, in the tag entry at index 1 of its tags
    // array.
    EXPECT_EQ(stored(QStringLiteral("project"), weatherAppId).value("tags").toArray().at(1).toObject().value("order").toString(), "Zz");

    // Placing phone at index 2, after tablet, gives it "a2" and switches the group to manual order
    // at once; the refusal restores both keys, name order and the group.
    refuse("PUT", tagPath(phoneId));
    ASSERT_TRUE(reorderTag(seed.project, seed.phone, 2, seed.devices, environment(), record()));
    EXPECT_EQ(seed.phone->order, "a2");
    EXPECT_EQ(seed.devices->tagsOrderBy, OrderBy::none);
    ASSERT_TRUE(waitForCompletions(2));
    EXPECT_NE(codes[1], 0);
    EXPECT_EQ(seed.phone->order, "a0");
    EXPECT_EQ(seed.tablet->order, "a1");
    EXPECT_EQ(seed.devices->tagsOrderBy, OrderBy::ascendingAlphaNumeric);
    EXPECT_EQ(seed.phone->tagGroup(), seed.devices);

    // A tag without a key, or a neighbour with an unusable key, makes reorderTag return false and
    // leaves tablet's key alone; codes stays at 2, so these failures do not call back.
    seed.ready->order = std::nullopt;
    EXPECT_FALSE(reorderTag(seed.project, seed.ready, 1, seed.status, environment(), record()));
    seed.inReview->order = "a0~";
    EXPECT_FALSE(reorderTag(seed.project, seed.tablet, 1, seed.status, environment(), record()));
    EXPECT_EQ(seed.tablet->order, "a1");
    EXPECT_EQ(codes.size(), 2u);
}

// The tag leaves the project's table at once, but screens lose it only after the service accepts
// the deletion.
TEST_F(TagActionsTest, DeletingTakesTheTagOffScreensOnlyOnceTheServiceAgrees)
{
    Testing::TagSeed::NotificationRecorder recorder(center, { ScreenNotification::screenDidChange });
    refuse("DELETE", projectPath(QStringLiteral("/tags/") + text(readyId)));
    ASSERT_TRUE(deleteTag(seed.project, seed.ready, environment(), record()));
    EXPECT_FALSE(seed.project->tagsByIdentifier()->contains(Identifier(readyId)));
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_NE(codes[0], 0);
    EXPECT_EQ(seed.project->tagsByIdentifier()->at(Identifier(readyId)), seed.ready);
    // After the refusal, ready is appended behind inReview in the group's list rather than
    // returning to its old position, but it keeps its key "a0".
    EXPECT_EQ(texts(seed.status->tagIdentifiers), (std::vector<std::string> { inReviewId, readyId }));
    EXPECT_EQ(seed.ready->order, "a0");
    // No screen notification is posted because screens were never touched before the refusal.
    EXPECT_TRUE(recorder.posted.empty());

    ASSERT_TRUE(deleteTag(seed.project, seed.ready, environment(), record()));
    ASSERT_TRUE(waitForCompletions(2));
    EXPECT_EQ(codes[1], 0);
    EXPECT_TRUE(seed.welcome->tagIdentifiers()->empty());
    EXPECT_EQ(recorder.summary(), (std::vector<std::string> { screenChanged + " tagIdentifiers" }));
    EXPECT_TRUE(storedScreenTags(welcomeId).isEmpty());
    // The DELETE for a tag carries no body.
    EXPECT_TRUE(sent("DELETE", projectPath(QStringLiteral("/tags/") + text(readyId))).back().body.isEmpty());
}

// Welcome already carries ready from the status group, so adding inReview replaces it rather than
// adding a second status tag.
TEST_F(TagActionsTest, AStatusTagReplacesTheScreensOtherStatusTag)
{
    Testing::TagSeed::NotificationRecorder recorder(center, { ScreenNotification::screenDidChange });
    refuse("PUT", projectPath(QStringLiteral("/tags/") + text(inReviewId) + QStringLiteral("/screens")));
    ASSERT_TRUE(addTagToScreens(seed.project, seed.inReview, { seed.welcome, seed.forecast }, environment(), record()));
    EXPECT_EQ(texts(*seed.welcome->tagIdentifiers()), (std::vector<std::string> { inReviewId }));
    EXPECT_EQ(recorder.posted.size(), 1u) << "only the last screen announces its change";
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_NE(codes[0], 0);
    EXPECT_EQ(texts(*seed.welcome->tagIdentifiers()), (std::vector<std::string> { readyId }));
    // Forecast still holds inReview after the refusal, while welcome goes back to ready.
    EXPECT_EQ(texts(*seed.forecast->tagIdentifiers()), (std::vector<std::string> { inReviewId }));

    ASSERT_TRUE(addTagToScreens(seed.project, seed.phone, { seed.welcome }, environment(), record()));
    ASSERT_TRUE(waitForCompletions(2));
    EXPECT_EQ(texts(*seed.welcome->tagIdentifiers()), (std::vector<std::string> { readyId, phoneId }))
        << "a tag of another kind of group keeps the others";
    EXPECT_EQ(storedScreenTags(welcomeId), (QStringList { text(readyId), text(phoneId) }));
    // With no screens given there is nothing to send, so the call returns false.
    EXPECT_FALSE(addTagToScreens(seed.project, seed.phone, {}, environment(), record()));
}

// The screens go in the body of the DELETE, and only those that belong to the project: stranger is
// left out of the sent list.
TEST_F(TagActionsTest, UntaggingSendsTheScreensInTheDeleteBodyAndARefusalPutsTheTagBack)
{
    const QString path = projectPath(QStringLiteral("/tags/") + text(readyId) + QStringLiteral("/screens"));
    refuse("DELETE", path);
    const auto stranger = makeScreen("5f1a00000000000000000d03", {});
    ASSERT_TRUE(removeTagFromScreens(seed.project, seed.ready, { seed.welcome, stranger }, environment(), record()));
    EXPECT_TRUE(seed.welcome->tagIdentifiers()->empty());
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_EQ(strings(body(sent("DELETE", path).front()).value("screens").toArray()), (QStringList { text(welcomeId) }));
    EXPECT_EQ(texts(*seed.welcome->tagIdentifiers()), (std::vector<std::string> { readyId }));

    ASSERT_TRUE(removeTagFromScreens(seed.project, seed.ready, { seed.welcome }, environment(), record()));
    ASSERT_TRUE(waitForCompletions(2));
    EXPECT_EQ(codes[1], 0);
    EXPECT_TRUE(storedScreenTags(welcomeId).isEmpty());
}

// Destroying the caller before the reply arrives stops the completion from running, yet the
// refused rename is still rolled back; the wait therefore watches the model rather than codes.
TEST_F(TagActionsTest, AClosedCallerIsNotCalledBackButTheRefusedChangeIsStillUndone)
{
    refuse("PUT", tagPath(readyId));
    auto caller = std::make_unique<QObject>();
    ModelActionEnvironment closing { *client, center, caller.get() };
    ASSERT_TRUE(renameTag(seed.project, seed.ready, "Done", closing, record()));
    caller.reset();
    ASSERT_TRUE(Testing::waitUntil([&] { return seed.ready->name == "Ready"; }));
    EXPECT_TRUE(codes.empty());
}

// The project is released while the DELETE is in flight, so the rollback has no model to work on,
// but the completion still reports the error.
TEST_F(TagActionsTest, AProjectReleasedInFlightSkipsTheModelStepsButNotTheBlock)
{
    server.scriptReply("DELETE", QStringLiteral("/api/") + projectPath(QStringLiteral("/tags/") + text(inReviewId)),
        Standin::ScriptedReply { 500, R"({"title":"Unavailable","message":"Later."})", {}, 300 });
    ASSERT_TRUE(deleteTag(seed.project, seed.inReview, environment(), record()));
    const auto group = seed.status;
    seed.project.reset();
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_NE(codes[0], 0);
    // The group is kept alive by its own pointer: inReview, removed optimistically, is not put
    // back into its list.
    EXPECT_EQ(texts(group->tagIdentifiers), (std::vector<std::string> { readyId }));
}
