/*
 * Draws a collapse handle as a rounded bar in the control background colour that widens from 4 to
 * 8 points as a hover progress goes from 0 to 1. An outline and two arrow images fade in with that
 * progress. A FocusView over the whole cell reports hover to animateHover(), which drives the
 * progress through one lazily made QVariantAnimation. configure() sets the section and drops back
 * to rest without animating. A left-button release inside the cell emits expandRequested() or
 * collapseRequested(), depending on whether the section is collapsed at that moment.
 */
#include "SectionCollapseIndicator.h"

#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Motion.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace Moxary {

namespace {

constexpr qreal restWidth = 4;
constexpr qreal hoverWidth = 8;
constexpr int hoverDurationMs = 150;

} // namespace

SectionCollapseIndicator::SectionCollapseIndicator(QWidget* parent)
    : CollectionViewCell(parent)
    , m_focusView(new FocusView(this))
{
    setCursor(Qt::PointingHandCursor);
    // The hover detector covers the whole indicator; clicks fall through it to the indicator.
    connect(m_focusView, &FocusView::focusChanged, this, &SectionCollapseIndicator::animateHover);
}

void SectionCollapseIndicator::resizeEvent(QResizeEvent* event)
{
    CollectionViewCell::resizeEvent(event);
    m_focusView->setGeometry(rect());
}

void SectionCollapseIndicator::configure(Section section)
{
    // An empty section leaves the previous one in place.
    if (!section)
        return;
    m_section = std::move(section);
    // Stopping a running hover animation keeps it from overwriting the reset progress on its next
    // tick.
    if (m_animation)
        m_animation->stop();
    setHoverProgress(0);
}

qreal SectionCollapseIndicator::barWidth() const
{
    // The width is linear in the progress: at 0.5 it is 4 + (8 − 4) × 0.5 = 6 points.
    return pt(restWidth) + (pt(hoverWidth) - pt(restWidth)) * m_hoverProgress;
}

qreal SectionCollapseIndicator::outlineOpacity() const
{
    // While the arrows are turned, the outline shows fully even without hover.
    return arrowsTurned() ? 1.0 : m_hoverProgress;
}

void SectionCollapseIndicator::setHoverProgress(qreal progress)
{
    m_hoverProgress = progress;
    update();
}

void SectionCollapseIndicator::animateHover(bool hovered)
{
    if (!m_animation) {
        // The animation is the indicator's child, so it never outlives it.
        m_animation = new QVariantAnimation(this);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setHoverProgress(value.toReal()); });
    }
    m_animation->stop();
    const qreal target = hovered ? 1 : 0;
    const int duration = Motion::durationMs(hoverDurationMs);
    // With a zero duration, the progress jumps straight to its target.
    if (duration == 0) {
        setHoverProgress(target);
        return;
    }
    m_animation->setDuration(duration);
    // Starting from the current progress lets a reversal mid-way run on from where it stands;
    // leaving at 0.6 animates 0.6 to 0, not 1 to 0.
    m_animation->setStartValue(m_hoverProgress);
    m_animation->setEndValue(target);
    m_animation->start();
}

void SectionCollapseIndicator::mousePressEvent(QMouseEvent* event)
{
    // The whole indicator is the click target; the press must not reach the collection view.
    event->accept();
}

void SectionCollapseIndicator::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A release outside the cell cancels the click, so pressing and then dragging away does
    // nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())
        || !m_section)
        return;
    if (m_section->isCollapsed())
        Q_EMIT expandRequested(m_section);
    else
        Q_EMIT collapseRequested(m_section);
}

void SectionCollapseIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = pt(1);
    // The bar is centred horizontally and runs the full height less one point at the top and the
    // bottom.
    const QRectF bar((width() - barWidth()) / 2, inset, barWidth(), height() - 2 * inset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::controlBackgroundColor().resolve());
    painter.drawRoundedRect(bar, pt(2), pt(2));

    // The outline is the bar grown by one point on each side; the stroke is pulled in half a pixel
    // so the pen does not spill past it.
    const QRectF outline = bar.adjusted(-inset, -inset, inset, inset);
    const QRectF stroke = outline.adjusted(0.5, 0.5, -0.5, -0.5);
    if (const qreal opacity = outlineOpacity(); opacity > 0) {
        painter.setOpacity(opacity);
        painter.setBrush(Qt::NoBrush);
        // The label-coloured stroke is drawn over a bar-coloured stroke on the same path.
        painter.setPen(QPen(Colors::controlBackgroundColor().resolve(), pt(1)));
        painter.drawRoundedRect(stroke, pt(3), pt(3));
        painter.setPen(QPen(Colors::tertiaryLabelColor().resolve(), pt(1)));
        painter.drawRoundedRect(stroke, pt(3), pt(3));
    }
    if (arrowOpacity() > 0) {
        painter.setOpacity(arrowOpacity());
        const QString name = QStringLiteral("icIndicatorCollapse");
        const QSizeF size = AppImages::naturalSize(name);
        const QPixmap arrow
            = AppImages::pixmap(name, size, devicePixelRatioF(), Colors::tertiaryLabelColor());
        const qreal x = outline.center().x() - size.width() / 2;
        // Rotating about the arrow's centre makes a turned arrow occupy exactly the same box as an
        // unturned one.
        const auto drawArrow = [&](qreal top, bool turned) {
            painter.save();
            painter.translate(x + size.width() / 2, top + size.height() / 2);
            if (turned)
                painter.rotate(180);
            painter.drawPixmap(QPointF(-size.width() / 2, -size.height() / 2), arrow);
            painter.restore();
        };
        // The top arrow sits 3 points below the outline's top and the bottom arrow 3 points above
        // its bottom, each turned the other way, and arrowsTurned() swaps both.
        drawArrow(outline.top() + pt(3), arrowsTurned());
        drawArrow(outline.bottom() - pt(3) - size.height(), !arrowsTurned());
    }
}

} // namespace Moxary
