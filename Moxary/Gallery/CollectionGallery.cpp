/*
 * Builds the collection view page. The flow layout shows a Recent section of 4 cards and an All
 * screens section of 200, with two items preselected. Below it, the selection-rectangle and
 * dragged-item placeholder indicators are shown on their own with labels. Screens answers the
 * counts and dequeues every item as a Card; section headers come from the Header cell registered
 * for the header kind, and the flow layout gives them their height.
 */
#include "GalleryPanel.h"
#include "GallerySection.h"

#include <Moxary/Views/Collection/CollectionFlowLayout.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewCell.h>
#include <Moxary/Views/Collection/CollectionViewSelectionRectIndicator.h>
#include <Moxary/Views/Collection/DraggedItemPlaceholderView.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace Moxary;

// A card like the features' ones: a coloured thumbnail, a title and a button, with the selection
// drawn active while the collection view is emphasized and inactive otherwise.
class Card : public CollectionViewCell
{
public:
    Card()
    {
        auto* layout = new QVBoxLayout(this);
        // The large top inset keeps the button row below the painted thumbnail.
        layout->setContentsMargins(ptInsets(64, 8, 8, 8));
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        m_open = new QPushButton(QStringLiteral("Open"), this);
        // Sized to its word rather than the style's wide default, leaving the title its room.
        m_open->setFixedWidth(m_open->fontMetrics().horizontalAdvance(m_open->text()) + pt(24));
        row->addWidget(m_open);
        layout->addLayout(row);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& palette = Colors::paletteColors();
        // Thumbnail colours cycle through the palette by item index, so items n and n plus the
        // palette size share a colour.
        const QColor thumbnail = palette[size_t(indexPath().item) % palette.size()];
        const QRectF card = QRectF(rect()).adjusted(2, 2, -2, -2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::secondaryBackgroundColor().resolve());
        painter.drawRoundedRect(card, pt(6), pt(6));
        painter.setBrush(isHovered() ? thumbnail.lighter(115) : thumbnail);
        // The thumbnail is inset 6 at the sides and top and ends 56 below the card's top. With the
        // card at y 2, it spans y 8 to 58 whatever the cell's height.
        painter.drawRoundedRect(card.adjusted(6, 6, -6, -(card.height() - 56)), pt(4), pt(4));
        if (isSelected()) {
            const ColorRef ring = collectionView()->isEmphasized()
                ? Colors::controlAccent()
                : Colors::unemphasizedSelectedContentBackgroundColor();
            painter.setPen(QPen(ring.resolve(), pt(2)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(card, pt(6), pt(6));
        }
        // The title takes the room left of the button and is elided there, never drawn under it.
        painter.setPen(Colors::labelColor().resolve());
        // The title starts 62 below the card's top, just under the thumbnail, and ends 4 points
        // short of the button's left edge.
        QRectF title = card.adjusted(8, 62, 0, -6);
        title.setRight(m_open->geometry().left() - pt(4));
        painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(QStringLiteral("Screen %1").arg(indexPath().item + 1),
                Qt::ElideRight, int(title.width())));
    }

private:
    QPushButton* m_open;
};

class Header : public CollectionViewCell
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(Colors::secondaryLabelColor().resolve());
        // Section 0 is labelled Recent; any other section is labelled All screens.
        painter.drawText(rect().adjusted(12, 0, 0, 0), Qt::AlignVCenter,
            indexPath().section == 0 ? QStringLiteral("Recent") : QStringLiteral("All screens"));
    }
};

class Screens : public CollectionViewDataSource
{
public:
    using CollectionViewDataSource::CollectionViewDataSource;

    int numberOfSections(const CollectionViewBase&) const override { return 2; }
    int numberOfItems(const CollectionViewBase&, int section) const override
    {
        // Section 0 holds 4 items and any other section holds 200.
        return section == 0 ? 4 : 200;
    }
    CollectionViewCell* cellForItem(CollectionViewBase& view, const IndexPath& path) override
    {
        // Every item in both sections is a card, dequeued by the identifier registered in
        // collectionView.
        return view.dequeueCell(QStringLiteral("card"), path);
    }
};

QWidget* collectionView(QWidget* parent)
{
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* layout = new QVBoxLayout(page);

    auto* view = new CollectionViewBase(page);
    // Cells are registered before the data source is set, so every identifier it dequeues already
    // exists.
    view->registerCell(QStringLiteral("card"), [] { return new Card; });
    view->registerCell(CollectionElementKind::sectionHeader, [] { return new Header; });
    auto flow = std::make_unique<CollectionFlowLayout>();
    flow->setItemSize(ptSizeF(160, 100));
    flow->setSpacing(pt(12), pt(12));
    flow->setInsets(QMarginsF(pt(12), 0, pt(12), pt(12)));
    flow->setHeaderHeight(pt(32));
    view->setCollectionLayout(std::move(flow));
    view->setDataSource(new Screens(view));
    // Two items start selected, so the selection ring shows without a click.
    view->setSelectedIndexPaths({ { 0, 1 }, { 1, 2 } });
    view->setMinimumSize(ptSize(560, 300));
    layout->addWidget(view, 1);

    // The two indicator views on their own, on the collection view's background, at sizes the
    // layouts give them.
    auto* backdrop = new Moxary::Gallery::GalleryPanel(page);
    auto* indicators = new QHBoxLayout(backdrop);
    auto* band = new CollectionViewSelectionRectIndicator(backdrop);
    band->setFixedSize(ptSize(120, 60));
    auto* placeholder = new DraggedItemPlaceholderView(backdrop);
    placeholder->setFixedSize(ptSize(160, 100));
    // Each indicator follows a labelled GalleryPanel, and the trailing stretch keeps the row
    // left-aligned.
    indicators->addWidget(
        new Moxary::Gallery::GalleryPanel(backdrop, QStringLiteral("Selection rectangle")));
    indicators->addWidget(band);
    indicators->addWidget(
        new Moxary::Gallery::GalleryPanel(backdrop, QStringLiteral("Dragged-item placeholder")));
    indicators->addWidget(placeholder);
    indicators->addStretch();
    layout->addWidget(backdrop);
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(collection, "Collection view", collectionView)
