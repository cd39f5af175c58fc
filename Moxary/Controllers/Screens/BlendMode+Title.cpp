/*
 * Maps each blend mode to the title the inspectors show: one fixed English string per enumerator,
 * spaced and capitalized from the enumerator's name.
 */
#include "BlendMode+Title.h"

namespace Moxary {

QString title(Quendle::BlendMode mode)
{
    using Mode = Quendle::BlendMode;
    // There is no default label, so compilers that warn on unhandled enumerators will flag a mode
    // added to the enum without a title here.
    switch (mode) {
    case Mode::normal:
        // QStringLiteral builds each title at compile time, so returning it needs no run-time
        // conversion from a C string.
        return QStringLiteral("Normal");
    case Mode::darken:
        return QStringLiteral("Darken");
    case Mode::multiply:
        return QStringLiteral("Multiply");
    case Mode::colorBurn:
        return QStringLiteral("Color Burn");
    case Mode::lighten:
        return QStringLiteral("Lighten");
    case Mode::screen:
        return QStringLiteral("Screen");
    case Mode::colorDodge:
        return QStringLiteral("Color Dodge");
    case Mode::overlay:
        return QStringLiteral("Overlay");
    case Mode::softLight:
        return QStringLiteral("Soft Light");
    case Mode::hardLight:
        return QStringLiteral("Hard Light");
    case Mode::difference:
        return QStringLiteral("Difference");
    case Mode::exclusion:
        return QStringLiteral("Exclusion");
    case Mode::hue:
        return QStringLiteral("Hue");
    case Mode::saturation:
        return QStringLiteral("Saturation");
    case Mode::color:
        return QStringLiteral("Color");
    case Mode::luminosity:
        return QStringLiteral("Luminosity");
    case Mode::sourceIn:
        return QStringLiteral("Source In");
    case Mode::sourceOut:
        return QStringLiteral("Source Out");
    case Mode::sourceAtop:
        return QStringLiteral("Source Atop");
    case Mode::destinationOver:
        return QStringLiteral("Destination Over");
    case Mode::destinationIn:
        return QStringLiteral("Destination In");
    case Mode::destinationOut:
        return QStringLiteral("Destination Out");
    case Mode::destinationAtop:
        return QStringLiteral("Destination Atop");
    case Mode::dissolve:
        return QStringLiteral("Dissolve");
    case Mode::linearBurn:
        return QStringLiteral("Linear Burn");
    case Mode::linearDodge:
        return QStringLiteral("Linear Dodge");
    case Mode::darkerColor:
        return QStringLiteral("Darker Color");
    case Mode::lighterColor:
        return QStringLiteral("Lighter Color");
    case Mode::vividLight:
        return QStringLiteral("Vivid Light");
    case Mode::linearLight:
        return QStringLiteral("Linear Light");
    case Mode::pinLight:
        return QStringLiteral("Pin Light");
    case Mode::hardMix:
        return QStringLiteral("Hard Mix");
    // The service's own spelling, shown as it is.
    case Mode::substract:
        return QStringLiteral("Substract");
    case Mode::divide:
        return QStringLiteral("Divide");
    }
    // Reached for a value that no case names, such as an integer cast to the enum; the caller then
    // gets an empty title.
    return {};
}

} // namespace Moxary
