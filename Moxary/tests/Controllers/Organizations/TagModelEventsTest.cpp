/*
 * Exercises the tag editing functions against a fresh seeded project and checks both the model
 * they leave behind and the notifications they post on the fixture's center. Each test gets its
 * own TagProject, NotificationCenter and NotificationRecorder, so no state or recorded post
 * carries over between tests. Expected posts are compared through recorder.summary(), which
 * renders every post as its name followed by its change type or key paths. The refusal cases all
 * check the same rule: when an edit cannot be made, the project, the tag and the recorder are left
 * as they were.
 */
#include <Moxary/Controllers/Organizations/Project+TagEvents.h>
#include <Moxary/Controllers/Organizations/Project+TagGroupEvents.h>
#include <Moxary/Controllers/Organizations/ProjectTagNotifications.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/tests/Controllers/Organizations/TagTestSupport.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::TagSeed;
using Quendle::Identifier;
using OrderBy = Quendle::TagGroup::TagsOrderBy;

namespace {

// Plain string forms of the notification names, so expected summary lines such as tagsChanged + "
// 0" can be built by concatenation.
const std::string tagsChanged = ProjectTagNotification::tagsDidChange.toStdString();
const std::string thumbnailsChanged = ProjectTagNotification::tagGroupShownOnThumbnailDidChange.toStdString();
const std::string screenChanged = ScreenNotification::screenDidChange.toStdString();

// Members are built in declaration order, so center exists before recorder's initializer registers
// observers on it.
class TagModelEventsTest : public ::testing::Test
{
protected:
    TagProject seed;
    NotificationCenter center;
    // Only these four names are recorded; a post under any other name never reaches
    // recorder.posted.
    NotificationRecorder recorder { center,
        { ProjectTagNotification::tagsDidChange, ProjectTagNotification::tagGroupsDidChange,
            ProjectTagNotification::tagGroupShownOnThumbnailDidChange, ScreenNotification::screenDidChange } };
};

// One row of the parameterised insertion test: name labels the instance, emptyGroup sends the tag
// to a new group with no tags, index is the position handed to insertTag, and expectedKey is the
// key the new tag must end with.
struct InsertionCase
{
    const char* name;
    bool emptyGroup;
    // May lie past the end of the group, as 99 does in the pastTheEnd row.
    qsizetype index;
    const char* expectedKey;
};

class TagInsertionKeyTest : public TagModelEventsTest, public ::testing::WithParamInterface<InsertionCase>
{
};

} // namespace

TEST_P(TagInsertionKeyTest, ANewTagGetsAKeyBetweenItsNeighbours)
{
    const auto& example = GetParam();
    // By default the tag goes into the status group, whose tags hold the keys "a0" and "a1".
    auto group = seed.status;
    if (example.emptyGroup) {
        group = std::make_shared<Quendle::TagGroup>(Identifier("g3"), "Empty", std::nullopt, "a2", std::nullopt,
            std::vector<Identifier> {}, OrderBy::none);
        seed.project->modifyTagGroups([&](auto& groups) { groups->push_back(group); });
    }
    // Created without a key, so insertTag has to derive one from the neighbours around index.
    auto tag = makeTag("new", "New", std::nullopt);
    ASSERT_TRUE(insertTag(*seed.project, tag, group, example.index, center));
    // With status keys "a0" and "a1": index 0 has only "a0" after it and yields "Zz"; index 1 sits
    // between them and yields "a0V"; 99 is past "a1" and yields "a2"; the empty group has no
    // neighbours and yields "a0".
    EXPECT_EQ(tag->order, example.expectedKey);
    EXPECT_EQ(texts(group->tagIdentifiers).back(), "new") << "the index only chooses the neighbours";
    EXPECT_EQ(seed.project->tagsByIdentifier()->at(Identifier("new")), tag);
    EXPECT_EQ(tag->tagGroup(), group);
    EXPECT_EQ(recorder.summary(), (std::vector<std::string> { tagsChanged + " 1" }));
}

// The last argument names each instance after its row, so a failure reports which position broke.
INSTANTIATE_TEST_SUITE_P(Positions, TagInsertionKeyTest,
    ::testing::Values(InsertionCase { "first", false, 0, "Zz" }, InsertionCase { "between", false, 1, "a0V" },
        InsertionCase { "pastTheEnd", false, 99, "a2" }, InsertionCase { "emptyGroup", true, 0, "a0" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TagModelEventsTest, InsertingKeepsAGivenKeyAndNeedsTheTagTable)
{
    // A derived key at index 0 would be "Zz"; the given "a0V" must be kept instead.
    auto keyed = makeTag("keyed", "Keyed", "a0V");
    ASSERT_TRUE(insertTag(*seed.project, keyed, seed.status, 0, center));
    EXPECT_EQ(keyed->order, "a0V");

    // Cleared so that only posts from the refused insertion below could show up.
    recorder.posted.clear();
    seed.project->setTagsByIdentifier(std::nullopt);
    auto lost = makeTag("lost", "Lost", std::nullopt);
    EXPECT_FALSE(insertTag(*seed.project, lost, seed.status, 0, center));
    EXPECT_FALSE(lost->order);
    // The two seeded tags plus "keyed"; "lost" was never appended.
    EXPECT_EQ(seed.status->tagIdentifiers.size(), 3u);
    EXPECT_TRUE(recorder.posted.empty());
}

TEST_F(TagModelEventsTest, AnInsertionWithoutAKeyChangesNothing)
{
    seed.ready->order = "a00"; // a key the indexer refuses
    auto tag = makeTag("new", "New", std::nullopt);
    // With Ready at "a00" and In review at "a1", index 1 needs a key between them; none can be
    // made, so the whole insertion is abandoned.
    EXPECT_FALSE(insertTag(*seed.project, tag, seed.status, 1, center));
    EXPECT_FALSE(tag->order);
    EXPECT_EQ(texts(seed.status->tagIdentifiers), (std::vector<std::string> { readyId, inReviewId }));
    EXPECT_FALSE(seed.project->tagsByIdentifier()->contains(Identifier("new")));
    EXPECT_TRUE(recorder.posted.empty());
}

TEST_F(TagModelEventsTest, RenamingGivesAKeyOnlyInAGroupOrderedByName)
{
    // Renaming to the current name is no change: changed is false and nothing is posted.
    EXPECT_FALSE(updateTagName(*seed.project, seed.ready, "Ready", center).changed);
    EXPECT_TRUE(recorder.posted.empty());

    // The status group is in manual order, so the rename returns no order key; unlike the devices
    // rename below, it also posts the thumbnail notification.
    const auto status = updateTagName(*seed.project, seed.ready, "Done", center);
    EXPECT_TRUE(status.changed);
    EXPECT_FALSE(status.orderKey);
    EXPECT_EQ(recorder.summary(), (std::vector<std::string> { tagsChanged + " 0", thumbnailsChanged + " 0" }));

    // "Aardvark" becomes first by name: no lower key, "Phone"'s key above. The key is only given.
    recorder.posted.clear();
    // Only Phone's "a0" lies after "Aardvark" by name, so the returned key is "Zz".
    const auto devices = updateTagName(*seed.project, seed.tablet, "Aardvark", center);
    EXPECT_TRUE(devices.changed);
    EXPECT_EQ(devices.orderKey, "Zz");
    EXPECT_EQ(seed.tablet->order, "a1");
    EXPECT_EQ(recorder.summary(), (std::vector<std::string> { tagsChanged + " 0" }));
}

TEST_F(TagModelEventsTest, ARenameWhoseKeyCannotBeMadeKeepsTheOldName)
{
    // With Phone at "-0" no key can sort before it, so the rename is refused outright and the
    // tablet keeps its name.
    seed.phone->order = "-0";
    const auto rename = updateTagName(*seed.project, seed.tablet, "Aardvark", center);
    EXPECT_FALSE(rename.changed);
    EXPECT_EQ(seed.tablet->name, "Tablet");
    EXPECT_TRUE(recorder.posted.empty());
}

TEST_F(TagModelEventsTest, ColourAndKeyChangesCompareValues)
{
    // A different identifier but the same components as Ready's colour, so Ready's colour counts
    // as unchanged.
    auto sameColour = std::make_shared<Quendle::Color>(Identifier("other"), std::nullopt, std::nullopt, 46, 204, 113, 1);
    EXPECT_FALSE(updateTagColor(*seed.project, seed.ready, sameColour, center));
    EXPECT_FALSE(updateTagOrderKey(*seed.project, seed.ready, "a0", center));
    seed.inReview->order = std::nullopt;
    EXPECT_FALSE(updateTagOrderKey(*seed.project, seed.inReview, std::nullopt, center));
    EXPECT_TRUE(recorder.posted.empty());

    // Each real change posts tagsDidChange 0; only clearing Ready's colour adds a thumbnail post,
    // while recolouring Phone and clearing Ready's key do not.
    EXPECT_TRUE(updateTagColor(*seed.project, seed.ready, nullptr, center));
    EXPECT_TRUE(updateTagColor(*seed.project, seed.phone, sameColour, center));
    EXPECT_TRUE(updateTagOrderKey(*seed.project, seed.ready, std::nullopt, center));
    EXPECT_EQ(recorder.summary(),
        (std::vector<std::string> { tagsChanged + " 0", thumbnailsChanged + " 0", tagsChanged + " 0", tagsChanged + " 0" }));

    // Carries Ready's identifier but is not the object in the project's table, so it is not
    // treated as Ready.
    auto stranger = makeTag(readyId, "Ready", "a0");
    EXPECT_FALSE(updateTagColor(*seed.project, stranger, sameColour, center)) << "held by identity, not identifier";
}

TEST_F(TagModelEventsTest, MovingIntoAGroupOrderedByNameKeepsItsOrderOnlyWhenTheKeyFits)
{
    // "Ready" between "Phone" and "Tablet" by key matches its place by name.
    const auto fits = moveTag(*seed.project, seed.ready, seed.devices, "a0V", center);
    EXPECT_TRUE(fits.changed);
    // previousTagsOrderBy reports the target group's ordering before the move; here the name order
    // survives because the key fits.
    EXPECT_EQ(fits.previousTagsOrderBy, OrderBy::ascendingAlphaNumeric);
    EXPECT_EQ(seed.devices->tagsOrderBy, OrderBy::ascendingAlphaNumeric);
    EXPECT_EQ(texts(seed.status->tagIdentifiers), (std::vector<std::string> { inReviewId }));
    // The identifier is appended to the end of devices and dropped from status, and the tag's
    // group now points at devices.
    EXPECT_EQ(texts(seed.devices->tagIdentifiers), (std::vector<std::string> { phoneId, tabletId, readyId }));
    EXPECT_EQ(seed.ready->tagGroup(), seed.devices);

    // Within the group any move breaks name order.
    const auto within = moveTag(*seed.project, seed.phone, seed.devices, "a2", center);
    EXPECT_EQ(within.previousTagsOrderBy, OrderBy::ascendingAlphaNumeric);
    // Phone at "a2" sorts after Tablet by key, so devices falls back to manual order while the old
    // name order is still reported.
    EXPECT_EQ(seed.devices->tagsOrderBy, OrderBy::none);
    EXPECT_EQ(texts(seed.devices->tagIdentifiers).back(), phoneId);

    const auto manual = moveTag(*seed.project, seed.tablet, seed.status, "a2", center);
    EXPECT_TRUE(manual.changed);
    // Status was already in manual order, so no previous ordering is reported.
    EXPECT_FALSE(manual.previousTagsOrderBy);
    // Repeating the move to the same group and key changes nothing.
    EXPECT_FALSE(moveTag(*seed.project, seed.tablet, seed.status, "a2", center).changed);
}

TEST_F(TagModelEventsTest, MovingOutOfNameOrderSwitchesTheTargetToManualOrder)
{
    // By key "Ready" would come first, by name between the two.
    const auto move = moveTag(*seed.project, seed.ready, seed.devices, "Zz", center);
    // Key "Zz" sorts Ready before Phone, but by name it falls between Phone and Tablet, so devices
    // switches to manual order.
    EXPECT_EQ(move.previousTagsOrderBy, OrderBy::ascendingAlphaNumeric);
    EXPECT_EQ(seed.devices->tagsOrderBy, OrderBy::none);
}

TEST_F(TagModelEventsTest, RemovingLeavesScreensAndTheTagAsTheyWere)
{
    // removeTag returns the removed tag's identifier; with the flag false nothing is posted.
    EXPECT_EQ(removeTag(*seed.project, seed.inReview, false, center), inReviewId);
    EXPECT_TRUE(recorder.posted.empty());
    EXPECT_EQ(removeTag(*seed.project, seed.ready, true, center), readyId);
    // With the flag true, one tagsDidChange with change type 2 and one thumbnail post.
    EXPECT_EQ(recorder.summary(), (std::vector<std::string> { tagsChanged + " 2", thumbnailsChanged + " 0" }));
    EXPECT_TRUE(seed.status->tagIdentifiers.empty());
    // Welcome still lists Ready after the removal, and the tag object keeps its group and key.
    EXPECT_EQ(texts(*seed.welcome->tagIdentifiers()), (std::vector<std::string> { readyId }));
    EXPECT_EQ(seed.ready->tagGroup(), seed.status);
    EXPECT_EQ(seed.ready->order, "a0");
    // Ready is no longer in the project, so a second removal returns no identifier.
    EXPECT_FALSE(removeTag(*seed.project, seed.ready, true, center));
}

TEST_F(TagModelEventsTest, ScreenTagChangesPostOnlyWhenSomethingChanged)
{
    // Tags in the second list are taken off the screen and those in the third appended: forecast
    // goes from In review to In review, Phone, then to Phone, In review.
    updateScreenTags(*seed.project, seed.forecast, { seed.ready }, { seed.phone }, true, center);
    updateScreenTags(*seed.project, seed.forecast, { seed.inReview }, { seed.inReview }, true, center);
    EXPECT_EQ(texts(*seed.forecast->tagIdentifiers()), (std::vector<std::string> { phoneId, inReviewId }));
    // The status tag moved inside the screen's list: its thumbnail is rebuilt too.
    EXPECT_EQ(recorder.summary(),
        (std::vector<std::string> { screenChanged + " tagIdentifiers", screenChanged + " tagIdentifiers", thumbnailsChanged + " 0" }));

    recorder.posted.clear();
    // Tablet is not on the screen and Phone already is, so nothing changes and nothing is posted.
    updateScreenTags(*seed.project, seed.forecast, { seed.tablet }, { seed.phone }, true, center);
    EXPECT_TRUE(recorder.posted.empty());

    // With the flag false, taking Ready off welcome posts only the thumbnail notification, and
    // welcome drops out of the thumbnail map.
    updateScreenTags(*seed.project, seed.welcome, { seed.ready }, {}, false, center);
    EXPECT_EQ(recorder.summary(), (std::vector<std::string> { thumbnailsChanged + " 0" }));
    EXPECT_FALSE(thumbnailTagIdentifiersByScreenIdentifier(*seed.project).contains(Identifier(welcomeId)));

    recorder.posted.clear();
    auto stranger = makeScreen("elsewhere", {});
    // A screen outside the project's screen table is left untouched and causes no posts.
    updateScreenTags(*seed.project, stranger, {}, { seed.ready }, true, center);
    EXPECT_TRUE(stranger->tagIdentifiers()->empty());
    EXPECT_TRUE(recorder.posted.empty());
}
