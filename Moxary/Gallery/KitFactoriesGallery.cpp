/*
 * Builds two gallery pages from the kit's factory helpers. The first page stacks captioned groups
 * in a column: labels in plain, width-limited and range-marked forms, a row of boxes and a
 * layer-backed view, one chevron icon tinted four ways, and stock Qt widgets. The second page
 * shows a stack view split into leading, centre and trailing gravity areas with one custom gap. It
 * also shows an anchor layout that places an icon, a title and a subtitle against a card and
 * against each other.
 */
#include "GalleryPanel.h"
#include "GallerySection.h"

#include <Moxary/Views/Kit/AnchorLayout.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Image+Helpers.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/LayerBacking.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/StackView.h>

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace Moxary;

// Group headings use the secondary label colour to set them apart from the samples under them.
QWidget* sectionCaption(const QString& text, QWidget* parent)
{
    return Gallery::caption(text, parent, Colors::secondaryLabelColor());
}

QWidget* factories(QWidget* parent)
{
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* column = new QVBoxLayout(page);

    column->addWidget(sectionCaption(QStringLiteral("Labels: plain, truncated, marked"), page));
    auto* plain = makeLabel(page);
    plain->setPlainText(QStringLiteral("Checkout flow — final screens"));
    column->addWidget(plain);
    auto* truncated = makeLabel(page);
    truncated->setPlainText(
        QStringLiteral("A screen name far too long for the room it is given in a narrow list"));
    // The fixed 180-point width is narrower than the text needs, so the text does not fit the room
    // it is given.
    truncated->setFixedWidth(pt(180));
    column->addWidget(truncated);
    auto* marked = makeLabel(page);
    // The two ranges start at index 0 and index 20 of the text, where "Search" and "screen" begin.
    marked->setHighlightedText(QStringLiteral("Search matches in a screen name"),
        std::vector<Label::Range> { { 0, 6 }, { 20, 6 } });
    column->addWidget(marked);

    column->addWidget(sectionCaption(QStringLiteral("Boxes and backgrounds"), page));
    auto* boxes = new StackView(Qt::Horizontal, page);
    boxes->setDistribution(StackView::Distribution::gravityAreas);
    boxes->setSpacing(pt(8));
    // The three styles vary the fill, whether a second colour is given (only the second style
    // gives one) and the trailing numbers, so each box looks different.
    const Box::Style styles[] = {
        { Colors::controlBackgroundColor(), ColorRef(), false, 0, 0, 1 },
        { Colors::secondaryBackgroundColor(), Colors::separatorColor(), false, 1, 6, 1 },
        { Colors::controlAccent(), ColorRef(), false, 0, 12, 0.5 },
    };
    for (const auto& style : styles) {
        auto* box = makeBox(style, boxes);
        box->setFixedSize(ptSize(60, 36));
        boxes->addArrangedView(box);
    }
    // The last tile comes from the layer-backed helper instead of makeBox, so its background sits
    // beside the boxes for comparison.
    auto* backed = makeLayerBacked<QWidget>(Colors::tertiaryBackgroundColor(), pt(8), boxes);
    backed->setFixedSize(ptSize(60, 36));
    boxes->addArrangedView(backed);
    column->addWidget(boxes);

    column->addWidget(sectionCaption(QStringLiteral("Tinted template icons"), page));
    auto* icons = new StackView(Qt::Horizontal, page);
    icons->setDistribution(StackView::Distribution::gravityAreas);
    icons->setSpacing(pt(6));
    // There is one button per colour and all show the same chevron, so only the tint differs
    // between them.
    for (const auto& color : { Colors::labelColor(), Colors::secondaryLabelColor(),
             Colors::controlAccent(), Colors::xdColor() }) {
        auto* button = new QToolButton(icons);
        button->setAutoRaise(true);
        button->setIconSize(ptSize(16, 16));
        button->setIcon(tinted(AppImages::templateIcon(QStringLiteral("chevron.right")), color));
        icons->addArrangedView(button);
    }
    column->addWidget(icons);

    column->addWidget(
        sectionCaption(QStringLiteral("Plain Qt widgets on the application palette"), page));
    auto* field = new QLineEdit(page);
    field->setPlaceholderText(QStringLiteral("Placeholder"));
    column->addWidget(field);
    column->addWidget(new QPushButton(QStringLiteral("Qt push button"), page));
    // The trailing stretch keeps the groups packed at the top of the page.
    column->addStretch();
    return page;
}

QWidget* layouts(QWidget* parent)
{
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* column = new QVBoxLayout(page);

    column->addWidget(
        sectionCaption(QStringLiteral("Stack with leading, centre and trailing areas"), page));
    // Here makeLayerBacked wraps an existing StackView and hands it back, so bar keeps the
    // StackView type the calls below need.
    auto* bar = makeLayerBacked(
        new StackView(Qt::Horizontal, page), Colors::secondaryBackgroundColor(), pt(6));
    bar->setDistribution(StackView::Distribution::gravityAreas);
    bar->setAlignment(StackView::Alignment::center);
    bar->setEdgeInsets(ptInsets(6, 10, 6, 10));
    bar->setSpacing(pt(6));
    // Each chip is a layer-backed label added to bar under the given gravity. It is returned so
    // that the caller can refer to it, as with the custom spacing below.
    const auto chip = [bar](const QString& text, StackView::Gravity gravity) {
        auto* label = makeLayerBacked<Label>(Colors::controlBackgroundColor(), pt(4), bar);
        label->setPlainText(text);
        label->setContentsMargins(6, 2, 6, 2);
        bar->addView(label, gravity);
        return label;
    };
    auto* first = chip(QStringLiteral("Leading"), StackView::Gravity::leading);
    chip(QStringLiteral("Next"), StackView::Gravity::leading);
    // This gives first a 16-point custom spacing in place of the 6-point default set above.
    bar->setCustomSpacing(pt(16), first);
    chip(QStringLiteral("Centre"), StackView::Gravity::center);
    chip(QStringLiteral("Trailing"), StackView::Gravity::trailing);
    column->addWidget(bar);

    column->addWidget(
        sectionCaption(QStringLiteral("Anchors: pins, centring, sibling edges"), page));
    auto* card = makeLayerBacked<QWidget>(Colors::secondaryBackgroundColor(), pt(8), page);
    card->setFixedHeight(pt(72));
    auto* anchors = new AnchorLayout(card);
    Box::Style accent { Colors::controlAccent(), ColorRef(), false, 0, 6, 1 };
    auto* icon = makeBox(accent, card);
    // The icon is pinned 12 points in from the card's left and top edges and given a fixed 32 by
    // 32 size; in the 72-point card, that leaves 28 points below it.
    anchors->pin(icon, Qt::LeftEdge | Qt::TopEdge, ptInsets(12, 12, 0, 0));
    anchors->setSize(icon, ptSizeF(32, 32));
    auto* title = makeLabel(card);
    title->setPlainText(QStringLiteral("Title beside the icon, truncated at the right pin"));
    // The title starts 8 points right of the icon and shares its top edge. Its right edge is
    // pinned 12 points in from the card, so a long title gets only the width between those two
    // edges.
    anchors->attach(title, AnchorLayout::Edge::left, icon, AnchorLayout::Edge::right, pt(8));
    anchors->attach(title, AnchorLayout::Edge::top, icon, AnchorLayout::Edge::top);
    anchors->pin(title, Qt::RightEdge, ptInsets(0, 0, 0, 12));
    auto* subtitle = makeLabel(card);
    subtitle->setPlainText(QStringLiteral("Under the title"));
    subtitle->setTextColor(Colors::secondaryLabelColor());
    // The subtitle follows the title: it shares the same left edge and sits 2 points below the
    // title's bottom, so moving the icon moves both.
    anchors->attach(subtitle, AnchorLayout::Edge::left, title, AnchorLayout::Edge::left);
    anchors->attach(subtitle, AnchorLayout::Edge::top, title, AnchorLayout::Edge::bottom, pt(2));
    column->addWidget(card);
    column->addStretch();
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(kitFactories, "Labels, boxes and icons", factories)
MOXARY_GALLERY_SECTION(kitLayouts, "Stacks and anchors", layouts)
