/*
 * Turns a colour's channels into the text forms the views show: hexadecimal, plain and CSS RGB,
 * and HSL. colorString formats the channels once through the shared number formatter and then
 * picks the form, writing the alpha part only when the colour is not exactly opaque. The HSL
 * figures come from hslComponents. colorStringRepresentation chooses the form a barrel uses.
 */
#include "Color+StringRepresentation.h"

#include <Moxary/Foundation/Color+Hexadecimal.h>
#include <Moxary/Foundation/NumberFormat.h>
#include <Quendle/Color.h>

#include <algorithm>
#include <cmath>

namespace Moxary {

namespace {

int roundedAwayFromZero(double value)
{
    // A channel that is not a finite number becomes 0 instead of reaching lround. std::lround
    // rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::lround(value));
}

QString hexadecimal(std::initializer_list<double> channels)
{
    QString text = QStringLiteral("#");
    // Each channel becomes two zero-padded hexadecimal digits after the single "#".
    for (const double channel : channels)
        text += QStringLiteral("%1").arg(hexadecimalByte(channel), 2, 16, QLatin1Char('0'));
    return text;
}

} // namespace

HSLComponents hslComponents(const Quendle::ColorRepresenting& color)
{
    const double r = color.red() / 255.0;
    const double g = color.green() / 255.0;
    const double b = color.blue() / 255.0;
    const double max = std::max({ r, g, b });
    const double min = std::min({ r, g, b });
    const double l = (max + min) / 2.0;
    // Grey has no hue or saturation, and d would be zero: 128, 128, 128 gives hue 0, saturation 0
    // and lightness 50.
    if (max == min)
        return { 0, 0, roundedAwayFromZero(l * 100.0) };
    const double d = max - min;
    // Hue is counted in sixths of the circle, and adding 6 when green is below blue keeps it
    // positive: 255, 0, 128 gives 5.498, or 330 degrees.
    double h = 0;
    // Red decides first, so a colour whose red and green are both largest takes red's formula.
    if (max == r)
        h = (g - b) / d + (g < b ? 6.0 : 0.0);
    else if (max == g)
        h = (b - r) / d + 2.0;
    else
        h = (r - g) / d + 4.0;
    // Pure red 255, 0, 0 has d 1 and l 0.5, so saturation is 1 / (1 + 0), giving hsl(0, 100%,
    // 50%).
    const double saturation = d / (l > 0.5 ? 2.0 - max - min : max + min);
    return { roundedAwayFromZero(h / 6.0 * 360.0), roundedAwayFromZero(saturation * 100.0),
        roundedAwayFromZero(l * 100.0) };
}

QString colorString(
    const Quendle::ColorRepresenting& color, ColorStringRepresentation representation)
{
    const auto channel
        = [](double value) { return NumberFormatting::format(value, NumberFormat::integer); };
    const QString red = channel(color.red());
    const QString green = channel(color.green());
    const QString blue = channel(color.blue());
    const QString alpha = NumberFormatting::format(color.alpha(), NumberFormat::oneToTwoDecimals);
    // A colour is opaque only at exactly 1.0. The alpha byte goes to hexadecimalByte unrounded, so
    // an alpha of 0.5 passes 127.5.
    const bool opaque = color.alpha() == 1.0;
    const double alphaByte = color.alpha() * 255.0;
    switch (representation) {
    case ColorStringRepresentation::rgb:
        return QStringLiteral("rgb %1 %2 %3").arg(red, green, blue);
    case ColorStringRepresentation::rgba:
        if (opaque)
            return QStringLiteral("rgb %1 %2 %3").arg(red, green, blue);
        return QStringLiteral("rgba %1 %2 %3, %4").arg(red, green, blue, alpha);
    case ColorStringRepresentation::hex:
        return hexadecimal({ color.red(), color.green(), color.blue() });
    case ColorStringRepresentation::hexRGBA:
        if (opaque)
            return hexadecimal({ color.red(), color.green(), color.blue() });
        return hexadecimal({ color.red(), color.green(), color.blue(), alphaByte });
    case ColorStringRepresentation::hexARGB:
        if (opaque)
            return hexadecimal({ color.red(), color.green(), color.blue() });
        return hexadecimal({ alphaByte, color.red(), color.green(), color.blue() });
    case ColorStringRepresentation::css:
        if (opaque)
            return QStringLiteral("rgb(%1, %2, %3)").arg(red, green, blue);
        return QStringLiteral("rgba(%1, %2, %3, %4)").arg(red, green, blue, alpha);
    case ColorStringRepresentation::hsl: {
        const HSLComponents hsl = hslComponents(color);
        if (color.alpha() < 1.0) {
            return QStringLiteral("hsla(%1, %2%, %3%, %4)")
                .arg(QString::number(hsl.hue), QString::number(hsl.saturation),
                    QString::number(hsl.lightness), alpha);
        }
        return QStringLiteral("hsl(%1, %2%, %3%)")
            .arg(QString::number(hsl.hue), QString::number(hsl.saturation),
                QString::number(hsl.lightness));
    }
    }
    // Reached only for a value outside the enumerators.
    return {};
}

ColorStringRepresentation colorStringRepresentation(
    ColorRepresentation preference, std::optional<Quendle::Barrel::Kind> kind, double alpha)
{
    // An explicit preference wins whatever the kind and alpha. For automatic, Android gets ARGB,
    // and web gets rgba text when translucent and hexRGBA otherwise, which for an opaque colour is
    // six-digit hex. Any other kind, or no kind, gets rgba.
    switch (preference) {
    case ColorRepresentation::rgba:
        return ColorStringRepresentation::rgba;
    case ColorRepresentation::hexadecimalARGB:
        return ColorStringRepresentation::hexARGB;
    case ColorRepresentation::hexadecimalRGBA:
        return ColorStringRepresentation::hexRGBA;
    case ColorRepresentation::automatic:
        break;
    }
    if (kind == Quendle::Barrel::Kind::android)
        return ColorStringRepresentation::hexARGB;
    if (kind == Quendle::Barrel::Kind::web)
        return alpha < 1.0 ? ColorStringRepresentation::rgba : ColorStringRepresentation::hexRGBA;
    return ColorStringRepresentation::rgba;
}

} // namespace Moxary
