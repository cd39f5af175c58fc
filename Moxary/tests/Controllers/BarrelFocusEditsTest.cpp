/*
 * Tests BarrelController's focus-list edits without any network: inserting, removing, adding at
 * the size limit, and remembering recently unfocused positions. Every focusBarrelsDidChange post
 * is captured as a (type, index) pair so each test can check which edits post and at what
 * position. pin replaces the workspace focus list with count projects named f0, f1 and so on, and
 * every edit test needs it, because edits on a source with no loaded list do nothing.
 */
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

const BarrelSource workspace = BarrelSource::organization(Identifier("w1"));

std::shared_ptr<Quendle::Barrel> project(const std::string& identifier)
{
    auto result = std::make_shared<Quendle::Project>();
    result->identifier = Identifier(identifier);
    return result;
}

class BarrelFocusEditsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The index defaults to -1 when a post carries none; the type is stored as posted.
        center.addObserver(BarrelController::focusBarrelsDidChangeNotification, nullptr, nullptr,
            [this](const Notification& notification) {
                posts.emplace_back(notification.userInfo.value("type").toInt(),
                    notification.userInfo.value("index", -1).toInt());
            });
    }

    // Replaces any earlier focus list for the workspace, so pin(3) yields exactly f0, f1, f2.
    void pin(int count)
    {
        std::vector<BarrelController::FocusBarrelItem> items;
        for (int i = 0; i < count; ++i)
            items.push_back({ project("f" + std::to_string(i)), BarrelIdentifier::Kind::project });
        controller.setFocusBarrelItemsBySource({ { workspace, items } });
    }

    NotificationCenter center;
    BarrelController controller { &center };
    std::vector<std::pair<int, int>> posts;
};

// Inserting before any list is loaded is ignored without a post; with three items, index 10 is
// clamped to 3, the end of the list.
TEST_F(BarrelFocusEditsTest, InsertionClampsAndNeedsALoadedList)
{
    const auto styleguide = std::make_shared<Quendle::Styleguide>();
    controller.insertFocusBarrelItem(styleguide, 0, workspace);
    EXPECT_TRUE(posts.empty());
    pin(3);
    controller.insertFocusBarrelItem(styleguide, 10, workspace);
    // In these tests type 1 accompanies insertion and addition, and type 0 removal.
    EXPECT_EQ(posts, (std::vector<std::pair<int, int>> { { 1, 3 } }));
    EXPECT_EQ(controller.focusBarrelItemsBySource().at(workspace).back().barrelKind,
        BarrelIdentifier::Kind::styleguide);
}

// An unknown barrel gives no position; a known one returns its index, and only one of the two
// removals posts, as its flags ask.
TEST_F(BarrelFocusEditsTest, RemovalPostsAsAskedAndReturnsThePosition)
{
    pin(3);
    EXPECT_FALSE(controller.removeFocusBarrelItem(project("none"), true, true));
    const auto second = project("f1");
    // A fresh object with the same identifier is found once its source is set, so lookup does not
    // need the pinned object itself.
    setSource(*second, workspace);
    EXPECT_EQ(controller.removeFocusBarrelItem(second, false, true), 1);
    const auto third = project("f2");
    setSource(*third, workspace);
    // After f1 is gone the list is f0, f2, so f2 is also at index 1.
    EXPECT_EQ(controller.removeFocusBarrelItem(third, true, false), 1);
    EXPECT_EQ(posts, (std::vector<std::pair<int, int>> { { 0, 1 } }));
}

// Adding before a list is loaded does nothing; at six items, adding drops the oldest, f0, and
// appends the new one, posting only the insertion at index 5.
TEST_F(BarrelFocusEditsTest, AddingAtTheLimitDropsTheOldestSilently)
{
    controller.addFocusBarrelItem(project("new"), workspace);
    EXPECT_TRUE(posts.empty());
    pin(6);
    controller.addFocusBarrelItem(project("new"), workspace);
    const auto items = controller.focusBarrelItemsBySource().at(workspace);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items.front().barrel->identifier, Identifier("f1"));
    EXPECT_EQ(items.back().barrel->identifier, Identifier("new"));
    EXPECT_EQ(posts, (std::vector<std::pair<int, int>> { { 1, 5 } }));
}

// Remembered positions 0, 2 and 3 hold A, B and C. Forgetting 0 drops A and moves B to 1 and C to
// 2; forgetting 1, where nothing is remembered, still moves B and C up and keeps A at 0.
TEST_F(BarrelFocusEditsTest, ForgettingAPositionMovesTheLaterOnesUp)
{
    struct Case
    {
        int forgotten;
        std::map<int, std::string> expected;
    };
    for (const Case& entry : { Case { 0, { { 1, "B" }, { 2, "C" } } }, Case { 1, { { 0, "A" }, { 1, "B" }, { 2, "C" } } } }) {
        // Forgetting and then clearing empties the remembered entries, so each case starts from
        // the same state.
        controller.forgetRecentlyUnfocusedBarrel(0, workspace);
        controller.modifyRecentlyUnfocusedBarrelItemsBySource([](auto& bySource) { bySource.clear(); });
        controller.rememberRecentlyUnfocusedBarrel(project("A"), 0, workspace);
        controller.rememberRecentlyUnfocusedBarrel(project("B"), 2, workspace);
        controller.rememberRecentlyUnfocusedBarrel(project("C"), 3, workspace);
        controller.forgetRecentlyUnfocusedBarrel(entry.forgotten, workspace);
        std::map<int, std::string> remembered;
        const auto bySource = controller.recentlyUnfocusedBarrelItemsBySource();
        for (const auto& [at, barrel] : bySource.at(workspace))
            remembered[at] = barrel->identifier.rawValue;
        EXPECT_EQ(remembered, entry.expected) << entry.forgotten;
    }
    controller.modifyRecentlyUnfocusedBarrelItemsBySource([](auto& bySource) { bySource.clear(); });
    // When the only remembered entry of a source is forgotten, the source itself leaves the map.
    controller.rememberRecentlyUnfocusedBarrel(project("A"), 4, workspace);
    controller.forgetRecentlyUnfocusedBarrel(4, workspace);
    EXPECT_FALSE(controller.recentlyUnfocusedBarrelItemsBySource().contains(workspace));
}

} // namespace
