/*
 * A ControlColor holds light and dark colour references plus counts of pressed and disabled steps.
 * pressed, disabled and withAlpha return modified copies. resolve picks the reference for the
 * current appearance at call time and then applies the steps, so a stored ControlColor follows
 * appearance changes.
 */
#include "ControlColor.h"

namespace Moxary {

namespace {

QColor mixed(const QColor& color, const QColor& with, qreal amount)
{
    // Per-channel linear mix: amount 0 keeps color, 1 gives with. The alpha of color is kept.
    return QColor::fromRgbF(float(color.redF() + (with.redF() - color.redF()) * amount),
        float(color.greenF() + (with.greenF() - color.greenF()) * amount),
        float(color.blueF() + (with.blueF() - color.blueF()) * amount), color.alphaF());
}

} // namespace

ControlColor ControlColor::adaptive(const QColor& light, const QColor& dark)
{
    ControlColor color(light);
    color.m_dark = ColorRef(dark);
    return color;
}

ControlColor ControlColor::pressed() const
{
    ControlColor color = *this;
    // The steps are counted, so pressed().pressed() applies the effect twice.
    ++color.m_pressed;
    return color;
}

ControlColor ControlColor::disabled() const
{
    ControlColor color = *this;
    ++color.m_disabled;
    return color;
}

ControlColor ControlColor::withAlpha(qreal alpha) const
{
    ControlColor color = *this;
    color.m_light = m_light.withAlpha(alpha);
    color.m_dark = m_dark.withAlpha(alpha);
    return color;
}

QColor ControlColor::resolve() const
{
    const bool dark = Appearance::isDark();
    QColor color = (dark ? m_dark : m_light).resolve();
    // Pressing moves a colour away from the background: darker on light windows, lighter on dark.
    for (int i = 0; i < m_pressed; ++i)
        color = mixed(color, dark ? QColor(Qt::white) : QColor(Qt::black), 0.2);
    // Runs after the pressed steps; each step halves alpha, so an opaque colour disabled twice
    // ends at 0.25.
    for (int i = 0; i < m_disabled; ++i)
        color.setAlphaF(color.alphaF() * 0.5f);
    return color;
}

ControlColor ControlColor::iconColor()
{
    return adaptive(QColor(0x8A, 0x84, 0x8B), QColor(0xA7, 0xA1, 0xA8));
}

ControlColor ControlColor::iconHighlightBackgroundColor()
{
    return adaptive(QColor(0x00, 0x00, 0x00, 0x1A), QColor(0xFF, 0xFF, 0xFF, 0x1F));
}

ControlColor ControlColor::brightYellow()
{
    // A single colour used for both appearances, through the converting constructor.
    return QColor(0xFF, 0xE1, 0x00);
}

ControlColor ControlColor::orangeLabelColor()
{
    return adaptive(QColor(0xF6, 0x98, 0x33), QColor(0xFF, 0xA8, 0x4A));
}

ControlColor ControlColor::shadowColor()
{
    return QColor(Qt::black);
}

} // namespace Moxary
