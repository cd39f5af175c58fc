/*
 * Builds the face of one grid cell and lays it out by hand in layoutViews, which each setter that
 * changes sizes or visibility calls again. Every box ignores the mouse so clicks reach the cell,
 * except the status-tag box, whose hover events this view filters to show or hide the tag's title.
 * updateAppearance recolours the border, placeholder and name by whether the image view holds a
 * loaded image, and it runs again when the image view reports loaded or failed. Drop-target mode
 * shrinks the image and shows the hint and the shadow.
 */
#include "ScreenCollectionViewItemView.h"

#include <Moxary/Views/Controls/DottedButton.h>
#include <Moxary/Views/Controls/ImageView.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <Quendle/Color.h>
#include <Quendle/Tag.h>

#include <QEvent>

#include <algorithm>

namespace Moxary {

namespace {

// Every box starts transparent for mouse events. Callers pass a default ColorRef ({}) for a fill
// or border they do not set here.
Box* makeBox(const ColorRef& fill, const ColorRef& border, qreal borderWidth, qreal cornerRadius,
    QWidget* parent)
{
    auto* box = new Box(parent);
    box->setFillColor(fill);
    box->setBorderColor(border);
    box->setBorderWidth(borderWidth);
    box->setCornerRadius(cornerRadius);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

// A tag without a colour of its own.
const QColor defaultTagColor(193, 190, 193);

} // namespace

// Siblings created later stack above earlier ones, so the shadow and placeholder lie under the
// image, the border and selection frame over it, and the tag, hint and variant indicator on top.
ScreenCollectionViewItemView::ScreenCollectionViewItemView(QWidget* parent)
    : QWidget(parent)
    , m_nameLabel(makeLabel(systemFont(12), Colors::labelColor(), this))
    , m_dateLabel(makeLabel(systemFont(12), Colors::secondaryLabelColor(), this))
    , m_shadowBox(makeBox(Colors::secondaryBackgroundColor(), {}, 0, 2, this))
    , m_placeholderBox(makeBox({}, {}, 0, 0, this))
    , m_imageView(new ImageView(this))
    , m_borderBox(makeBox({}, Colors::separatorColor(), 1, 0, this))
    , m_selectionBox(makeBox({}, {}, 3, 2, this))
    , m_statusTagBox(makeBox(Colors::backgroundColor(), Colors::controlBackgroundColor(), 1, 10, this))
    , m_statusTagButton(new DottedButton(m_statusTagBox))
    , m_addVariantHintBox(makeBox(Colors::controlAccent(), {}, 0, 2, this))
    , m_addVariantHintLabel(makeLabel(systemFont(13), Colors::selectedLabelColor(), m_addVariantHintBox))
    , m_variantIndicatorBox(makeBox(Colors::controlAccent(), {}, 0, 2, this))
    , m_numberOfVariantsLabel(
          makeLabel(systemFont(11, QFont::Medium), Colors::selectedLabelColor(), m_variantIndicatorBox))
{
    setObjectName(QStringLiteral("screenCollectionViewItemView"));
    m_nameLabel->setObjectName(QStringLiteral("name"));
    m_nameLabel->setWordWrap(true);
    m_nameLabel->setTruncatesLastVisibleLine(true);
    m_dateLabel->setObjectName(QStringLiteral("date"));
    m_imageView->setObjectName(QStringLiteral("thumbnail"));
    m_imageView->setAcceptDrops(false);
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (auto* label : { m_nameLabel, m_dateLabel, m_addVariantHintLabel, m_numberOfVariantsLabel }) {
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_shadowBox->hide();
    m_statusTagBox->setObjectName(QStringLiteral("statusTag"));
    // The tag box undoes the transparency that makeBox set so it can receive hover events. Its
    // button stays disabled and transparent, which leaves the box as the only hover target.
    m_statusTagBox->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_statusTagBox->setAttribute(Qt::WA_Hover);
    m_statusTagBox->installEventFilter(this);
    m_statusTagBox->hide();
    m_statusTagButton->setStyle(DottedButton::Style::smaller());
    m_statusTagButton->setEnabled(false);
    m_statusTagButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_addVariantHintBox->setObjectName(QStringLiteral("addVariantHint"));
    m_addVariantHintBox->hide();
    m_variantIndicatorBox->setObjectName(QStringLiteral("variantIndicator"));
    m_numberOfVariantsLabel->setObjectName(QStringLiteral("numberOfVariants"));
    // The border and name follow the image as soon as it arrives, without a call from the item.
    connect(m_imageView, &ImageView::loaded, this, &ScreenCollectionViewItemView::updateAppearance);
    connect(m_imageView, &ImageView::failed, this, &ScreenCollectionViewItemView::updateAppearance);
    updateAppearance();
}

void ScreenCollectionViewItemView::setVariantGroup(bool isVariantGroup)
{
    m_isVariantGroup = isVariantGroup;
}

void ScreenCollectionViewItemView::setSelectionColor(const std::optional<ColorRef>& color)
{
    m_selectionColor = color;
    // With no colour, the frame's border and fill get the default ColorRef and the plain border
    // box shows instead. A colour also gets a 15% tint as fill.
    m_selectionBox->setBorderColor(color.value_or(ColorRef()));
    m_selectionBox->setFillColor(color ? color->withAlpha(0.15) : ColorRef());
    m_borderBox->setVisible(!color);
    updateAppearance();
}

void ScreenCollectionViewItemView::setImageViewHeight(qreal height)
{
    m_imageViewHeight = height;
    layoutViews();
}

void ScreenCollectionViewItemView::setStatusTag(const std::shared_ptr<Quendle::Tag>& tag)
{
    if (!tag) {
        m_statusTagBox->hide();
        return;
    }
    m_statusTagButton->setTitle(QString::fromStdString(tag->name));
    // The red, green and blue channels are divided by 255 but alpha is used as it is: (51, 102,
    // 255, 0.5) becomes (0.2, 0.4, 1.0, 0.5).
    QColor color = defaultTagColor;
    if (tag->color)
        color = QColor::fromRgbF(float(tag->color->red() / 255.0), float(tag->color->green() / 255.0),
            float(tag->color->blue() / 255.0), float(tag->color->alpha()));
    m_statusTagButton->setColor(ColorRef(color));
    // A newly set tag starts with its title hidden until a HoverEnter on the box.
    setStatusTagHovered(false);
    m_statusTagBox->show();
    layoutViews();
}

void ScreenCollectionViewItemView::setStatusTagHovered(bool hovered)
{
    // layoutViews runs again because the box is sized from the button's size hint.
    m_statusTagButton->setHideTitle(!hovered);
    m_statusTagButton->setTitleColor(hovered ? Colors::labelColor() : ColorRef());
    layoutViews();
}

bool ScreenCollectionViewItemView::hitsContent(const QPoint& point) const
{
    // With hit testing off every point misses, including points on the image and the labels.
    if (!m_performsHitTest)
        return false;
    return m_imageView->geometry().contains(point) || m_nameLabel->geometry().contains(point)
        || m_dateLabel->geometry().contains(point);
}

void ScreenCollectionViewItemView::updateAppearance()
{
    // A loaded state holding a null image counts as no image, so the placeholder colour and the
    // secondary name colour stay.
    const bool hasImage = m_imageView->state() == ImageView::State::loaded && !m_imageView->image().isNull();
    m_borderBox->setBorderColor(hasImage ? Colors::separatorColor() : ColorRef());
    m_placeholderBox->setFillColor(hasImage ? Colors::white() : Colors::secondaryBackgroundColor());
    m_nameLabel->setTextColor(hasImage ? Colors::labelColor() : Colors::secondaryLabelColor());
    m_variantIndicatorBox->setVisible(m_isVariantGroup);
    layoutViews();
}

void ScreenCollectionViewItemView::showDropTargetAppearance()
{
    m_dropTarget = true;
    // The text depends on the flag set by setVariantGroup, so that call must come first for the
    // right wording.
    m_addVariantHintLabel->setPlainText(m_isVariantGroup ? tr("Add as variants") : tr("Set as variants"));
    m_addVariantHintBox->show();
    m_shadowBox->show();
    layoutViews();
}

void ScreenCollectionViewItemView::hideDropTargetAppearance()
{
    m_dropTarget = false;
    m_addVariantHintBox->hide();
    m_shadowBox->hide();
    layoutViews();
}

void ScreenCollectionViewItemView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

bool ScreenCollectionViewItemView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_statusTagBox) {
        // Only hover enter and leave on the tag box are handled. The event still goes to the base
        // filter, which does not consume it.
        if (event->type() == QEvent::HoverEnter)
            setStatusTagHovered(true);
        else if (event->type() == QEvent::HoverLeave)
            setStatusTagHovered(false);
    }
    return QWidget::eventFilter(watched, event);
}

void ScreenCollectionViewItemView::layoutViews()
{
    const int inset = ptInt(imageInset);
    // The image spans the width less the inset on both sides, never below zero, at the height
    // configure chose.
    QRect image(inset, inset, std::max(0, width() - 2 * inset), ptInt(m_imageViewHeight));
    // The unshrunk rectangle is kept so the selection frame, labels, indicator and hint do not
    // move while the image shrinks.
    const QRect fullImage = image;
    if (m_dropTarget) {
        // Shrunk towards the centre while dragged screens hover over it.
        const int dx = int(image.width() * 0.05);
        const int dy = int(image.height() * 0.05);
        image = image.adjusted(dx, dy, -dx, -dy);
    }
    m_imageView->setGeometry(image);
    m_placeholderBox->setGeometry(image);
    m_borderBox->setGeometry(image);
    m_shadowBox->setGeometry(image);
    m_selectionBox->setGeometry(fullImage.adjusted(-ptInt(3), -ptInt(3), ptInt(3), ptInt(3)));

    // QRect::bottom() is inclusive, hence the +1 before the gap.
    const int labelsTop = fullImage.bottom() + 1 + ptInt(5);
    int nameLeft = fullImage.left();
    if (m_isVariantGroup) {
        const QSize count = m_numberOfVariantsLabel->sizeHint();
        const int boxWidth = count.width() + 2 * ptInt(4);
        m_variantIndicatorBox->setGeometry(
            fullImage.left(), fullImage.bottom() + 1 + ptInt(6), boxWidth, ptInt(19));
        m_numberOfVariantsLabel->setGeometry(ptInt(4), 0, count.width(), ptInt(19));
        // The name starts after the indicator box plus a gap; without a variant group it starts at
        // the image's left edge.
        nameLeft = m_variantIndicatorBox->geometry().right() + 1 + ptInt(12);
    }
    const QSize date = m_dateLabel->sizeHint();
    const int dateLeft = fullImage.right() + 1 - date.width();
    m_dateLabel->setGeometry(dateLeft, labelsTop, date.width(), date.height());
    // The name gets the room left of the date less a gap, at least 1. Its height is at least the
    // date's height and at most two lines, with the last line truncated.
    const int nameWidth = std::max(1, dateLeft - ptInt(5) - nameLeft);
    const int twoLines = 2 * m_nameLabel->fontMetrics().lineSpacing();
    m_nameLabel->setGeometry(nameLeft, labelsTop, nameWidth,
        std::clamp(m_nameLabel->heightForWidth(nameWidth), date.height(), twoLines));

    const QSize tag = m_statusTagButton->sizeHint();
    // The tag sits at a fixed offset from the view's top-right corner and takes the button's
    // natural size.
    m_statusTagBox->setGeometry(width() - ptInt(18) - tag.width(), ptInt(18), tag.width(), tag.height());
    m_statusTagButton->setGeometry(0, 0, tag.width(), tag.height());

    const QSize hint = m_addVariantHintLabel->sizeHint();
    const int hintWidth = hint.width() + 2 * ptInt(6);
    // The hint box is centred on the full image, and its width is the label plus padding on each
    // side.
    m_addVariantHintBox->setGeometry(fullImage.center().x() - hintWidth / 2, fullImage.top() + ptInt(11),
        hintWidth, ptInt(25));
    // The label is padded from the box's left edge and centred vertically inside it.
    m_addVariantHintLabel->setGeometry(ptInt(6), (ptInt(25) - hint.height()) / 2, hint.width(), hint.height());
}

} // namespace Moxary
