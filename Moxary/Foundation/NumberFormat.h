#pragma once

#include <optional>

class QString;

namespace Moxary {

// The fixed, locale-independent number formats of the inspector, the canvas and the exporters.
enum class NumberFormat {
    integer = 0,
    upToOneDecimal,
    upToTwoDecimals,
    upToThreeDecimals,
    oneToTwoDecimals,
    oneToThreeDecimals,
    percent,
    percentUpToOneDecimal,
    spellOut,
};

namespace NumberFormatting {

// The text of the shared formatter for the format (rounding half to even), or none.
std::optional<QString> string(double value, NumberFormat format);
// As above, but "-0" becomes "0"; a formatter that produces nothing stops the program.
QString format(double value, NumberFormat format);

} // namespace NumberFormatting

} // namespace Moxary
