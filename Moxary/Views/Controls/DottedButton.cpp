/*
 * `Style` turns each kind into a dot position, a gap, a right margin and a height. The button
 * turns these into title margins whenever its style, colour or `hideTitle` changes, then paints
 * the dot as a 12-point circle over the inherited background. `sizeHint` adds the inherited image
 * and title sizes to these margins and converts points with `ptSize`.
 */
#include "DottedButton.h"

#include <Moxary/Views/Kit/Points.h>

#include <QPainter>

#include <algorithm>

namespace Moxary {

// The returns after each switch only serve a value outside the enum.
qreal DottedButton::Style::dotX() const
{
    switch (kind) {
    case Kind::smaller:
        return 4;
    case Kind::small:
        return 6;
    case Kind::medium:
        return 12;
    case Kind::big:
        return 8;
    }
    return 6;
}

qreal DottedButton::Style::gap() const
{
    switch (kind) {
    case Kind::smaller:
    case Kind::small:
        return 1;
    case Kind::medium:
        return 6;
    case Kind::big:
        return 8;
    }
    return 1;
}

qreal DottedButton::Style::rightMargin() const
{
    return kind == Kind::smaller || kind == Kind::small ? 4 : 8;
}

qreal DottedButton::Style::height() const
{
    switch (kind) {
    case Kind::smaller:
        return 20;
    case Kind::small:
        return 22;
    case Kind::medium:
        return 24;
    case Kind::big:
        return 30;
    }
    return 22;
}

DottedButton::DottedButton(QWidget* parent)
    : Button(parent)
{
    setImagePosition(ImagePosition::left);
    updateTitleMargins();
}

void DottedButton::setStyle(Style style)
{
    m_style = style;
    updateTitleMargins();
}

void DottedButton::setColor(const std::optional<ColorRef>& color)
{
    m_color = color;
    updateTitleMargins();
}

void DottedButton::setHideTitle(bool hide)
{
    m_hideTitle = hide;
    updateTitleMargins();
}

void DottedButton::updateTitleMargins()
{
    // Without a colour only the gap remains: the small kind with a colour gives a left margin of 6
    // + 12 + 1 = 19, and without one it gives 1.
    const qreal dotArea = m_color ? m_style.dotArea() : 0;
    setTitleMarginLeft(m_hideTitle ? 0 : dotArea + m_style.gap());
    setTitleMarginRight(m_hideTitle ? 0 : m_style.rightMargin());
    update();
}

QSize DottedButton::sizeHint() const
{
    const qreal height = m_style.height();
    // A hidden title gives a square of the style's height, for example 22 by 22 for the small
    // kind.
    if (m_hideTitle)
        return ptSize(height, height);
    qreal width = imageSize().width() + titleMarginLeft() + titleSize().width() + titleMarginRight()
        + imageMarginHorizontal();
    // Only the big kind honours `minWidth`.
    if (m_style.kind == Style::Kind::big)
        width = std::max(width, m_style.minWidth);
    return ptSize(width, height);
}

void DottedButton::paintBackground(QPainter& painter)
{
    Button::paintBackground(painter);
    if (!m_color)
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color->resolve());
    // The dot starts at `dotX` and is centred vertically in the widget's height.
    painter.drawEllipse(QRectF(pt(m_style.dotX()), (height() - pt(12)) * 0.5, pt(12), pt(12)));
    painter.restore();
}

} // namespace Moxary
