/*
 * Builds the gallery page for collection indicators and views. A row holds section-divide and
 * section-collapse indicators in plain and hovered states, followed by a flashed header panel.
 * Below the row, a split view pairs a grid-pattern area that hosts a document panel with an
 * inspector panel. Each indicator has a fixed size and is added left to right, so the row reads as
 * a table of states. The page registers itself at static initialisation through the section macro
 * at the end.
 */
#include "GalleryPanel.h"
#include "GallerySection.h"

#include <Moxary/Views/Collection/CollectionViewSectionDivideIndicator.h>
#include <Moxary/Views/Collection/GridPatternView.h>
#include <Moxary/Views/Collection/Highlightable.h>
#include <Moxary/Views/Collection/SectionCollapseIndicator.h>
#include <Moxary/Views/Collection/SplitView.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using namespace Moxary;

// Minimal section model whose one answer is whether it is collapsed, so a collapse indicator can
// be configured without a real collection behind it.
class Section : public SectionHeaderViewSectionRepresenting
{
public:
    explicit Section(bool collapsed)
        : m_collapsed(collapsed)
    { }
    bool isCollapsed() const override { return m_collapsed; }

private:
    bool m_collapsed;
};

// Shows an indicator in its hover look, as the pointer would.
void hover(QWidget* indicator)
{
    // All three positions sit a couple of units inside the widget, so the enter event lands within
    // the indicator's bounds.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(indicator, &enter);
}

QWidget* indicators(QWidget* parent)
{
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* layout = new QVBoxLayout(page);

    auto* row = new QHBoxLayout;
    for (bool hovered : { false, true }) {
        auto* divide = new CollectionViewSectionDivideIndicator(page);
        divide->setFixedSize(ptSize(24, 200));
        row->addWidget(divide);
        if (hovered)
            hover(divide);
    }
    // Two collapsed states times two hover states give four collapse indicators, in the order
    // expanded plain, expanded hovered, collapsed plain, collapsed hovered.
    for (bool collapsed : { false, true }) {
        for (bool hovered : { false, true }) {
            auto* collapse = new SectionCollapseIndicator(page);
            collapse->setFixedSize(ptSize(20, 200));
            // Each indicator reads its collapsed state from a Section of its own, made for it
            // here.
            collapse->configure(std::make_shared<Section>(collapsed));
            row->addWidget(collapse);
            if (hovered)
                hover(collapse);
        }
    }
    auto* header = new Moxary::Gallery::GalleryPanel(
        Colors::secondaryBackgroundColor(), QStringLiteral("Highlighted header"), page);
    header->setFixedSize(ptSize(220, 32));
    row->addWidget(header, 0, Qt::AlignTop);
    // The stretch keeps the indicators and header packed at the left instead of spread across the
    // width.
    row->addStretch();
    layout->addLayout(row);
    // With motion on, the flash holds for a second and fades; the gallery shows its first frame.
    highlight(header);

    auto* split = new SplitView(Qt::Horizontal, page);
    // The grid view is a child of the split and itself hosts the document panel, which is set
    // below as its document view.
    auto* grid = new GridPatternView(20, 0, Colors::secondaryBackgroundColor(), split);
    auto* document = new Moxary::Gallery::GalleryPanel(
        Colors::backgroundColor(), QStringLiteral("Document"), grid);
    document->resize(ptSize(120, 80));
    grid->setDocumentView(document);
    split->addWidget(grid);
    split->addWidget(new Moxary::Gallery::GalleryPanel(
        Colors::backgroundColor(), QStringLiteral("Inspector"), split));
    split->setMinimumHeight(ptInt(180));
    // Stretch factor 1 gives all spare height to the split, so the indicator row stays at its
    // natural height.
    layout->addWidget(split, 1);
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(
    collectionIndicators, "Collection indicators, grid and split views", indicators)
