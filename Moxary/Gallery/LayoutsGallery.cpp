/*
 * Builds the layouts gallery page, with four samples side by side: a grid collection view, a lone
 * gap indicator, a tree collection view and a flowing tag grid. Both collection views use one data
 * source class. It reports item counts per section and hands out cells dequeued by kind, so the
 * layout object alone decides where tiles, headers and tree connectors go. Tiles and captions
 * paint from their index paths. Connectors ask the tree layout for their geometry at paint time.
 */
#include "GallerySection.h"

#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewCell.h>
#include <Moxary/Views/Collection/CollectionViewDataSource.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Layouts/CollectionViewGridLayout.h>
#include <Moxary/Views/Layouts/CollectionViewInterItemGapIndicator.h>
#include <Moxary/Views/Layouts/CollectionViewTreeLayout.h>
#include <Moxary/Views/Layouts/GridView.h>
#include <Moxary/Views/Kit/Box.h>

#include <QHBoxLayout>
#include <QPainter>

namespace {

using namespace Moxary;

// Each tile draws a rounded card, a colour band over its upper part and a one-based label in its
// lower part; for example, item 2 of section 0 reads "1.3".
class Tile : public CollectionViewCell
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& palette = Colors::paletteColors();
        const QRectF tile = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::secondaryBackgroundColor().resolve());
        painter.drawRoundedRect(tile, pt(6), pt(6));
        // The colour index is section * 3 + item, wrapped by the palette size. Were the palette
        // six colours long, item 4 of section 1 would take 1 * 3 + 4 = 7, that is colour 1.
        painter.setBrush(palette[size_t(indexPath().section * 3 + indexPath().item) % palette.size()]);
        painter.drawRoundedRect(tile.adjusted(4, 4, -4, -tile.height() * 0.4), pt(4), pt(4));
        painter.setPen(Colors::labelColor().resolve());
        painter.drawText(tile.adjusted(6, tile.height() * 0.6, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("%1.%2").arg(indexPath().section + 1).arg(indexPath().item + 1));
    }
};

// A supplementary cell that fills %1 in its text with the one-based section number, so "Section
// %1" in section 0 reads "Section 1".
class Caption : public CollectionViewCell
{
public:
    explicit Caption(QString text)
        : m_text(std::move(text))
    { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(Colors::secondaryLabelColor().resolve());
        painter.drawText(rect().adjusted(pt(8), 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
            m_text.arg(indexPath().section + 1));
    }

private:
    QString m_text;
};

// The connector of one parent: a stem from the parent, a bar, and a drop to each child.
class Connector : public CollectionViewCell
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        // With no view, or when the view's layout is not a tree layout, the connector draws
        // nothing.
        const auto* layout = dynamic_cast<const CollectionViewTreeLayout*>(
            collectionView() ? collectionView()->collectionLayout() : nullptr);
        const auto geometry = layout ? layout->connection(indexPath()) : std::nullopt;
        if (!geometry)
            return;
        QPainter painter(this);
        painter.setPen(QPen(Colors::separatorColor().resolve(), pt(2)));
        const qreal height = geometry->connection.frame.height();
        // The connector's points are measured upward from its bottom edge.
        const qreal bar = height - geometry->bottomMargin;
        // The stem runs from the top edge down to the bar at the root's x, and each child's drop
        // runs from the bar to the bottom edge at that child's x.
        const qreal rootX = geometry->connection.root.x();
        painter.drawLine(QPointF(rootX, 0), QPointF(rootX, bar));
        // lo and hi start at the root, so the bar always reaches the stem even when every child
        // lies to one side of it.
        qreal lo = rootX, hi = rootX;
        for (const QPointF& node : geometry->connection.nodes) {
            painter.drawLine(QPointF(node.x(), bar), QPointF(node.x(), height));
            lo = std::min(lo, node.x());
            hi = std::max(hi, node.x());
        }
        painter.drawLine(QPointF(lo, bar), QPointF(hi, bar));
    }
};

// A data source driven by a vector of item counts: its size is the section count and entry i is
// the number of items in section i. For example, {5, 4} gives sections of 5 and 4 items.
class Counts : public CollectionViewDataSource
{
public:
    Counts(std::vector<int> counts, QObject* parent)
        : CollectionViewDataSource(parent)
        , m_counts(std::move(counts))
    { }

    int numberOfSections(const CollectionViewBase&) const override { return int(m_counts.size()); }
    int numberOfItems(const CollectionViewBase&, int section) const override
    {
        // section must lie within the counts vector, because it is indexed without a check.
        return m_counts[size_t(section)];
    }
    CollectionViewCell* cellForItem(CollectionViewBase& view, const IndexPath& path) override
    {
        return view.dequeueCell(QStringLiteral("tile"), path);
    }
    CollectionViewCell* supplementaryView(
        CollectionViewBase& view, const QString& kind, const IndexPath& path) override
    {
        // The kind string is also the registration name, so headers and connectors come from the
        // cells registered under those kinds below.
        return view.dequeueCell(kind, path);
    }

private:
    std::vector<int> m_counts;
};

CollectionViewBase* makeView(QWidget* parent, std::vector<int> counts)
{
    auto* view = new CollectionViewBase(parent);
    // Every view made here gets the tile cell; callers register any supplementary kinds they need.
    view->registerCell(QStringLiteral("tile"), [] { return new Tile; });
    // The data source has the view as its QObject parent, so it is deleted with the view.
    view->setDataSource(new Counts(std::move(counts), view));
    view->setMinimumSize(ptSize(360, 320));
    return view;
}

QWidget* layouts(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* row = new QHBoxLayout(page);

    // A grid of two sections with headers; the third item of the first is taller.
    auto* grid = makeView(page, { 5, 4 });
    grid->registerCell(CollectionElementKind::sectionHeader,
        [] { return new Caption(QStringLiteral("Section %1")); });
    CollectionViewGridLayout::Configuration configuration;
    configuration.insets = ptInsets(0, 12, 12, 12);
    configuration.interitemHorizontalMargin = pt(12);
    configuration.interitemVerticalMargin = pt(12);
    auto gridLayout = std::make_unique<CollectionViewGridLayout>(ptSizeF(90, 64), configuration);
    // Every section header is 28 points tall, whatever the section.
    gridLayout->setHeaderHeightProvider([](int) { return pt(28); });
    // The provider overrides the size given to the constructor; only path {0, 2} returns 90 by 90.
    gridLayout->setItemSizeProvider([](const IndexPath& path) {
        return path == IndexPath { 0, 2 } ? ptSizeF(90, 90) : ptSizeF(90, 64);
    });
    grid->setCollectionLayout(std::move(gridLayout));
    row->addWidget(grid, 1);

    // The gap indicator on its own, at the size a grid gives it between two items.
    auto* gap = new CollectionViewInterItemGapIndicator(page);
    gap->setFixedSize(ptSize(12, 72));
    row->addWidget(gap, 0, Qt::AlignTop);

    // A styleguide tree (a parent, three children, one grandchild) and two standalone items
    // under a header.
    auto* trees = makeView(page, { 5, 1, 1 });
    trees->registerCell(CollectionElementKind::treeConnections, [] { return new Connector; });
    trees->registerCell(CollectionViewTreeLayout::sectionHeaderKind,
        [] { return new Caption(QStringLiteral("Standalone")); });
    auto treeLayout = std::make_unique<CollectionViewTreeLayout>(
        ptSizeF(72, 56), ptInsets(16, 12, 60, 12), pt(12), pt(32));
    // Both tables are indexed by item within section 0. Item 0 is the root, items 1 to 3 hang
    // under it, and item 4 hangs under item 2 at level 2. The tables are static so the
    // capture-less lambdas below can read them.
    static const int levels[] = { 0, 1, 1, 1, 2 };
    static const int parents[] = { -1, 0, 0, 0, 2 };
    treeLayout->setSource({
        .isActive = [](const IndexPath&) { return true; },
        .level = [](const IndexPath& path) { return path.section == 0 ? levels[path.item] : 0; },
        .parentIndex = [](const IndexPath& path) -> std::optional<int> {
            if (path.section != 0 || parents[path.item] < 0)
                return std::nullopt;
            return parents[path.item];
        },
        .header = [](int section) -> std::optional<TreeLayoutGeometry::Header> {
            // Only section 1 gets a header, in the short state with 0 as its second field;
            // sections 0 and 2 have none.
            if (section != 1)
                return std::nullopt;
            return TreeLayoutGeometry::Header { TreeLayoutGeometry::HeaderState::shortHeader, 0 };
        },
    });
    trees->setCollectionLayout(std::move(treeLayout));
    row->addWidget(trees, 1);

    // A flowing grid of tags of different widths, centred, with the insertion bar shown.
    auto* tags = new GridView(page);
    std::vector<QWidget*> chips;
    const int widths[] = { 48, 72, 40, 96, 56, 64, 44 };
    // Chips cycle through the palette colours by index and take their widths, in points, from the
    // table; each is 20 points tall.
    for (size_t i = 0; i < std::size(widths); ++i) {
        auto* chip = makeBox({ Colors::paletteColors()[i % Colors::paletteColors().size()],
            Qt::transparent, false, 0, pt(10), 1 });
        // Chips are sized before setViews, so each enters the grid with its width already set.
        chip->resize(ptSize(widths[i], 20));
        chips.push_back(chip);
    }
    tags->setViews(chips);
    tags->setGridLayout(GridView::Layout::centerAligned);
    // The fixed 220-point width makes the chips flow onto several rows, since their widths alone
    // add up to 420.
    tags->setFixedWidth(int(pt(220)));
    // The insertion bar is placed by hand, 2 by 20 points at (22, 12), and shown, since no drag is
    // in progress.
    tags->draggingIndicatorView()->setGeometry(QRect(QPoint(int(pt(22)), int(pt(12))), ptSize(2, 20)));
    tags->draggingIndicatorView()->show();
    row->addWidget(tags, 0, Qt::AlignTop);
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(layouts, "Grid and tree layouts", layouts)
