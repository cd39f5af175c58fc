/*
 * Tests the dashboard's screen item: the static thumbnail height rule, what a configured item
 * shows for a screen or its variant group, what reuse clears, and how highlight and drop-target
 * states change the item view. Each widget test builds a fresh ItemFixture, whose image view asks
 * a recording retriever for pictures instead of loading them. Screens come from makeScreen, so
 * every snapshot URL can be predicted from the screen's id and compared with what the item
 * requested.
 */
#include <Moxary/Foundation/CancelableTask.h>
#include <Moxary/Project/Dashboard/ScreenCollectionViewItem.h>
#include <Moxary/Project/Dashboard/ScreenCollectionViewItemView.h>
#include <Moxary/Views/Controls/ImageView.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>
#include <Quendle/Version.h>

#include <QTest>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// Builds a screen whose one version holds one snapshot with the given size; the snapshot URL is
// the test host plus the id plus ".png", which the variant group test rebuilds to check the
// request.
std::shared_ptr<Quendle::Screen> makeScreen(const char* id, const char* name, Quendle::Size size)
{
    auto snapshot = Quendle::Snapshot::make(Identifier(std::string("snap-") + id), size,
        std::string("https://cdn.example.test/") + id + ".png", std::nullopt, std::nullopt, {}, {}, nullptr,
        nullptr, std::nullopt, std::nullopt, std::nullopt, nullptr, nullptr, std::nullopt);
    auto version = Quendle::Version::make(
        Identifier(std::string("v-") + id), snapshot, std::chrono::system_clock::now());
    return Quendle::Screen::make(Identifier(id), name, "", version, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
}

struct ItemFixture
{
    ItemFixture()
    {
        // The retriever records each URL and returns a null task without calling the completion,
        // so no picture ever arrives and requested holds exactly the loads that configure started.
        item.itemView()->imageView()->setRetriever(
            [this](const QUrl& url, const ImageManager::Options&, ImageManager::Completion) {
                requested.push_back(url);
                return std::shared_ptr<CancelableTask>();
            });
        // Showing the item makes its layout run; the 150 expected for a 1440×900 snapshot equals
        // 900 × 240 / 1440.
        item.resize(264, 300);
        item.show();
    }

    ScreenCollectionViewItem item;
    std::vector<QUrl> requested;
};

} // namespace

TEST(ScreenCollectionViewItemTest, ThumbnailHeightScalesToTheColumnAndNeverLeavesTheLimit)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // size is the snapshot's width and height, clips picks the lower limit of 196 instead of 520,
    // and height is the expected result.
    const struct
    {
        std::optional<std::pair<double, double>> size;
        bool clips;
        qreal height;
    } cases[] = {
        { std::pair { 1440.0, 900.0 }, false, 150 },
        { std::pair { 375.0, 3000.0 }, false, 520 },
        { std::pair { 375.0, 3000.0 }, true, 196 },
        // Snapshots without a usable size get the limit rather than an endless thumbnail.
        { std::pair { 0.0, 900.0 }, false, 520 },
        { std::pair { -10.0, 900.0 }, true, 196 },
        { std::pair { 1440.0, 0.0 }, false, 520 },
        { std::pair { 1440.0, -5.0 }, false, 520 },
        { std::pair { nan, 900.0 }, false, 520 },
        { std::pair { 1440.0, inf }, false, 520 },
        { std::nullopt, true, 196 },
    };
    // Each case must give a finite height: 375×3000 scaled as 1440×900 is would be 1920 tall, so
    // it stops at 520, or at 196 when clipping; zero, negative, NaN or infinite sizes fall back to
    // their mode's limit.
    for (const auto& c : cases) {
        const qreal height = ScreenCollectionViewItem::thumbnailHeight(c.size, c.clips);
        EXPECT_TRUE(std::isfinite(height));
        EXPECT_DOUBLE_EQ(height, c.height) << (c.size ? c.size->first : -1) << " " << (c.size ? c.size->second : -1);
    }
    // Passing nullptr where a size goes also gets the unclipped limit.
    EXPECT_DOUBLE_EQ(ScreenCollectionViewItem::thumbnailHeight(nullptr, false), 520);
}

TEST(ScreenCollectionViewItemTest, VariantGroupShowsItsNameAndCountOnlyOnItsFirstScreen)
{
    auto project = std::make_shared<Quendle::Project>();
    auto first = makeScreen("s1", "Home dark", { 1440, 900 });
    auto second = makeScreen("s2", "Home light", { 1440, 900 });
    using Member = Quendle::VariantGroup::Screen;
    // The group names its two members by screen id, so the item can count them and tell which
    // screen comes first.
    auto group = std::make_shared<Quendle::VariantGroup>(Identifier("g"), "Home",
        std::vector { std::make_shared<Member>(Identifier("s1"), "Dark"),
            std::make_shared<Member>(Identifier("s2"), "Light") });
    project->setVariantGroups(std::vector { group });
    // Each screen must reach the project and the group, since the item looks the group up through
    // the screen's project.
    for (const auto& screen : { first, second }) {
        screen->setBarrel(project);
        screen->setVariantGroup(group);
    }
    const struct
    {
        std::shared_ptr<Quendle::Screen> screen;
        bool showsGroup;
        QString name;
        bool indicator;
    } cases[] = {
        { first, true, "Home", true },
        { first, false, "Home dark", false },
        { second, true, "Home", false },
    };
    // Only the first member shown as a group gets the group name and the indicator; the second
    // member shows the group name without the indicator, and with showsGroup off the screen's own
    // name appears. Every case shows the count "2".
    for (const auto& c : cases) {
        ItemFixture fixture;
        fixture.item.configure(c.screen, std::nullopt, false, c.showsGroup, nullptr);
        EXPECT_EQ(fixture.item.itemView()->nameLabel()->fullText(), c.name);
        EXPECT_EQ(fixture.item.itemView()->isVariantGroup(), c.indicator) << c.name.toStdString();
        EXPECT_EQ(fixture.item.itemView()->numberOfVariantsLabel()->fullText(), "2");
        // Whether or not the group is shown, the item asks once, for the configured screen's own
        // snapshot only.
        EXPECT_EQ(fixture.requested, std::vector { QUrl("https://cdn.example.test/" + QString::fromStdString(c.screen->identifier().rawValue) + ".png") });
        EXPECT_DOUBLE_EQ(fixture.item.itemView()->imageViewHeight(), 150);
    }
}

TEST(ScreenCollectionViewItemTest, ReuseClearsTextsAndAScreenWhoseProjectIsGoneShowsNoGroup)
{
    ItemFixture fixture;
    auto screen = makeScreen("s1", "Lonely", { 100, 100 });
    // No project: looking up its variant groups must not stop the program.
    fixture.item.configure(screen, std::nullopt, true, true, nullptr);
    EXPECT_EQ(fixture.item.itemView()->nameLabel()->fullText(), "Lonely");
    EXPECT_FALSE(fixture.item.itemView()->isVariantGroup());
    // Reuse must empty the name and date labels and drop the screen, so an item configured again
    // shows nothing from its last screen.
    fixture.item.prepareForReuse();
    EXPECT_TRUE(fixture.item.itemView()->nameLabel()->fullText().isEmpty());
    EXPECT_TRUE(fixture.item.itemView()->dateLabel()->fullText().isEmpty());
    EXPECT_FALSE(fixture.item.screen());
}

TEST(ScreenCollectionViewItemTest, SelectionColourFollowsSelectionHighlightAndDropTarget)
{
    // Outside a focused grid every mark is the unemphasized selection colour.
    ItemFixture fixture;
    // Before any state is set there is no selection colour and the border box shows; highlighting
    // swaps the border for the unemphasized colour.
    EXPECT_FALSE(fixture.item.itemView()->selectionColor());
    EXPECT_FALSE(fixture.item.itemView()->borderBox()->isHidden());
    fixture.item.setHighlighted(true);
    ASSERT_TRUE(fixture.item.itemView()->selectionColor());
    EXPECT_EQ(*fixture.item.itemView()->selectionColor(), Colors::unemphasizedSelectedContentBackgroundColor());
    EXPECT_TRUE(fixture.item.itemView()->borderBox()->isHidden());
    fixture.item.setHighlighted(false);
    // Becoming a drop target sets a colour and shows the "Set as variants" hint; leaving that
    // state clears the colour and hides the hint box again.
    fixture.item.setDropTarget(true);
    EXPECT_TRUE(fixture.item.itemView()->selectionColor());
    EXPECT_TRUE(fixture.item.itemView()->showsDropTargetAppearance());
    EXPECT_EQ(fixture.item.itemView()->addVariantHintLabel()->fullText(), "Set as variants");
    fixture.item.setDropTarget(false);
    EXPECT_FALSE(fixture.item.itemView()->selectionColor());
    EXPECT_TRUE(fixture.item.itemView()->addVariantHintBox()->isHidden());
}
