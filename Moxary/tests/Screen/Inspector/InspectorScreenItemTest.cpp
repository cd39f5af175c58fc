/*
 * Checks the screen thumbnail item used in inspector lists: its size arithmetic, the "You're here"
 * badge, clearing, thumbnail loading and double-click opening. ItemFixture swaps the image view's
 * retriever for one that records each URL and returns a cancellable task but never calls the
 * completion. Images therefore appear only when a test sets one and emits loaded itself.
 * ScreenData::fromScreen is tested separately for screens that cannot produce item data.
 */
#include <Moxary/Foundation/CancelableTask.h>
#include <Moxary/Screen/Inspector/InspectorScreenItem.h>
#include <Moxary/Views/Controls/ImageView.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Quendle/Screen.h>

#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

// Records whether the item called off a fetch, so tests can check that clearing cancels it.
struct RecordingTask : CancelableTask
{
    void cancel() override { cancelled = true; }
    bool cancelled = false;
};

// An item whose fetches are recorded and never answered.
struct ItemFixture
{
    ItemFixture()
    {
        // The completion is dropped on purpose, so every fetch stays pending until a test acts.
        item.imageView()->setRetriever([this](const QUrl& url, const ImageManager::Options&, ImageManager::Completion) {
            requested.push_back(url);
            tasks.push_back(std::make_shared<RecordingTask>());
            return tasks.back();
        });
        // The item is sized for a tall 1000 by 3000 snapshot, whose thumbnail is capped.
        item.resize(InspectorScreenItem::itemSize({ 1000, 3000 }));
        item.show();
    }

    // Builds screen data with a 1000 by 500 snapshot in project p1. Passing std::nullopt for the
    // name gives the nameless data used to clear an item.
    static InspectorScreenItem::ScreenData data(const char* screen, std::optional<QString> name = QStringLiteral("Home"))
    {
        return { Identifier(screen), std::move(name), QUrl("https://cdn.example.test/s.png"), { 1000, 500 },
            Identifier("p1") };
    }

    InspectorScreenItem item;
    std::vector<QUrl> requested;
    std::vector<std::shared_ptr<RecordingTask>> tasks;
};

} // namespace

TEST(InspectorScreenItem, scalesTheThumbnailToTheColumnAndCapsTallOnes)
{
    const struct
    {
        Quendle::Size snapshot;
        qreal height;
    } cases[] = { { { 1000, 3000 }, 190 }, { { 1000, 500 }, 53.5 }, { { 375, 812 }, 190 }, { { 0, 500 }, 190 } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(InspectorScreenItem::thumbnailHeight(c.snapshot), c.height) << c.snapshot.width;
    // The item's height rounds the 53.5 thumbnail up to 54, then adds 12 and 20.
    EXPECT_EQ(InspectorScreenItem::itemSize({ 1000, 500 }), QSize(119, 54 + 12 + 20));
}

TEST(InspectorScreenItem, marksOnlyTheScreenTheUserCameFromAndClearingKeepsTheBadge)
{
    ItemFixture f;
    // The badge shows only when the current screen identifier equals the item's own. A different
    // screen or none leaves it hidden.
    f.item.configure(ItemFixture::data("s1"), true, Identifier("s2"));
    EXPECT_FALSE(f.item.bannerBox()->isVisible());
    f.item.configure(ItemFixture::data("s1"), true, std::nullopt);
    EXPECT_FALSE(f.item.bannerBox()->isVisible());

    f.item.configure(ItemFixture::data("s1"), true, Identifier("s1"));
    EXPECT_TRUE(f.item.bannerBox()->isVisible());
    EXPECT_EQ(f.item.bannerLabel()->fullText(), QStringLiteral("You're here"));
    EXPECT_EQ(f.item.nameLabel()->fullText(), QStringLiteral("Home"));
    EXPECT_EQ(f.item.nameLabel()->toolTip(), QStringLiteral("Home"));
    EXPECT_DOUBLE_EQ(f.item.imageViewHeight(), 53.5);
    ASSERT_FALSE(f.requested.empty());
    EXPECT_EQ(f.requested.back(), QUrl("https://cdn.example.test/s.png"));

    // Data without a name clears the item and calls off its fetch, but leaves the badge alone.
    f.item.configure(ItemFixture::data("s1", std::nullopt), true, Identifier("s1"));
    // Nameless data cancels the pending fetch and blanks the name and tooltip. The badge and
    // screen identifier stay as they were.
    EXPECT_TRUE(f.tasks.back()->cancelled);
    EXPECT_TRUE(f.item.nameLabel()->fullText().isEmpty());
    EXPECT_TRUE(f.item.nameLabel()->toolTip().isEmpty());
    EXPECT_TRUE(f.item.bannerBox()->isVisible());
    EXPECT_EQ(f.item.screenIdentifier(), Identifier("s1"));

    // prepareForReuse clears both identifiers, so a reused item cannot report stale ones.
    f.item.prepareForReuse();
    EXPECT_FALSE(f.item.screenIdentifier().has_value());
    EXPECT_FALSE(f.item.projectIdentifier().has_value());
}

TEST(InspectorScreenItem, aThumbnailFillsThePlaceholderAndLightsTheName)
{
    ItemFixture f;
    f.item.configure(ItemFixture::data("s1"), false, std::nullopt);
    EXPECT_EQ(f.item.placeholderBox()->fillColor().resolve(), Colors::tertiaryBackgroundColor().resolve());
    EXPECT_EQ(f.item.nameLabel()->textColor()->resolve(), Colors::secondaryLabelColor().resolve());
    QImage image(10, 5, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // The retriever never answers, so the test both sets the image and emits loaded. The colour
    // change follows the signal.
    f.item.imageView()->setImage(image);
    Q_EMIT f.item.imageView()->loaded(image);
    EXPECT_EQ(f.item.placeholderBox()->fillColor().resolve(), Colors::white().resolve());
    EXPECT_EQ(f.item.nameLabel()->textColor()->resolve(), Colors::labelColor().resolve());
}

TEST(InspectorScreenItem, aDoubleClickOpensTheScreenOnlyWhenItsProjectIsKnown)
{
    ItemFixture f;
    std::vector<std::pair<Identifier, Identifier>> opened;
    QObject::connect(&f.item, &InspectorScreenItem::didDoubleClickScreen, &f.item,
        [&](const Identifier& screen, const Identifier& project) { opened.emplace_back(screen, project); });
    auto orphan = ItemFixture::data("s1");
    orphan.projectIdentifier.reset();
    // Without a project identifier, a double-click emits nothing.
    f.item.configure(orphan, false, std::nullopt);
    QTest::mouseDClick(&f.item, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(opened.empty());

    f.item.configure(ItemFixture::data("s1"), false, std::nullopt);
    QTest::mouseDClick(&f.item, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(opened.size(), 1u);
    // The signal carries both the screen and the project identifier.
    EXPECT_EQ(opened[0], std::pair(Identifier("s1"), Identifier("p1")));
}

TEST(InspectorScreenItem, aScreenWhoseProjectLapsedGivesNoItemData)
{
    // Caches reset after an outage can leave a screen without its project.
    const auto screen = Quendle::Screen::make(Quendle::Identifier("orphan"), "Orphan", "", nullptr, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    // Both a screen with no project and a null screen give empty data, so callers can skip them.
    EXPECT_FALSE(InspectorScreenItem::ScreenData::fromScreen(screen));
    EXPECT_FALSE(InspectorScreenItem::ScreenData::fromScreen(nullptr));
}
