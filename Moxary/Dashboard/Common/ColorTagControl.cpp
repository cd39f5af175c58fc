/*
 * A 20-by-20 clickable swatch. paintEvent fills a circle in the swatch's colour and, when
 * selected, adds a thin ring of the same colour around it. A left press toggles the selection and
 * then emits clicked. allCases gives the kinds in row order, and color maps each kind to its fixed
 * colour.
 */
#include "ColorTagControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace Moxary {

const std::array<ColorTagControl::ColorKind, 7>& ColorTagControl::allCases()
{
    static const std::array<ColorKind, 7> cases { ColorKind::clooney, ColorKind::yellow, ColorKind::orange,
        ColorKind::peach, ColorKind::green, ColorKind::cornflowerBlue, ColorKind::deepPurple };
    return cases;
}

QColor ColorTagControl::color(ColorKind kind)
{
    switch (kind) {
    case ColorKind::clooney:
        return QColor(193, 190, 193);
    case ColorKind::yellow:
        return QColor(254, 207, 51);
    case ColorKind::orange:
        return QColor(246, 152, 51);
    case ColorKind::peach:
        return QColor(238, 103, 35);
    case ColorKind::green:
        return QColor(200, 207, 45);
    case ColorKind::cornflowerBlue:
        return QColor(65, 155, 249);
    case ColorKind::deepPurple:
        return QColor(219, 124, 238);
    }
    // Reached only for a value outside the enumeration, which gets a default QColor.
    return {};
}

ColorTagControl::ColorTagControl(QColor color, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color))
{
    setFixedSize(20, 20);
    setCursor(Qt::PointingHandCursor);
}

void ColorTagControl::setSelected(bool selected)
{
    // An unchanged state skips the repaint.
    if (m_isSelected == selected)
        return;
    m_isSelected = selected;
    update();
}

void ColorTagControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    const QRectF bounds(0, 0, 20, 20);
    // The fill is inset 3 on each side, a 14-wide circle; the ring, at inset 2.5 with a 1-wide
    // pen, covers 2 to 3 and touches the fill's edge.
    painter.drawEllipse(bounds.adjusted(3, 3, -3, -3));
    if (m_isSelected) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(m_color, 1));
        painter.drawEllipse(bounds.adjusted(2.5, 2.5, -2.5, -2.5));
    }
}

void ColorTagControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The toggle comes before the signal, so a listener that reads isSelected sees the new state;
    // a click on a selected swatch deselects it.
    setSelected(!m_isSelected);
    Q_EMIT clicked();
}

} // namespace Moxary
