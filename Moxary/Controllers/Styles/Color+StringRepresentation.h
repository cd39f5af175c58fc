#pragma once

#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Quendle/Barrel.h>

#include <QString>

#include <optional>

namespace Quendle {
class ColorRepresenting;
} // namespace Quendle

namespace Moxary {

// The text forms a colour is shown, copied and exported in. The raw values are fixed.
enum class ColorStringRepresentation {
    rgb = 0, // "rgb 255 0 0", also for a translucent colour
    rgba = 1, // "rgba 255 0 0, 0.5" when not opaque
    hex = 2, // "#ff0000", also for a translucent colour
    hexRGBA = 3, // "#ff000080" when not opaque
    hexARGB = 4, // "#80ff0000" when not opaque
    css = 5, // "rgb(255, 0, 0)" or "rgba(255, 0, 0, 0.5)"
    hsl = 6, // "hsl(0, 100%, 50%)" or "hsla(0, 100%, 50%, 0.5)"
};

struct HSLComponents
{
    int hue = 0;
    int saturation = 0;
    int lightness = 0;
    friend bool operator==(const HSLComponents&, const HSLComponents&) = default;
};

// Hue in degrees, saturation and lightness in percent, each rounded half away from zero.
HSLComponents hslComponents(const Quendle::ColorRepresenting& color);

// The colour's text in the form. Reads only the channels; never fails, so a channel that is not
// a finite number is written as the shared formatter's dash.
QString colorString(
    const Quendle::ColorRepresenting& color, ColorStringRepresentation representation);

// The form most views use: the barrel's preference, and for "automatic" the platform's habit.
ColorStringRepresentation colorStringRepresentation(
    ColorRepresentation preference, std::optional<Quendle::Barrel::Kind> kind, double alpha);

} // namespace Moxary
