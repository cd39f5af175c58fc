/*
 * Tests the model-update helpers that change a screen's or flow's dot list, a dot's fields and a
 * dot's comment list, with no service involved. Each effective change posts one notification from
 * the center, and changes that would do nothing post none. Every test has its own center, and the
 * recorder listens to all six note notifications. Recorded changes read as a kind and an index: 1
 * for an insertion and 2 for a removal. nextDotName is tested on its own, with lists of dots built
 * from identifiers and names.
 */
#include <Moxary/Controllers/Notes/Dot+CommentModelUpdates.h>
#include <Moxary/Controllers/Notes/Dot+ModelUpdates.h>
#include <Moxary/Controllers/Notes/NoteNotifications.h>
#include <Moxary/tests/Controllers/Notes/NoteTestSupport.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::Notes;
using Quendle::Identifier;

namespace {

const QStringList allNames { NoteNotification::screenDotsDidChange, NoteNotification::dotDidChange,
    NoteNotification::flowDotsDidChange, NoteNotification::flowDotDidChange,
    NoteNotification::dotCommentsDidChange, NoteNotification::commentDidChange };

class DotModelUpdatesTest : public ::testing::Test
{
protected:
    NotificationCenter center;
    NotificationRecorder recorder { center, allNames };
    LoadedProject loaded;
    // References into the loaded project's screen and flow, which the fixture's LoadedProject
    // keeps alive.
    Quendle::Screen& screen = *loaded.screen;
    Quendle::Flow& flow = *loaded.flow;
};

// The index 10 is clamped to the end, so c lands at index 2. Inserting a again, while it is
// already listed, changes nothing and posts nothing, so only three insertions are recorded.
TEST_F(DotModelUpdatesTest, InsertionsAreClampedAndNeverListADotTwice)
{
    const auto a = dot("a");
    const auto b = dot("b");
    const auto c = dot("c");
    ScreenDots::insert(screen, a, 0, center);
    ScreenDots::insert(screen, b, 1, center);
    ScreenDots::insert(screen, c, 10, center);
    ScreenDots::insert(screen, a, 0, center);
    ASSERT_EQ(screen.dots()->size(), 3U);
    EXPECT_EQ(screen.dots()->back(), c);
    EXPECT_EQ(c->screen(), loaded.screen);
    EXPECT_EQ(recorder.changes().back(), "ScreenDotsDidChangeNotification 1 @2");
    EXPECT_EQ(recorder.posted.size(), 3U);
    EXPECT_EQ(recorder.posted.back().object, &screen);
}

TEST_F(DotModelUpdatesTest, RemovalFindsTheVeryObjectAndReportsItsPlace)
{
    const auto a = dot("a");
    const auto b = dot("b");
    const auto c = dot("c");
    for (const auto& listed : { a, b, c })
        FlowDots::insert(flow, listed, 99, center);
    recorder.posted.clear();

    // An equal identifier is not enough: only the listed object itself can be removed, and the
    // result is an optional index that stays empty here.
    EXPECT_FALSE(FlowDots::remove(flow, dot("b"), center)); // same identifier, other object
    EXPECT_TRUE(recorder.posted.empty());
    EXPECT_EQ(FlowDots::remove(flow, b, center), 1U);
    EXPECT_EQ(
        recorder.changes(), (std::vector<std::string> { "FlowDotsDidChangeNotification 2 @1" }));
    EXPECT_EQ(recorder.posted.front().object, &flow);
    // The notification carries the removed dot as a raw pointer under the child key.
    EXPECT_EQ(recorder.posted.front()
                  .userInfo.value(ModelChangeNotification::childKey)
                  .value<const void*>(),
        b.get());
}

// A flow whose dots list is unset refuses insertion, making and status updates alike, and stays
// unloaded.
TEST_F(DotModelUpdatesTest, AnOwnerWhoseDotsWereNeverLoadedIsLeftAlone)
{
    const auto unloaded = Quendle::Flow::create(
        Identifier("f"), "f", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    const auto a = dot("a");
    FlowDots::insert(*unloaded, a, 0, center);
    EXPECT_FALSE(unloaded->dots());
    EXPECT_FALSE(FlowDots::make(*unloaded, color(1), 1, 2, nullptr, {}, center));
    EXPECT_FALSE(FlowDots::updateStatus(*unloaded, *a, true, center));
    EXPECT_TRUE(recorder.posted.empty());
}

TEST_F(DotModelUpdatesTest, ColourAndStatusChangeOnlyWhenTheyDiffer)
{
    const auto a = dot("a", "1", std::nullopt);
    ScreenDots::insert(screen, a, 0, center);
    recorder.posted.clear();

    auto sameChannels = color(200);
    sameChannels->setName("another name");
    // Colours are compared by their channels, so a different name alone is no change.
    EXPECT_FALSE(ScreenDots::updateColor(screen, *a, sameChannels, center));
    EXPECT_TRUE(ScreenDots::updateColor(screen, *a, color(10), center));
    // A dot without a status always takes one.
    EXPECT_TRUE(ScreenDots::updateStatus(screen, *a, true, center));
    EXPECT_FALSE(ScreenDots::updateStatus(screen, *a, true, center));
    // A dot that is not on the screen's list is not updated.
    EXPECT_FALSE(ScreenDots::updateStatus(screen, *dot("stranger"), false, center));
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> {
            "DotDidChangeNotification color", "DotDidChangeNotification status" }));
    EXPECT_EQ(a->status(), Quendle::Dot::Status::resolved);
}

TEST_F(DotModelUpdatesTest, ScreenMovesNeedAValueWhileFlowMovesAlwaysSetTheNode)
{
    const auto onScreen = dot("a");
    const auto onFlow = dot("b");
    ScreenDots::insert(screen, onScreen, 0, center);
    FlowDots::insert(flow, onFlow, 0, center);
    onFlow->setNodeIdentifier(Identifier("node1"));
    recorder.posted.clear();

    // Nothing to change, so it returns false even though notifying was asked for.
    EXPECT_FALSE(
        ScreenDots::updatePosition(screen, *onScreen, std::nullopt, std::nullopt, true, center));
    // With notifying turned off, the change is made but no notification is posted.
    EXPECT_TRUE(ScreenDots::updatePosition(screen, *onScreen, 0.9, std::nullopt, false, center));
    EXPECT_EQ(onScreen->x(), 0.9);
    EXPECT_TRUE(recorder.posted.empty());

    // On a flow, leaving the node out clears it, so this call changes the node even though x and y
    // are unchanged.
    EXPECT_TRUE(FlowDots::updatePosition(
        flow, *onFlow, std::nullopt, std::nullopt, std::nullopt, true, center));
    EXPECT_FALSE(onFlow->nodeIdentifier());
    EXPECT_TRUE(FlowDots::updatePosition(flow, *onFlow, 3, 4, Identifier("node2"), true, center));
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> { "FlowDotDidChangeNotification nodeIdentifier",
            "FlowDotDidChangeNotification x,y,nodeIdentifier" }));
}

TEST_F(DotModelUpdatesTest, MadeDotsAreLocalOpenAndNumberedAfterTheStoredOnes)
{
    ScreenDots::insert(screen, dot("stored", "4"), 0, center);
    const auto creator = user("u1", "u1@x.test");
    // With a stored dot named "4", the made dot is named "5", is listed last, and posts an
    // insertion at index 1.
    const auto made = ScreenDots::make(screen, color(5), 0.1, 0.2, creator, center);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->identifier().isLocal());
    EXPECT_EQ(made->name(), "5");
    EXPECT_EQ(made->status(), Quendle::Dot::Status::open);
    EXPECT_EQ(made->creator(), creator);
    EXPECT_EQ(screen.dots()->back(), made);
    EXPECT_EQ(recorder.changes().back(), "ScreenDotsDidChangeNotification 1 @1");

    // The node lookup gets the new x: 7 is above 5, so the dot lands on "under". Its name counts
    // only the flow's own dots, which gives "1".
    const auto onBoard = FlowDots::make(
        flow, color(5), 7, 8, nullptr,
        [](const Quendle::Flow&, double x, double) -> std::optional<Identifier> {
            if (x > 5)
                return Identifier("under");
            return std::nullopt;
        },
        center);
    ASSERT_TRUE(onBoard);
    EXPECT_EQ(onBoard->nodeIdentifier(), Identifier("under"));
    EXPECT_EQ(onBoard->name(), "1");
}

struct DotNameCase
{
    // Each pair builds one dot for the list that nextDotName is given.
    std::vector<std::pair<std::string, std::string>> dots; // identifier, name
    std::string expected;
};

class NextDotNameTest : public ::testing::TestWithParam<DotNameCase>
{
};

TEST_P(NextDotNameTest, FollowsTheLargestStoredNumber)
{
    std::vector<std::shared_ptr<Quendle::Dot>> dots;
    for (const auto& [identifier, name] : GetParam().dots)
        dots.push_back(dot(identifier, name));
    EXPECT_EQ(nextDotName(dots), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NextDotNameTest,
    ::testing::Values(DotNameCase { {}, "1" },
        DotNameCase { { { "a", "1" }, { "b", "7" }, { "c", "3" } }, "8" },
        // Local dots after the first do not count; a name that is no number counts as 1.
        DotNameCase { { { "a", "2" }, { "MACOS-1", "9" } }, "3" },
        DotNameCase { { { "a", "x" }, { "b", "1" } }, "1" },
        DotNameCase { { { "a", "x" }, { "b", "2" } }, "3" },
        // The largest number grows without wrapping around to a negative one.
        DotNameCase { { { "a", "9223372036854775807" } }, "9223372036854775808" },
        DotNameCase { { { "a", "99999999999999999999999" }, { "b", "4" } }, "5" }));

class CommentModelUpdatesTest : public DotModelUpdatesTest
{
protected:
    // A dot on no screen or flow; the comment helpers only need the dot itself.
    std::shared_ptr<Quendle::Dot> owner = dot("d");
};

TEST_F(CommentModelUpdatesTest, CommentsAreInsertedEvenTwiceAndRemovedByIdentity)
{
    const auto first = comment("c1", "one");
    const auto second = comment("c2", "two");
    // Index 5 is clamped to 0 on the empty list, so the first comment is inserted at 0.
    DotComments::insert(*owner, first, 5, center);
    DotComments::insert(*owner, second, 5, center);
    // Unlike dots, a comment that is already listed is inserted a second time.
    DotComments::insert(*owner, second, 0, center);
    EXPECT_EQ(owner->comments().size(), 3U);
    EXPECT_EQ(first->dot(), owner);
    // Removal takes the first entry that is the same object and reports its index, 0.
    EXPECT_EQ(DotComments::remove(*owner, second, center), 0U);
    // Another object with the same identifier is not found, and nothing is posted.
    EXPECT_EQ(DotComments::remove(*owner, comment("c1", "one"), center), std::nullopt);
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> { "DotCommentsDidChangeNotification 1 @0",
            "DotCommentsDidChangeNotification 1 @1", "DotCommentsDidChangeNotification 1 @0",
            "DotCommentsDidChangeNotification 2 @0" }));
}

TEST_F(CommentModelUpdatesTest, NotesAndDatesChangeOnlyForListedCommentsWithNewValues)
{
    const auto listed = comment("c1", "one");
    const auto stray = comment("c2", "two");
    DotComments::insert(*owner, listed, 0, center);
    recorder.posted.clear();

    EXPECT_FALSE(DotComments::updateNote(*owner, *listed, "one", center));
    EXPECT_FALSE(DotComments::updateNote(*owner, *stray, "changed", center));
    EXPECT_EQ(stray->note(), "two");
    EXPECT_TRUE(DotComments::updateNote(*owner, *listed, "changed", center));
    // The comment's update date already equals the default date, so only the later date counts as
    // new.
    EXPECT_FALSE(DotComments::updateDate(*owner, *listed, Quendle::Date {}, center));
    EXPECT_TRUE(
        DotComments::updateDate(*owner, *listed, Quendle::Date {} + std::chrono::hours(1), center));
    EXPECT_EQ(recorder.changes(),
        (std::vector<std::string> {
            "CommentDidChangeNotification note", "CommentDidChangeNotification updateDate" }));
}

} // namespace
