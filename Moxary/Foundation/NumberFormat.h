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

// The text of the shared formatter for the format (rounding half to even), however long, or
// none.
std::optional<QString> string(double value, NumberFormat format);
// As above, but "-0" becomes "0" and a value that is not finite gives "–"; should the
// formatter produce nothing, the shortest text that reads back as the value stands in.
QString format(double value, NumberFormat format);

} // namespace NumberFormatting

} // namespace Moxary
