/*
 * Formats doubles with ICU's C number-format API in fixed en_US_POSIX styles. Each NumberFormat
 * value gets one formatter, created on first use, shared by all threads and used under its own
 * mutex. string() formats into a buffer that grows once if needed. format() adds the fallbacks for
 * values that are not finite, for formatter failure and for negative zero.
 */
#include "NumberFormat.h"

#include <QString>

#include <unicode/unum.h>

#include <array>
#include <charconv>
#include <cmath>
#include <mutex>
#include <vector>

namespace Moxary::NumberFormatting {

namespace {

struct Formatter
{
    UNumberFormat* handle = nullptr;
    std::mutex mutex;
};

UNumberFormat* makeFormatter(NumberFormat format)
{
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormatStyle style = UNUM_DECIMAL;
    if (format == NumberFormat::percent || format == NumberFormat::percentUpToOneDecimal)
        style = UNUM_PERCENT;
    else if (format == NumberFormat::spellOut)
        style = UNUM_SPELLOUT;
    // A fixed POSIX locale keeps the output independent of the user's settings. A failed open
    // returns null, and call_once does not retry it, so string() reports none for that format for
    // the rest of the run.
    UNumberFormat* formatter = unum_open(style, nullptr, 0, "en_US_POSIX", nullptr, &status);
    if (U_FAILURE(status))
        return nullptr;
    // Half-even rounding: with the integer format, 2.5 gives 2 and 3.5 gives 4.
    unum_setAttribute(formatter, UNUM_ROUNDING_MODE, UNUM_ROUND_HALFEVEN);
    // No grouping separators, so 12345 prints as 12345.
    unum_setAttribute(formatter, UNUM_GROUPING_USED, 0);
    auto digits = [&](int minimumInteger, int minimumFraction, int maximumFraction) {
        unum_setAttribute(formatter, UNUM_MIN_INTEGER_DIGITS, minimumInteger);
        unum_setAttribute(formatter, UNUM_MIN_FRACTION_DIGITS, minimumFraction);
        unum_setAttribute(formatter, UNUM_MAX_FRACTION_DIGITS, maximumFraction);
    };
    switch (format) {
    case NumberFormat::integer:
        digits(1, 0, 0);
        break;
    case NumberFormat::upToOneDecimal:
        digits(1, 0, 1);
        break;
    case NumberFormat::upToTwoDecimals:
        digits(1, 0, 2);
        break;
    case NumberFormat::upToThreeDecimals:
        digits(1, 0, 3);
        break;
    case NumberFormat::oneToTwoDecimals:
        digits(1, 1, 2);
        break;
    case NumberFormat::oneToThreeDecimals:
        digits(1, 1, 3);
        break;
    // The percent style scales by 100, so 0.125 is shown as 12.5 with its percent sign.
    case NumberFormat::percentUpToOneDecimal:
        digits(1, 0, 1);
        break;
    case NumberFormat::percent:
    case NumberFormat::spellOut:
        break;
    }
    return formatter;
}

Formatter& formatter(NumberFormat format)
{
    // One slot for each of the nine NumberFormat enumerators, indexed by the raw value.
    static std::array<Formatter, 9> formatters;
    static std::array<std::once_flag, 9> once;
    const auto index = static_cast<std::size_t>(format);
    // Concurrent first calls create the formatter exactly once; later calls only return the slot.
    std::call_once(once[index], [&] { formatters[index].handle = makeFormatter(format); });
    return formatters[index];
}

} // namespace

std::optional<QString> string(double value, NumberFormat format)
{
    Formatter& shared = formatter(format);
    if (!shared.handle)
        return std::nullopt;
    // The lock is held across both attempts, because the same handle serves the retry.
    std::lock_guard lock(shared.mutex);
    // Most texts fit the first buffer; a large value (1e300 is 301 digits in full) reports the
    // length it needs and is formatted again into a buffer of that size.
    std::vector<UChar> buffer(256);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = unum_formatDouble(shared.handle, value, buffer.data(),
            static_cast<int32_t>(buffer.size()), nullptr, &status);
        // ICU reports the needed length without the terminator, so one more unit is allowed; for
        // example, a length of 301 resizes the buffer to 302.
        if (status == U_BUFFER_OVERFLOW_ERROR && length > 0) {
            buffer.resize(static_cast<std::size_t>(length) + 1);
            continue;
        }
        // Any other failure, or a length beyond the buffer, gives none. The text is copied by its
        // length, not up to a terminator.
        if (U_FAILURE(status) || length < 0 || static_cast<std::size_t>(length) > buffer.size())
            return std::nullopt;
        return QString(reinterpret_cast<const QChar*>(buffer.data()), length);
    }
    // Reached only when the second attempt overflows as well.
    return std::nullopt;
}

QString format(double value, NumberFormat format)
{
    // Not-a-number and the infinities mean there is no value to show.
    if (!std::isfinite(value))
        return QStringLiteral("\u2013");
    std::optional<QString> text = string(value, format);
    if (!text) {
        // The shortest text that reads back as the same value: plainer than the format asks,
        // but a value from the service never stops the program.
        std::array<char, 32> digits {};
        // 32 characters hold the shortest round-trip form of any double.
        const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
        text = QString::fromLatin1(digits.data(), result.ptr - digits.data());
    }
    // A negative value that rounds to zero, or -0.0 itself, can print as -0.
    if (*text == QLatin1String("-0"))
        return QStringLiteral("0");
    return *text;
}

} // namespace Moxary::NumberFormatting
