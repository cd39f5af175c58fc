/*
 * Paints a comparison for one density scale: a dashed 120-by-60-pixel box labelled in px, with the
 * design tool's logo when one is named, then an arrow, then a second box labelled with the
 * element's size in the platform's unit. The second box's size comes from measuredSize, and
 * sizeText rounds each label to one decimal.
 */
#include "DensityDescriptionView.h"

#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace Moxary {

namespace {

const QColor guideColor(238, 103, 35);
constexpr double designWidth = 120;
constexpr double designHeight = 60;

} // namespace

DensityDescriptionView::DensityDescriptionView(QString unit, QString logoImage, double densityScale, QWidget* parent)
    : QWidget(parent)
    , m_unit(std::move(unit))
    , m_logoImage(std::move(logoImage))
    , m_densityScale(densityScale > 0 && std::isfinite(densityScale) ? densityScale : 1)
{
    setObjectName(QStringLiteral("densityDescription"));
}

QSizeF DensityDescriptionView::measuredSize(double densityScale)
{
    const double scale = densityScale > 0 && std::isfinite(densityScale) ? densityScale : 1;
    // For example, a scale of 1.5 gives 80 by 40, and 3 gives 40 by 20.
    return { designWidth / scale, designHeight / scale };
}

QString DensityDescriptionView::sizeText(double value, const QString& unit)
{
    // Rounds to one decimal: 120 / 2.25 = 53.33 gives "53.3", and 60.0 prints as "60" because the
    // 'g' format drops trailing zeros.
    const double rounded = std::round(value * 10) / 10;
    return QString::number(rounded, 'g', 6) + unit;
}

QSize DensityDescriptionView::sizeHint() const { return { 400, 100 }; }

void DensityDescriptionView::paintGuide(QPainter& painter, QRectF box, double width, double height, const QString& unit, bool withLogo)
{
    painter.setPen(guideColor);
    painter.setFont(systemFont(11));
    // The width label sits in a 16-point strip just above the box, and the height label sits to
    // the right of it.
    const QRectF widthText(box.left(), box.top() - 18, box.width(), 16);
    painter.drawText(widthText, Qt::AlignCenter, sizeText(width, unit));
    painter.drawText(QRectF(box.right() + 4, box.top(), 60, box.height()), Qt::AlignLeft | Qt::AlignVCenter, sizeText(height, unit));
    QPen dashed(guideColor, 1, Qt::DashLine);
    painter.setPen(dashed);
    painter.setBrush(Colors::controlBackgroundColor().resolve());
    painter.drawRoundedRect(box, 4, 4);
    if (withLogo) {
        // The design tools' logos are not among our images everywhere; the palette mark stands in.
        const QPixmap logo = AppImages::contains(m_logoImage) ? AppImages::pixmap(m_logoImage, QSize(20, 20), devicePixelRatioF()) : QPixmap();
        if (!logo.isNull())
            painter.drawPixmap(QPointF(box.center().x() - 10, box.center().y() - 10), logo);
        else
            painter.drawText(box, Qt::AlignCenter, QStringLiteral("🎨"));
    }
}

void DensityDescriptionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The design box is at (10, 22), so its right edge is at x 130: the arrow runs from 180 to 210
    // with its head's strokes starting at 204, and the product box starts at 226.
    const QRectF design(10, 22, 120, 60);
    paintGuide(painter, design, designWidth, designHeight, QStringLiteral("px"), !m_logoImage.isEmpty());
    painter.setPen(QPen(Colors::labelColor().resolve(), 1.5));
    const double arrowY = design.center().y();
    painter.drawLine(QPointF(design.right() + 50, arrowY), QPointF(design.right() + 80, arrowY));
    painter.drawLine(QPointF(design.right() + 74, arrowY - 5), QPointF(design.right() + 80, arrowY));
    painter.drawLine(QPointF(design.right() + 74, arrowY + 5), QPointF(design.right() + 80, arrowY));
    const QSizeF measured = measuredSize(m_densityScale);
    // The product's side is drawn at the same on-screen proportions, capped to the view.
    const double drawnWidth = std::min(120.0, measured.width());
    // At scales below 1 the measured size exceeds the design's; 0.75 gives 160 by 80, which is
    // drawn as a 120-by-60 box while its labels still read 160 and 80.
    const double drawnHeight = std::min(60.0, measured.height());
    const QRectF product(design.right() + 96, arrowY - drawnHeight / 2, drawnWidth, drawnHeight);
    paintGuide(painter, product, measured.width(), measured.height(), m_unit, false);
}

} // namespace Moxary
