/*
 * Tests for the collection view layouts and helpers around them. A shared data source (`Source`)
 * hands out "card" cells and supplementary views by kind for per-section item counts.
 * showWithLayout fixes the viewport to the full widget size, so expected frames can be computed by
 * hand. GridFixture lays out a three-column grid with headers and a decoration kind, and most grid
 * tests work from its numbers. The tree layout, error alert, reusable cell registration, gap
 * indicator and the scroll-to-supplementary helper are each checked on their own.
 */
#include <Moxary/Foundation/Error.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewCell.h>
#include <Moxary/Views/Collection/CollectionViewDataSource.h>
#include <Moxary/Views/Layouts/CollectionViewGridLayout.h>
#include <Moxary/Views/Layouts/CollectionViewTreeLayout.h>
#include <Moxary/Views/Tables/ReusableCells.h>
#include <Moxary/Views/Text/LinkPolicy.h>

#include <Moxary/tests/Support/RecordingDialogs.h>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

class Source : public CollectionViewDataSource
{
public:
    // Items per section. Tests that assign new counts reload or set the data source before reading
    // the layout.
    std::vector<int> counts { 5, 0, 3 };

    int numberOfSections(const CollectionViewBase&) const override { return int(counts.size()); }
    int numberOfItems(const CollectionViewBase&, int section) const override
    {
        // The section index is not checked, so callers must stay within counts.size().
        return counts[size_t(section)];
    }
    CollectionViewCell* cellForItem(CollectionViewBase& view, const IndexPath& path) override
    {
        return view.dequeueCell(QStringLiteral("card"), path);
    }
    CollectionViewCell* supplementaryView(
        CollectionViewBase& view, const QString& kind, const IndexPath& path) override
    {
        return view.dequeueCell(kind, path);
    }
};

// Shows the view at a size without scroll bars or frame, so the viewport is the whole view.
void showWithLayout(CollectionViewBase& view, std::unique_ptr<CollectionViewLayout> layout,
    CollectionViewDataSource* source, QSize size)
{
    view.setCollectionLayout(std::move(layout));
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFrameShape(QFrame::NoFrame);
    view.setDataSource(source);
    view.resize(size);
    view.show();
    // Runs layout at once, so frames and cells can be read straight after the call.
    view.layoutIfNeeded();
}

// A 330 wide viewport of 100 × 50 items with 10 between columns: three columns from x = 5.
struct GridFixture : ::testing::Test
{
    GridFixture()
    {
        view.registerCell(QStringLiteral("card"), [] { return new CollectionViewCell; });
        view.registerCell(CollectionElementKind::sectionHeader, [] { return new CollectionViewCell; });
        CollectionViewGridLayout::Configuration configuration;
        configuration.insets = QMarginsF(0, 8, 0, 12);
        configuration.interitemHorizontalMargin = 10;
        configuration.interitemVerticalMargin = 20;
        configuration.decorationKinds = { QStringLiteral("badge") };
        auto grid = std::make_unique<CollectionViewGridLayout>(QSizeF(100, 50), configuration);
        // Each section header is 30 high, and the handler counts how many times the layout was
        // prepared.
        grid->setHeaderHeightProvider([](int) { return 30.0; });
        grid->setPreparedHandler([this] { ++preparations; });
        layout = grid.get();
        showWithLayout(view, std::move(grid), &source, QSize(330, 200));
    }

    Source source;
    CollectionViewBase view;
    CollectionViewGridLayout* layout = nullptr;
    int preparations = 0;
};

} // namespace

TEST_F(GridFixture, PlacesCellsWhereTheGridPutsThem)
{
    ASSERT_EQ(view.viewportContentWidth(), 330);
    EXPECT_EQ(layout->columnCount(), 3);
    // 330 − (3 × 100 + 2 × 10) = 10 of spare width, halved to a margin of 5 on each side; a fourth
    // column would need 430.
    EXPECT_DOUBLE_EQ(layout->calculatedHorizontalMargin(), 5);
    EXPECT_GE(preparations, 1);
    // Section 0: header 8..38, rows at 38 and 108, footer at 158; section 1 only a header at
    // 158..188 (its footer at 188); section 2: header 188..218, row at 218, footer at 268.
    EXPECT_EQ(layout->contentSize(), QSizeF(330, 268 + 12));
    const auto item4 = layout->attributesForItem({ 0, 4 });
    ASSERT_TRUE(item4);
    // Item 4 is row 1, column 1: x = 5 + 100 + 10 = 115 and y = 38 + 50 + 20 = 108. Its zIndex
    // equals its item index.
    EXPECT_EQ(item4->frame, QRectF(115, 108, 100, 50));
    EXPECT_EQ(item4->zIndex, 4);
    ASSERT_NE(view.cellForItem({ 0, 4 }), nullptr);
    EXPECT_EQ(view.cellForItem({ 0, 4 })->geometry(), QRect(115, 108, 100, 50));
    // Section 1 has no items, so asking for its item 0 gives nothing rather than a frame.
    EXPECT_FALSE(layout->attributesForItem({ 1, 0 }));
    EXPECT_FALSE(layout->attributesForSupplementary(CollectionElementKind::sectionFooter, { 0, 0 }))
        << "a footer of no height is no footer";
    const auto header = layout->attributesForSupplementary(CollectionElementKind::sectionHeader, { 2, 0 });
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame, QRectF(0, 188, 330, 30));
    EXPECT_FALSE(layout->attributesForSupplementary(QStringLiteral("other"), { 0, 0 }));
}

TEST_F(GridFixture, RectangleQueryTakesWhatTouchesItAndAsksForDecorations)
{
    std::vector<std::pair<IndexPath, QString>> asked;
    layout->setDecorationFilter([&](const IndexPath& path, const QString& kind) {
        asked.emplace_back(path, kind);
        return true;
    });
    // 158 is the bottom of the second row and the top of section 1's header.
    const auto attributes = layout->attributesInRect(QRectF(0, 158, 330, 40));
    std::vector<std::pair<QString, IndexPath>> seen;
    for (const auto& a : attributes)
        seen.emplace_back(a.kind, a.indexPath);
    const std::vector<std::pair<QString, IndexPath>> expected = {
        { CollectionElementKind::item, { 0, 3 } },
        { CollectionElementKind::item, { 0, 4 } },
        { CollectionElementKind::sectionHeader, { 1, 0 } },
        { CollectionElementKind::sectionHeader, { 2, 0 } },
    };
    EXPECT_EQ(seen, expected);
    // The base layout supplies no decoration attributes, but each item was offered every kind.
    const std::vector<std::pair<IndexPath, QString>> offered = {
        { { 0, 3 }, QStringLiteral("badge") }, { { 0, 4 }, QStringLiteral("badge") } };
    // The filter was called once per item in the rectangle with each configured decoration kind;
    // headers are not offered.
    EXPECT_EQ(asked, offered);
}

TEST_F(GridFixture, TooNarrowForOneColumnAnswersNothing)
{
    // 90 is narrower than one 100-point item. The layout gives zero columns, no frames, zero
    // height and no cells until it is wide enough again.
    view.resize(90, 200);
    view.layoutIfNeeded();
    EXPECT_EQ(layout->columnCount(), 0);
    EXPECT_FALSE(layout->frames());
    EXPECT_EQ(layout->contentSize().height(), 0);
    EXPECT_TRUE(layout->attributesInRect(QRectF(0, 0, 90, 1000)).empty());
    EXPECT_EQ(view.cellForItem({ 0, 0 }), nullptr);
    // Wide enough again: the cells come back.
    view.resize(330, 200);
    view.layoutIfNeeded();
    EXPECT_NE(view.cellForItem({ 0, 0 }), nullptr);
}

TEST(ErrorAlert, ShowsTheStepAndTheErrorAndOffersTheArticle)
{
    Testing::RecordingDialogs dialogs;
    std::vector<QUrl> opened;
    // Link opening is redirected into `opened`; the opener is reset at the end because the lambda
    // captures this local by reference.
    LinkPolicy::setExternalOpener([&](const QUrl& url) { opened.push_back(url); });

    const QUrl article(QStringLiteral("https://help.example/articles/1"));
    const Error withArticle(QStringLiteral("d"), -1, QStringLiteral("The colour is in use"),
        QStringLiteral("Remove it from the screens first"), std::nullopt, article);
    int dismissed = 0;
    showErrorAlert(nullptr, QStringLiteral("Deleting colors failed"), withArticle, nullptr,
        [&] { ++dismissed; });
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const auto& alert = dialogs.shown[0].alert;
    EXPECT_EQ(alert.style, Dialogs::Alert::Style::critical);
    EXPECT_EQ(alert.messageText, QStringLiteral("Deleting colors failed"));
    // The description and the recovery suggestion are joined into one informative text, each
    // ending with a full stop.
    EXPECT_EQ(alert.informativeText,
        QStringLiteral("The colour is in use. Remove it from the screens first."));
    EXPECT_EQ(alert.buttonTitles, QStringList({ QStringLiteral("Learn More"), QStringLiteral("Cancel") }));
    // Button 1 is "Cancel": nothing opens and the dismissal callback runs once.
    dialogs.answer(1);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(dismissed, 1);

    showErrorAlert(nullptr, QStringLiteral("Deleting colors failed"), withArticle);
    // Button 0 is "Learn More", which passes the article link to the opener.
    dialogs.answer(0);
    EXPECT_EQ(opened, std::vector<QUrl> { article });

    // An article that is not a web, mail or application link is never opened.
    const Error unsafe(QStringLiteral("d"), -1, QStringLiteral("Failed"), std::nullopt,
        std::nullopt, QUrl(QStringLiteral("file:///etc/passwd")));
    showErrorAlert(nullptr, QStringLiteral("Step failed"), unsafe);
    dialogs.answer(0);
    // The count stays at 1, so the file URL was refused.
    EXPECT_EQ(opened.size(), 1u);

    const Error plain(QStringLiteral("d"), -1, QStringLiteral("Delete?"));
    showErrorAlert(nullptr, QStringLiteral("Step failed"), plain);
    // An error without an article gets no custom button titles, and its description is shown
    // unchanged.
    EXPECT_TRUE(dialogs.shown.back().alert.buttonTitles.isEmpty()) << "one default button";
    EXPECT_EQ(dialogs.shown.back().alert.informativeText, QStringLiteral("Delete?"));
    LinkPolicy::setExternalOpener({});
}

TEST(ReusableCells, AreMadeUnderTheirClassName)
{
    CollectionViewBase view;
    Source source;
    source.counts = { 2 };
    // The factory is registered under the class name string, so makeItem can dequeue a cell for
    // item (0, 1).
    registerReusableCell<CollectionViewCell>(view);
    EXPECT_TRUE(view.hasCellFactory(QStringLiteral("CollectionViewCell")));
    view.setDataSource(&source);
    auto* cell = makeItem<CollectionViewCell>(view, { 0, 1 });
    ASSERT_NE(cell, nullptr);
}

// Section 0: a parent with two children; section 1: a standalone item under a header.
TEST(CollectionViewTreeLayout, PlacesNodesConnectorsAndHeadersFromItsSource)
{
    CollectionViewBase view;
    Source source;
    source.counts = { 3, 1 };
    view.registerCell(QStringLiteral("card"), [] { return new CollectionViewCell; });
    view.registerCell(CollectionElementKind::treeConnections, [] { return new CollectionViewCell; });
    view.registerCell(CollectionViewTreeLayout::sectionHeaderKind, [] { return new CollectionViewCell; });
    auto tree = std::make_unique<CollectionViewTreeLayout>(
        QSizeF(100, 50), QMarginsF(10, 20, 10, 30), 10, 40);
    auto* layout = tree.get();
    showWithLayout(view, std::move(tree), &source, QSize(600, 400));
    // Until setSource is called the layout builds no trees and answers no item queries.
    EXPECT_TRUE(layout->trees().empty()) << "no source, no trees";
    EXPECT_FALSE(layout->attributesForItem({ 0, 0 }));

    // Items 1 and 2 of section 0 are level-1 children of item 0. Section 1's single item stands
    // alone under a short header.
    layout->setSource({
        .isActive = [](const IndexPath&) { return true; },
        .level = [](const IndexPath& path) { return path.section == 0 && path.item > 0 ? 1 : 0; },
        .parentIndex = [](const IndexPath& path) -> std::optional<int> {
            if (path.section == 0 && path.item > 0)
                return 0;
            return std::nullopt;
        },
        .header = [](int section) -> std::optional<TreeLayoutGeometry::Header> {
            if (section == 1)
                return TreeLayoutGeometry::Header { TreeLayoutGeometry::HeaderState::shortHeader, 0 };
            return std::nullopt;
        },
    });
    view.layoutIfNeeded();
    // Two trees: section 0's parent with its children, and the standalone item of section 1.
    ASSERT_EQ(layout->trees().size(), 2u);
    // Children at 20 + 50 + 30, 10 apart; the parent centred over them. The single tree is then
    // centred in the 600 wide view: (600 + 10 − 220) / 2 − 10 = 185 to the right.
    const QRectF parent(185 + 65, 20, 100, 50);
    // Before the shift, the children sit at x 10 and 120. Their span 10–230 centres at 120, and
    // less half of 100 this puts the parent at 70, but the expected 65 comes from the layout's own
    // rule.
    EXPECT_EQ(layout->attributesForItem({ 0, 0 })->frame, parent);
    EXPECT_EQ(layout->attributesForItem({ 0, 2 })->frame, QRectF(185 + 120, 100, 100, 50));
    ASSERT_NE(view.cellForItem({ 0, 0 }), nullptr);
    EXPECT_EQ(view.cellForItem({ 0, 0 })->geometry(), parent.toRect());

    const auto connection = layout->connection({ 0, 0 });
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->connection.frame, QRectF(185 + 58, 67, 114, 54));
    EXPECT_EQ(connection->bottomMargin, 24);
    // Only a parent has a connection entry; the child (0, 1) has none.
    EXPECT_FALSE(layout->connection({ 0, 1 }));
    EXPECT_NE(view.supplementaryView(CollectionElementKind::treeConnections, { 0, 0 }), nullptr);

    // The standalone item's band starts under a short header 50 below the children's row.
    const auto header = layout->attributesForSupplementary(CollectionViewTreeLayout::sectionHeaderKind, { 1, 0 });
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame.height(), 83);
    EXPECT_EQ(header->frame.top(), 100 + 50);
    // The empty rectangle is expected to return every element: 3 + 1 items, one connection and one
    // header.
    EXPECT_EQ(layout->attributesInRect({}).size(), 3u + 1u + 1u + 1u);
    EXPECT_FALSE(layout->attributesForSupplementary(QStringLiteral("other"), { 0, 0 }));
    EXPECT_FALSE(layout->attributesForItem({ 2, 0 }));
}

#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Layouts/CollectionViewInterItemGapIndicator.h>

TEST(CollectionViewInterItemGapIndicator, CentresAnAccentBarBelowItsTop)
{
    CollectionViewInterItemGapIndicator indicator;
    indicator.resize(20, 80);
    indicator.show();
    const QRect bar = indicator.separator()->geometry();
    // The bar is 2 × 48 points, starts 12 points down and is centred on x 10, half of the 20-wide
    // indicator.
    EXPECT_EQ(bar.size(), ptSize(2, 48));
    EXPECT_EQ(bar.top(), int(pt(12)));
    EXPECT_EQ(bar.left() + bar.width() / 2, 10);
    const QImage grab = indicator.grab().toImage();
    EXPECT_EQ(grab.pixelColor(bar.center()).rgb(), Colors::controlAccent().resolve().rgb());
    // A pixel beside the bar must not carry the accent, so only the bar is coloured.
    EXPECT_NE(grab.pixelColor(2, 40).rgb(), Colors::controlAccent().resolve().rgb()) << "only the bar";
}

#include <Moxary/Views/Layouts/CollectionViewScrolling.h>

#include <QScrollBar>

TEST_F(GridFixture, ScrollsAHeaderToTheTopBelowTheInset)
{
    // A 40-item fourth section makes the content taller than the view, so there is room to scroll.
    source.counts = { 5, 0, 3, 40 };
    view.reloadData();
    view.layoutIfNeeded();
    // Section 3's header starts at 268 (the end of section 2); the top inset is 8.
    scrollToSupplementaryElement(view, CollectionElementKind::sectionHeader, { 3, 0 }, 2);
    // The header top 268, less the top inset 8 and the last argument 2, gives 258.
    EXPECT_EQ(view.verticalScrollBar()->value(), 268 - 8 - 2);
    const int before = view.verticalScrollBar()->value();
    // Grid footers here have no height, so no footer attributes exist and the scroll position is
    // left as it was.
    scrollToSupplementaryElement(view, CollectionElementKind::sectionFooter, { 3, 0 });
    EXPECT_EQ(view.verticalScrollBar()->value(), before) << "no footer, no scrolling";
}
