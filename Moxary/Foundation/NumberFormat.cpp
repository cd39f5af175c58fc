#include "NumberFormat.h"

#include <QString>

#include <unicode/unum.h>

#include <array>
#include <mutex>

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
    UNumberFormat* formatter = unum_open(style, nullptr, 0, "en_US_POSIX", nullptr, &status);
    if (U_FAILURE(status))
        return nullptr;
    unum_setAttribute(formatter, UNUM_ROUNDING_MODE, UNUM_ROUND_HALFEVEN);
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
    static std::array<Formatter, 9> formatters;
    static std::array<std::once_flag, 9> once;
    const auto index = static_cast<std::size_t>(format);
    std::call_once(once[index], [&] { formatters[index].handle = makeFormatter(format); });
    return formatters[index];
}

} // namespace

std::optional<QString> string(double value, NumberFormat format)
{
    Formatter& shared = formatter(format);
    if (!shared.handle)
        return std::nullopt;
    std::lock_guard lock(shared.mutex);
    UChar buffer[256];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = unum_formatDouble(shared.handle, value, buffer, 256, nullptr, &status);
    if (U_FAILURE(status) || length < 0 || length > 256)
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(buffer), length);
}

QString format(double value, NumberFormat format)
{
    const std::optional<QString> text = string(value, format);
    if (!text)
        qFatal("Generating String from Double failed");
    if (*text == QLatin1String("-0"))
        return QStringLiteral("0");
    return *text;
}

} // namespace Moxary::NumberFormatting
