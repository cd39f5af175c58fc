#pragma once

#include <QString>

#include <memory>
#include <string_view>

namespace Quendle {
class Color;
} // namespace Quendle

namespace Moxary {

// A colour from the hexadecimal text the application writes: an optional "#", then RRGGBB
// (opaque) or AARRGGBB. Red, green and blue stay on the 0 to 255 scale, alpha becomes 0 to 1; the
// colour gets a new local identifier, no source identifier and no name. Text that is not a
// hexadecimal number gives no colour.
std::shared_ptr<Quendle::Color> makeColor(std::string_view hexString);

// "#rrggbb" for an opaque colour, else "#aarrggbb", lower case. Each byte is the channel plus a
// 255th of itself, truncated and clamped to 0...255, so that it never fails, not even on a
// channel that is not a number.
QString hexadecimalARGBString(const Quendle::Color& color);

// The byte a channel (0...255) is written as: the channel plus a 255th of itself, truncated and
// clamped to 0...255; 0 for a channel that is not a number.
int hexadecimalByte(double value);

// Equal red, green, blue and alpha; identifiers and names do not count.
bool hasEqualComponents(const Quendle::Color& lhs, const Quendle::Color& rhs);
// As above for optional colours: two absent ones are equal, an absent and a present one differ.
bool hasEqualComponents(
    const std::shared_ptr<Quendle::Color>& lhs, const std::shared_ptr<Quendle::Color>& rhs);

} // namespace Moxary
