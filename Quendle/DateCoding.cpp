/*
 * Converts between Date and the forms a document may hold: a strict text form, or a number of
 * seconds or milliseconds counted from 1970 or from 2001-01-01. Each strategy factory wraps a
 * lambda. Numeric decoding goes through decodeSeconds, which scales, offsets and range-checks the
 * number before converting it, and throws a data-corrupted error when the result is out of range.
 * The text parser checks each field at its fixed position, then the calendar date, then whether
 * the result fits the clock.
 */
#include "DateCoding.h"

#include "Decoder.h"
#include "Encoder.h"

#include <cmath>
#include <cstdio>

namespace Quendle {

namespace {

using namespace std::chrono;

// Seconds from 1970 to 2001-01-01 00:00:00 GMT, the platform's reference date.
constexpr double referenceDateOffset = 978307200.0;
// The clock counts nanoseconds in 64 bits, about 292 years either side of 1970; a time beyond
// that would overflow when converted, so it is no date at all.
constexpr double largestSeconds = 9.0e9;

// Reads count decimal digits starting at position into value and returns false at the first
// non-digit. The caller must keep position + count within the text, which parseApplicationDate
// does by checking the length first. value is overwritten even when this fails.
bool digits(std::string_view text, std::size_t position, std::size_t count, int& value)
{
    value = 0;
    for (std::size_t i = position; i < position + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Rejects NaN, infinities and anything beyond ±9e9 seconds (about 285 years). Converting to the
// clock's duration truncates any sub-tick fraction toward zero.
std::optional<Date> fromSeconds(double seconds)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) > largestSeconds)
        return std::nullopt;
    return Date(duration_cast<system_clock::duration>(duration<double>(seconds)));
}

double toSeconds(Date date)
{
    return duration<double>(date.time_since_epoch()).count();
}

// Divides by scale and then adds offset. For example, 1.5e12 milliseconds with scale 1000 gives
// 1.5e9 seconds since 1970, and 0 under the 2001 strategy gives 978307200 seconds since 1970.
Date decodeSeconds(const Decoder& decoder, double scale, double offset)
{
    if (auto date = fromSeconds(decoder.decodeDouble() / scale + offset))
        return *date;
    throw decoder.dataCorruptedError("The number is too large to be a date.");
}

} // namespace

// Only two lengths are possible: 24 for a text ending in "Z", and 29 for one ending in "+HH:MM".
std::optional<Date> parseApplicationDate(std::string_view text)
{
    // yyyy-MM-ddTHH:mm:ss.SSS then Z or +HH:MM
    if (text.size() != 24 && text.size() != 29)
        return std::nullopt;
    int year, month, day, hour, minute, second, millisecond;
    if (!digits(text, 0, 4, year) || text[4] != '-' || !digits(text, 5, 2, month) || text[7] != '-'
        || !digits(text, 8, 2, day) || text[10] != 'T' || !digits(text, 11, 2, hour)
        || text[13] != ':' || !digits(text, 14, 2, minute) || text[16] != ':'
        || !digits(text, 17, 2, second) || text[19] != '.' || !digits(text, 20, 3, millisecond))
        return std::nullopt;
    int offsetMinutes = 0;
    if (text.size() == 24) {
        if (text[23] != 'Z')
            return std::nullopt;
    } else {
        int offsetHour, offsetMinute;
        const char sign = text[23];
        if ((sign != '+' && sign != '-') || !digits(text, 24, 2, offsetHour) || text[26] != ':'
            || !digits(text, 27, 2, offsetMinute) || offsetHour > 23 || offsetMinute > 59)
            return std::nullopt;
        // "-05:30" gives -330. Subtracting it below adds 330 minutes, so 06:00-05:30 becomes 11:30
        // GMT.
        offsetMinutes = (offsetHour * 60 + offsetMinute) * (sign == '-' ? -1 : 1);
    }
    const year_month_day date { std::chrono::year(year), std::chrono::month(unsigned(month)),
        std::chrono::day(unsigned(day)) };
    // date.ok() rejects dates such as February 30 and month 13, and a leap second (60) is refused.
    // The three fraction digits cannot exceed 999.
    if (year == 0 || !date.ok() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const auto time = sys_days(date) + hours(hour) + minutes(minute) + seconds(second)
        + milliseconds(millisecond) - minutes(offsetMinutes);
    // The sum is held in milliseconds. The clock's duration may be finer, so the bounds are
    // checked before the final cast, which could otherwise overflow.
    if (time.time_since_epoch() > duration_cast<milliseconds>(system_clock::duration::max())
        || time.time_since_epoch() < duration_cast<milliseconds>(system_clock::duration::min()))
        return std::nullopt;
    return time_point_cast<system_clock::duration>(time);
}

std::string formatApplicationDate(Date date)
{
    // floor rather than truncation, so a time before 1970 falls on the earlier day, and the time
    // of day passed to hh_mm_ss is never negative.
    const auto inMilliseconds = floor<milliseconds>(date);
    const auto day = floor<days>(inMilliseconds);
    const year_month_day calendar { day };
    const hh_mm_ss time { inMilliseconds - day };
    // Much larger than the 24 characters a four-digit year needs, so years with more digits or a
    // minus sign still fit.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ",
        int(calendar.year()), unsigned(calendar.month()), unsigned(calendar.day()),
        int(time.hours().count()), int(time.minutes().count()), int(time.seconds().count()),
        int(time.subseconds().count()));
    return buffer;
}

DateDecodingStrategy DateDecodingStrategy::applicationFormat()
{
    return DateDecodingStrategy([](const Decoder& decoder) {
        // Any text that parseApplicationDate refuses becomes a data-corrupted error at the
        // decoder's path.
        if (auto date = parseApplicationDate(decoder.decodeStringView()))
            return *date;
        throw decoder.dataCorruptedError("Expected date string to be in the application's format.");
    });
}

DateDecodingStrategy DateDecodingStrategy::deferredToDate()
{
    return DateDecodingStrategy(
        [](const Decoder& decoder) { return decodeSeconds(decoder, 1.0, referenceDateOffset); });
}

DateDecodingStrategy DateDecodingStrategy::secondsSince1970()
{
    return DateDecodingStrategy(
        [](const Decoder& decoder) { return decodeSeconds(decoder, 1.0, 0.0); });
}

DateDecodingStrategy DateDecodingStrategy::millisecondsSince1970()
{
    return DateDecodingStrategy(
        [](const Decoder& decoder) { return decodeSeconds(decoder, 1000.0, 0.0); });
}

DateDecodingStrategy DateDecodingStrategy::custom(Function function)
{
    // The function is used as given, with no range checks.
    return DateDecodingStrategy(std::move(function));
}

DateEncodingStrategy DateEncodingStrategy::applicationFormat()
{
    return DateEncodingStrategy(
        [](Date date, Encoder& encoder) { encoder.encodeString(formatApplicationDate(date)); });
}

DateEncodingStrategy DateEncodingStrategy::deferredToDate()
{
    return DateEncodingStrategy([](Date date, Encoder& encoder) {
        // The inverse of the 2001 decoding: subtracts the same offset that decoding adds.
        encoder.encodeDouble(toSeconds(date) - referenceDateOffset);
    });
}

DateEncodingStrategy DateEncodingStrategy::secondsSince1970()
{
    return DateEncodingStrategy(
        [](Date date, Encoder& encoder) { encoder.encodeDouble(toSeconds(date)); });
}

DateEncodingStrategy DateEncodingStrategy::millisecondsSince1970()
{
    return DateEncodingStrategy(
        [](Date date, Encoder& encoder) { encoder.encodeDouble(toSeconds(date) * 1000.0); });
}

DateEncodingStrategy DateEncodingStrategy::custom(Function function)
{
    return DateEncodingStrategy(std::move(function));
}

} // namespace Quendle
