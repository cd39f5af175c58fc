/*
 * Checks the application's date text form. parseApplicationDate accepts only a four-digit year,
 * two-digit fields, an upper-case 'T', exactly three fraction digits, and either 'Z' or a ±hh:mm
 * offset, within the clock's range. It returns nothing for anything else. formatApplicationDate
 * writes UTC with milliseconds, truncating finer precision.
 */
#include <Quendle/DateCoding.h>

#include <gtest/gtest.h>

using namespace Quendle;
using namespace std::chrono;

namespace {

// Converts to whole milliseconds since the epoch, truncating toward zero, for comparison with the
// table.
long long millisecondsOf(Date date)
{
    return duration_cast<milliseconds>(date.time_since_epoch()).count();
}

TEST(DateCoding, ParsesOnlyTheApplicationsForm)
{
    struct Row
    {
        const char* text;
        std::optional<long long> milliseconds;
    };
    // Offsets are subtracted to reach UTC. 08:07 at +02:00 and 01:37 at −04:30 both give 06:07
    // UTC, the same instant as the first 2023 row. The 2262 and 1678 rows sit just inside the
    // range limits.
    const Row rows[] = {
        { "1970-01-01T00:00:00.000Z", 0 },
        { "2023-04-05T06:07:08.009Z", 1680674828009 },
        { "2024-02-29T12:00:00.000Z", 1709208000000 },
        { "2023-04-05T08:07:08.009+02:00", 1680674828009 },
        { "2023-04-05T01:37:08.009-04:30", 1680674828009 },
        { "1969-12-31T23:59:59.999Z", -1 },
        { "2262-01-01T00:00:00.000Z", 9214646400000 },
        { "1678-01-01T00:00:00.000Z", -9214560000000 },
        { "2263-01-01T00:00:00.000Z", {} }, // beyond the clock's range
        { "9999-12-31T23:59:59.999Z", {} },
        { "2023-02-29T00:00:00.000Z", {} }, // not a leap year
        { "2023-04-31T00:00:00.000Z", {} },
        { "2023-13-01T00:00:00.000Z", {} },
        { "2023-00-01T00:00:00.000Z", {} },
        { "2023-04-05T24:00:00.000Z", {} },
        { "2023-04-05T23:60:00.000Z", {} },
        { "2023-04-05T23:59:60.000Z", {} },
        { "2023-04-05T06:07:08Z", {} }, // no fraction
        { "2023-04-05T06:07:08.09Z", {} },
        { "2023-04-05T06:07:08.0090Z", {} },
        { "2023-04-05 06:07:08.009Z", {} },
        { "2023-04-05t06:07:08.009Z", {} },
        { "2023-04-05T06:07:08.009", {} }, // no zone
        { "2023-04-05T06:07:08.009z", {} },
        { "2023-04-05T06:07:08.009+0200", {} },
        { "2023-04-05T06:07:08.009+24:00", {} },
        { "23-04-05T06:07:08.009Z", {} },
        { "+023-04-05T06:07:08.009Z", {} },
        { "2023-4-05T06:07:08.009Z", {} },
        { "0000-01-01T00:00:00.000Z", {} },
        { "2023-04-05T06:07:08.009Z ", {} },
        { "", {} },
    };
    for (const Row& row : rows) {
        const auto date = parseApplicationDate(row.text);
        // A row without milliseconds expects no date. The instant is compared only when both the
        // parse result and the expected value exist.
        EXPECT_EQ(date.has_value(), row.milliseconds.has_value()) << row.text;
        if (date && row.milliseconds) {
            EXPECT_EQ(millisecondsOf(*date), *row.milliseconds) << row.text;
        }
    }
}

TEST(DateCoding, FormatsInGmtWithMillisecondsTruncated)
{
    // The 999 extra microseconds must be dropped, so the output reads .009 and not .010.
    const Date date = Date(milliseconds(1680674828009)) + microseconds(999);
    EXPECT_EQ(formatApplicationDate(date), "2023-04-05T06:07:08.009Z");
    // One millisecond before the epoch formats as the last millisecond of 1969.
    EXPECT_EQ(formatApplicationDate(Date(milliseconds(-1))), "1969-12-31T23:59:59.999Z");
    // Parsing the formatted text gives the truncated millisecond instant, not the original date.
    EXPECT_EQ(parseApplicationDate(formatApplicationDate(date)), Date(milliseconds(1680674828009)));
}

} // namespace
