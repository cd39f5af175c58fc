/*
 * A plain-text label with a fixed pixel size converted from points. paintEvent resolves its colour
 * on each paint and writes it into the WindowText palette role that QLabel draws with.
 */
#include "StateLabel.h"

#include <Moxary/Views/Kit/Points.h>

namespace Moxary {

StateLabel::StateLabel(qreal pointSize, QFont::Weight weight, ColorRef color, QWidget* parent)
    : QLabel(parent)
    , m_color(std::move(color))
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    QFont font = this->font();
    font.setPixelSize(ptInt(pointSize));
    font.setWeight(weight);
    setFont(font);
}

void StateLabel::setColor(ColorRef color)
{
    m_color = std::move(color);
    update();
}

void StateLabel::paintEvent(QPaintEvent* event)
{
    // Resolve the colour at paint time; the palette changes only when the appearance did.
    const QColor color = m_color.resolve();
    // The palette is set only when the colour differs, because setting it schedules another
    // repaint.
    if (palette().color(QPalette::WindowText) != color) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, color);
        setPalette(palette);
    }
    QLabel::paintEvent(event);
}

} // namespace Moxary
