#include "Calendar.h"
#include "Date+RelativeTime.h"

#include <unicode/calendar.h>

#include <array>
#include <cstdlib>

namespace Moxary {

namespace {

struct Unit
{
    UCalendarDateFields field;
    const char* word;
    // The verbose text for a count of one, when the unit has its own.
    const char* lastText;
    const char* suffix;
    // Used only when the calendar cannot compute.
    qint64 approximateSeconds;
};

constexpr qint64 secondsPerDay = 86400;

// Largest first: the first unit with a non-zero count names the interval.
constexpr std::array<Unit, 7> units { {
    { UCAL_YEAR, "year", "last year", "y", 365 * secondsPerDay },
    { UCAL_MONTH, "month", "last month", "mth", 30 * secondsPerDay },
    { UCAL_WEEK_OF_YEAR, "week", "last week", "w", 7 * secondsPerDay },
    { UCAL_DATE, "day", "yesterday", "d", secondsPerDay },
    { UCAL_HOUR_OF_DAY, "hour", nullptr, "h", 3600 },
    { UCAL_MINUTE, "minute", nullptr, "m", 60 },
    { UCAL_SECOND, "second", nullptr, "s", 1 },
} };

using Components = std::array<qint64, units.size()>;

// The greedy decomposition of the interval from `from` to `to` into the units above, each counted
// after the larger ones have been taken off; positive when `to` is later.
std::optional<Components> calendarComponents(
    const Calendar& calendar, const QDateTime& from, const QDateTime& to)
{
    std::unique_ptr<icu::Calendar> working = calendar.makeWorkingCopy();
    if (!working)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    working->setTime(static_cast<UDate>(from.toMSecsSinceEpoch()), status);
    const auto target = static_cast<UDate>(to.toMSecsSinceEpoch());
    Components components {};
    for (std::size_t index = 0; index < units.size(); ++index)
        components[index] = working->fieldDifference(target, units[index].field, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return components;
}

Components approximateComponents(qint64 seconds)
{
    Components components {};
    for (std::size_t index = 0; index < units.size(); ++index) {
        components[index] = seconds / units[index].approximateSeconds;
        seconds %= units[index].approximateSeconds;
    }
    return components;
}

} // namespace

QString relativeTimeText(const QDateTime& date, const Calendar& calendar, bool verbose,
    const std::optional<QDateTime>& now)
{
    const QString momentText = verbose ? QStringLiteral("just now") : QStringLiteral("now");
    const QDateTime current = now.value_or(QDateTime::currentDateTimeUtc());
    if (!date.isValid() || !current.isValid())
        return momentText;
    const qint64 milliseconds = date.msecsTo(current);
    if (std::llabs(milliseconds) < 5000)
        return momentText;

    const Components components = calendarComponents(calendar, date, current)
                                      .value_or(approximateComponents(milliseconds / 1000));
    for (std::size_t index = 0; index < units.size(); ++index) {
        const qint64 value = components[index];
        if (value == 0)
            continue;
        if (value < 1)
            return momentText;
        const Unit& unit = units[index];
        if (!verbose)
            return QString::number(value) + QLatin1String(unit.suffix);
        if (value == 1 && unit.lastText)
            return QLatin1String(unit.lastText);
        return QString::number(value) + QLatin1Char(' ') + QLatin1String(unit.word)
            + QLatin1String(value == 1 ? " ago" : "s ago");
    }
    return momentText;
}

} // namespace Moxary
