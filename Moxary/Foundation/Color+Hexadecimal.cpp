/*
 * Converts colours to and from the application's hexadecimal text and compares their channels.
 * Parsing pads a six-digit string with an opaque FF alpha and reads the whole text as one
 * hexadecimal integer. It then takes alpha, red, green and blue from the four low bytes. Writing
 * goes back through hexadecimalByte for each channel.
 */
#include "Color+Hexadecimal.h"

#include <Quendle/Color.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace Moxary {

int hexadecimalByte(double value)
{
    // Example: 128 gives 128 + 0.502 = 128.502, truncated to 128; 255 gives 256, which is clamped
    // to 255.
    const double widened = std::trunc(value + value / 255.0);
    // Also catches a channel that is not a number.
    if (!(widened >= 0.0))
        return 0;
    if (widened > 255.0)
        return 255;
    return static_cast<int>(widened);
}

std::shared_ptr<Quendle::Color> makeColor(std::string_view hexString)
{
    if (hexString.starts_with('#'))
        hexString.remove_prefix(1);
    std::string digits(hexString);
    // Only exactly six digits get the FF alpha; text of any other length is parsed as given.
    if (digits.size() == 6)
        digits.insert(0, "FF");
    std::string_view text = digits;
    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    const auto [end, error]
        = std::from_chars(text.data(), text.data() + text.size(), magnitude, 16);
    // The whole remainder must be hexadecimal digits. Empty text, a stray character or a value too
    // large for 64 bits gives no colour.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return nullptr;
    constexpr std::uint64_t largest = std::uint64_t(INT64_MAX);
    if (magnitude > largest + (negative ? 1 : 0))
        return nullptr;
    const std::uint64_t value = negative ? ~magnitude + 1 : magnitude;
    const auto byte = [value](int shift) { return static_cast<double>((value >> shift) & 0xFF); };
    return std::make_shared<Quendle::Color>(Quendle::Identifier::local(), std::nullopt,
        std::nullopt, byte(16), byte(8), byte(0), byte(24) / 255.0);
}

QString hexadecimalARGBString(const Quendle::Color& color)
{
    const auto digits = [](double value) {
        return QStringLiteral("%1").arg(hexadecimalByte(value), 2, 16, QLatin1Char('0'));
    };
    QString text = QStringLiteral("#");
    // An opaque colour is written with six digits, and makeColor restores alpha FF when it reads
    // them back.
    if (color.alpha() != 1.0)
        text += digits(color.alpha() * 255.0);
    return text + digits(color.red()) + digits(color.green()) + digits(color.blue());
}

bool hasEqualComponents(const Quendle::Color& lhs, const Quendle::Color& rhs)
{
    return lhs.red() == rhs.red() && lhs.green() == rhs.green() && lhs.blue() == rhs.blue()
        && lhs.alpha() == rhs.alpha();
}

bool hasEqualComponents(
    const std::shared_ptr<Quendle::Color>& lhs, const std::shared_ptr<Quendle::Color>& rhs)
{
    if (!lhs || !rhs)
        return !lhs && !rhs;
    return hasEqualComponents(*lhs, *rhs);
}

} // namespace Moxary
