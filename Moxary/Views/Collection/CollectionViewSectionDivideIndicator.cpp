/*
 * Shows a hover-only marker between two items of a section: two short accent lines above and below
 * the cell's centre, with a divide button spanning both lines and the gap between them. A
 * FocusView covering the whole cell reports hover to setHovered(), which shows the button and lets
 * paintEvent() draw the lines. resizeEvent() and paintEvent() both take their sizes from the
 * static metrics(), so the button and the lines always line up. A click turns the stored item
 * index path and side into the first item of a new section and emits divideRequested(); until both
 * are set, clicks do nothing.
 */
#include "CollectionViewSectionDivideIndicator.h"

#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QAbstractButton>
#include <QPainter>

#include <algorithm>

namespace Moxary {

namespace {

constexpr qreal lineWidth = 2;
constexpr qreal gapFromCentre = 13;
constexpr qreal preferredEndInset = 60;
constexpr qreal minimumLineShare = 0.15;
constexpr qreal maximumButtonHeight = 240;
constexpr qreal buttonWidth = 14;

// The divide button: the accent divide image in the gap between the two lines.
class DivideButton : public QAbstractButton
{
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const ColorRef accent
            = isDown() ? Colors::controlAccent().pressed() : Colors::controlAccent();
        // The image keeps its natural size and is centred in the button; while the button is down
        // it takes the pressed accent tint.
        const QSizeF size = AppImages::naturalSize(QStringLiteral("icDivide"));
        const QPixmap image
            = AppImages::pixmap(QStringLiteral("icDivide"), size, devicePixelRatioF(), accent);
        painter.drawPixmap(
            QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), image);
    }
};

} // namespace

CollectionViewSectionDivideIndicator::Metrics CollectionViewSectionDivideIndicator::metrics(
    qreal height)
{
    // The lines would end 60 points from the edges, but each keeps at least 15 % of the height and
    // the whole marker stays within 240 points.
    const qreal preferred = height / 2 - pt(gapFromCentre) - pt(preferredEndInset);
    // This is the line height at which the whole marker (two lines plus two gaps) comes to exactly
    // 240 points.
    const qreal maximum = (pt(maximumButtonHeight) - 2 * pt(gapFromCentre)) / 2;
    // Where one point is one pixel, a 400-high cell gives preferred 127 and share 60, so the line
    // is capped at 107 and the button is 240 high. A 100-high cell gives preferred -23, so the
    // share of 15 wins and the button is 56 high.
    const qreal line = std::min(maximum, std::max(minimumLineShare * height, preferred));
    return { line, 2 * line + 2 * pt(gapFromCentre) };
}

CollectionViewSectionDivideIndicator::CollectionViewSectionDivideIndicator(QWidget* parent)
    : CollectionViewCell(parent)
    , m_focusView(new FocusView(this))
    , m_button(new DivideButton(m_focusView))
{
    // The hover detector carries every visible part, so the pointer on the button keeps it.
    connect(m_focusView, &FocusView::focusChanged, this,
        &CollectionViewSectionDivideIndicator::setHovered);
    // The button is hidden until the first hover; setHovered() alone shows it.
    m_button->hide();
    connect(m_button, &QAbstractButton::clicked, this,
        &CollectionViewSectionDivideIndicator::buttonClicked);
}

QAbstractButton* CollectionViewSectionDivideIndicator::button() const
{
    return m_button;
}

void CollectionViewSectionDivideIndicator::buttonClicked()
{
    // Without both an item and a side there is no place to split, so the click is ignored.
    if (!m_itemIndexPath || !m_position)
        return;
    IndexPath target = *m_itemIndexPath;
    // After the item, the new section starts at the next item: item 3 with Position::after
    // requests item 4.
    if (*m_position == Position::after)
        ++target.item;
    Q_EMIT divideRequested(target);
}

void CollectionViewSectionDivideIndicator::setHovered(bool hovered)
{
    m_hovered = hovered;
    // Button visibility and marker painting both follow the same flag, so they always appear and
    // vanish together.
    m_button->setVisible(hovered);
    update();
}

void CollectionViewSectionDivideIndicator::resizeEvent(QResizeEvent* event)
{
    CollectionViewCell::resizeEvent(event);
    m_focusView->setGeometry(rect());
    const Metrics m = metrics(height());
    // The button is buttonWidth wide, centred in both directions and as tall as the marker;
    // toAlignedRect() widens it to whole pixels.
    m_button->setGeometry(QRectF((width() - pt(buttonWidth)) / 2, (height() - m.buttonHeight) / 2,
        pt(buttonWidth), m.buttonHeight)
                              .toAlignedRect());
}

void CollectionViewSectionDivideIndicator::paintEvent(QPaintEvent*)
{
    // A cell that is not hovered paints nothing at all.
    if (!m_hovered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::controlAccent().resolve());
    const Metrics m = metrics(height());
    const qreal x = (width() - pt(lineWidth)) / 2;
    const qreal centre = height() / 2.0;
    // The upper line ends gapFromCentre above the centre, and the lower line starts the same
    // distance below it, leaving the gap for the divide image.
    painter.drawRoundedRect(
        QRectF(x, centre - pt(gapFromCentre) - m.lineHeight, pt(lineWidth), m.lineHeight), 1, 1);
    painter.drawRoundedRect(
        QRectF(x, centre + pt(gapFromCentre), pt(lineWidth), m.lineHeight), 1, 1);
}

} // namespace Moxary
