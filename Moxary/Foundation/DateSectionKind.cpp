/*
 * Assigns a dated row to a section by comparing it with the five predefined section starts, then
 * falling back to a section for its month. Starts are computed on a clone of the given calendar,
 * in that calendar's zone. When ICU cannot build or compute with the calendar, both the starts and
 * the month section fall back to the Gregorian calendar in local time, with weeks starting on
 * Sunday. Names come from a fixed English list or the POSIX locale's month names, and sections
 * compare and hash by name only.
 */
#include "DateSectionKind.h"

#include "ApplicationIdentity.h"
#include "Calendar.h"

#include <QLocale>

#include <unicode/calendar.h>

#include <array>
#include <optional>

namespace Moxary {

namespace {

// Must equal both the number of names below and the number of starts each computation fills.
constexpr std::size_t predefinedCount = 5;
using Starts = std::array<QDateTime, predefinedCount>;

const std::array<const char*, predefinedCount> predefinedNames {
    "Today",
    "Yesterday",
    "This Week",
    "Last Week",
    "This Month",
};

UDate toUDate(const QDateTime& date)
{
    return static_cast<UDate>(date.toMSecsSinceEpoch());
}

// Starts are returned in UTC; only their instant matters to the comparisons.
QDateTime toDateTime(UDate date)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(date), Qt::UTC);
}

void setStartOfDay(icu::Calendar& calendar)
{
    // Clears only the time fields; the date fields the caller set stay as they are.
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
}

std::unique_ptr<icu::Calendar> workingCopy(const Calendar& calendar)
{
    std::unique_ptr<icu::Calendar> working = calendar.makeWorkingCopy();
    // Where a zone skips midnight, a day starts at the first moment after the gap.
    if (working)
        working->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    return working;
}

std::optional<Starts> calendarStarts(const Calendar& calendar, const QDateTime& now)
{
    std::unique_ptr<icu::Calendar> working = workingCopy(calendar);
    if (!working)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The status builds up over the calls below and is checked once at the end, because ICU calls
    // do nothing once the status holds a failure.
    working->setTime(toUDate(now), status);
    // 1 is Sunday, whichever day the user's weeks begin on.
    const int weekday = working->get(UCAL_DAY_OF_WEEK, status);
    setStartOfDay(*working);
    const UDate today = working->getTime(status);

    working->add(UCAL_DATE, -1, status);
    const UDate yesterday = working->getTime(status);

    working->setTime(today, status);
    // Steps back to Sunday: on a Wednesday the weekday is 4, so three days back.
    working->add(UCAL_DATE, -(weekday - 1), status);
    const UDate thisWeek = working->getTime(status);
    working->add(UCAL_DATE, -7, status);
    const UDate lastWeek = working->getTime(status);

    working->setTime(today, status);
    // Day 1 of today's month, with the time still at midnight.
    working->set(UCAL_DATE, 1);
    const UDate thisMonth = working->getTime(status);

    if (U_FAILURE(status))
        return std::nullopt;
    return Starts { toDateTime(today), toDateTime(yesterday), toDateTime(thisWeek),
        toDateTime(lastWeek), toDateTime(thisMonth) };
}

// Only for a calendar ICU could not build or compute with: the Gregorian calendar in local time.
Starts localStarts(const QDateTime& now)
{
    const QDate today = now.toLocalTime().date();
    // Qt numbers Monday 1 to Sunday 7, and modulo 7 turns Sunday into 0. So Wednesday (3) steps
    // back three days to Sunday, as on the ICU path.
    const QDate thisWeek = today.addDays(-(today.dayOfWeek() % 7));
    return { today.startOfDay(), today.addDays(-1).startOfDay(), thisWeek.startOfDay(),
        thisWeek.addDays(-7).startOfDay(), QDate(today.year(), today.month(), 1).startOfDay() };
}

QString monthSectionName(int month, int year, bool showsYear)
{
    // A calendar with a thirteenth month has no English name for it.
    QString name = month >= 1 && month <= 12
        ? ApplicationIdentity::posixLocale().monthName(month, QLocale::LongFormat)
        : QStringLiteral("Month ") + QString::number(month);
    if (showsYear)
        name += QLatin1Char(' ') + QString::number(year);
    return name;
}

std::optional<DateSectionKind> calendarMonthSection(
    const Calendar& calendar, const QDateTime& date, const QDateTime& now)
{
    std::unique_ptr<icu::Calendar> working = workingCopy(calendar);
    if (!working)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    working->setTime(toUDate(now), status);
    // The year is shown when the era differs as well as the year, because year numbers restart
    // with each era.
    const int currentEra = working->get(UCAL_ERA, status);
    const int currentYear = working->get(UCAL_YEAR, status);
    working->setTime(toUDate(date), status);
    const int era = working->get(UCAL_ERA, status);
    const int year = working->get(UCAL_YEAR, status);
    // ICU counts months from 0.
    const int month = working->get(UCAL_MONTH, status) + 1;
    // Moves to the first day of the date's month to get the section's start.
    working->set(UCAL_DATE, 1);
    setStartOfDay(*working);
    const UDate start = working->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return DateSectionKind(
        monthSectionName(month, year, year != currentYear || era != currentEra), toDateTime(start));
}

DateSectionKind localMonthSection(const QDateTime& date, const QDateTime& now)
{
    const QDate day = date.toLocalTime().date();
    const bool showsYear = day.year() != now.toLocalTime().date().year();
    return DateSectionKind(monthSectionName(day.month(), day.year(), showsYear),
        QDate(day.year(), day.month(), 1).startOfDay());
}

} // namespace

DateSectionKind::DateSectionKind(QString name, QDateTime date)
    : name(std::move(name))
    , date(std::move(date))
{ }

DateSectionKind::DateSectionKind(const QDateTime& date)
    : DateSectionKind(date, Calendar::current(), QDateTime::currentDateTimeUtc())
{ }

DateSectionKind::DateSectionKind(
    const QDateTime& date, const Calendar& calendar, const QDateTime& now)
{
    if (!date.isValid()) {
        // A row without a date still needs a header of its own.
        name = QStringLiteral("No Date");
        return;
    }
    // An invalid now falls back to the system clock.
    const QDateTime current = now.isValid() ? now : QDateTime::currentDateTimeUtc();
    // A date exactly at a section's start belongs to the older one: midnight today is yesterday.
    for (DateSectionKind& kind : predefined(calendar, current)) {
        // The first listed start that is earlier than date wins. Example: a date after the 1st but
        // before Last Week's start becomes This Month; a date before every start gets a month
        // section.
        if (kind.date < date) {
            *this = std::move(kind);
            return;
        }
    }
    if (std::optional<DateSectionKind> month = calendarMonthSection(calendar, date, current))
        *this = std::move(*month);
    else
        *this = localMonthSection(date, current);
}

QList<DateSectionKind> DateSectionKind::predefined()
{
    return predefined(Calendar::current(), QDateTime::currentDateTimeUtc());
}

QList<DateSectionKind> DateSectionKind::predefined(const Calendar& calendar, const QDateTime& now)
{
    const QDateTime current = now.isValid() ? now : QDateTime::currentDateTimeUtc();
    const std::optional<Starts> computed = calendarStarts(calendar, current);
    // A failed ICU computation is replaced as a whole by local-time starts, so the two are never
    // mixed.
    const Starts starts = computed ? *computed : localStarts(current);
    QList<DateSectionKind> kinds;
    kinds.reserve(static_cast<qsizetype>(predefinedCount));
    for (std::size_t index = 0; index < predefinedCount; ++index)
        kinds.append(DateSectionKind(QLatin1String(predefinedNames[index]), starts[index]));
    return kinds;
}

size_t qHash(const DateSectionKind& kind, size_t seed) noexcept
{
    // Hashes the name only, in line with operator==, so equal sections share a hash.
    return qHash(kind.name, seed);
}

} // namespace Moxary
