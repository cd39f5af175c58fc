/*
 * Tests the relative-time text and the date sections that rows are grouped under. relativeTimeText
 * picks the largest whole unit between a date and a given now, in a verbose or a compact form.
 * DateSectionKind::predefined lists five sections that start at local midnights. A DateSectionKind
 * built from a date takes the newest of those sections whose start lies strictly before the date,
 * and otherwise falls back to a section for each month. Sections compare and hash by name only, so
 * the rows of one month collapse into one section.
 */
#include <Moxary/Foundation/Calendar.h>
#include <Moxary/Foundation/Date+RelativeTime.h>
#include <Moxary/Foundation/DateSectionKind.h>

#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <unordered_set>

using namespace Moxary;

namespace {

// Saturday noon in UTC, far from any change of daylight-saving time.
const QDateTime relativeNow(QDate(2024, 6, 15), QTime(12, 0), Qt::UTC);

// Builds a time in Berlin's zone, so section boundaries fall on Berlin midnights.
QDateTime berlin(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second),
        QTimeZone(QByteArrayLiteral("Europe/Berlin")));
}

} // namespace

TEST(RelativeTimeText, NamesTheLargestNonZeroUnit)
{
    const Calendar calendar = Calendar::gregorian(QTimeZone::utc());
    struct Case
    {
        QDateTime date;
        const char* verbose;
        const char* compact;
    };
    // Units truncate, so 2 hours 59 minutes reads as 2 hours. Less than 5 seconds in the past, any
    // future date and an invalid date all read as just now.
    const Case cases[] = {
        { relativeNow.addMSecs(-4900), "just now", "now" },
        { relativeNow.addSecs(-5), "5 seconds ago", "5s" },
        { relativeNow.addSecs(180), "just now", "now" },
        { relativeNow.addSecs(-61), "1 minute ago", "1m" },
        { relativeNow.addSecs(-2 * 3600 - 59 * 60), "2 hours ago", "2h" },
        { relativeNow.addDays(-1).addSecs(-5 * 3600), "yesterday", "1d" },
        { relativeNow.addDays(-3), "3 days ago", "3d" },
        { relativeNow.addDays(-8), "last week", "1w" },
        { relativeNow.addDays(-20), "2 weeks ago", "2w" },
        { relativeNow.addMonths(-1), "last month", "1mth" },
        { relativeNow.addMonths(-2).addDays(-3), "2 months ago", "2mth" },
        { relativeNow.addMonths(-14), "last year", "1y" },
        { relativeNow.addYears(-3), "3 years ago", "3y" },
        { QDateTime(), "just now", "now" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(relativeTimeText(c.date, calendar, true, relativeNow), QLatin1String(c.verbose))
            << c.date.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(relativeTimeText(c.date, calendar, false, relativeNow), QLatin1String(c.compact))
            << c.date.toString(Qt::ISODateWithMs).toStdString();
    }
}

TEST(RelativeTimeText, UsesOneSharedPosixCalendar)
{
    const Calendar& calendar = Calendar::posixGregorian();
    EXPECT_EQ(&calendar, &Calendar::posixGregorian());
    ASSERT_TRUE(calendar.isValid());
    EXPECT_EQ(relativeTimeText(relativeNow.addDays(-8), calendar, true, relativeNow),
        QLatin1String("last week"));
}

TEST(DateSectionKind, PredefinedSectionsStartAtLocalMidnights)
{
    const Calendar calendar = Calendar::gregorian(QTimeZone(QByteArrayLiteral("Europe/Berlin")));
    struct Case
    {
        QDateTime now;
        QDateTime starts[5];
    };
    // The week runs from Sunday, and every start is a local midnight, even around the Sunday that
    // lasted only 23 hours.
    const Case cases[] = {
        // On a Sunday the week starts today.
        { berlin(2024, 6, 16, 15, 30),
            { berlin(2024, 6, 16), berlin(2024, 6, 15), berlin(2024, 6, 16), berlin(2024, 6, 9),
                berlin(2024, 6, 1) } },
        // A Wednesday in the week after the clocks went forward (on Sunday, 31 March).
        { berlin(2024, 4, 3, 0, 30),
            { berlin(2024, 4, 3), berlin(2024, 4, 2), berlin(2024, 3, 31), berlin(2024, 3, 24),
                berlin(2024, 4, 1) } },
    };
    // On 3 April, This Month starts after This Week, so the five starts are not in date order.
    const char* names[] = { "Today", "Yesterday", "This Week", "Last Week", "This Month" };
    for (const Case& c : cases) {
        const QList<DateSectionKind> kinds = DateSectionKind::predefined(calendar, c.now);
        ASSERT_EQ(kinds.size(), 5);
        for (int index = 0; index < 5; ++index) {
            EXPECT_EQ(kinds[index].name, QLatin1String(names[index]));
            EXPECT_EQ(kinds[index].date, c.starts[index])
                << names[index] << " for " << c.now.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(DateSectionKind, PutsEachDateInTheNewestSectionThatStartedBeforeIt)
{
    const Calendar calendar = Calendar::gregorian(QTimeZone(QByteArrayLiteral("Europe/Berlin")));
    struct Case
    {
        QDateTime now;
        QDateTime date;
        const char* name;
    };
    const QDateTime sunday = berlin(2024, 6, 16, 15, 30);
    const QDateTime wednesday = berlin(2024, 6, 26, 9, 0);
    const QDateTime september = berlin(2024, 9, 8, 10, 0);
    // A date exactly at a section's start belongs to the section before it: midnight on 16 June is
    // Yesterday, and one second later is Today. Future dates count as Today, and older months are
    // named by month, with the year added when it differs from the year of now.
    const Case cases[] = {
        { sunday, berlin(2024, 6, 16), "Yesterday" },
        { sunday, berlin(2024, 6, 16, 0, 0, 1), "Today" },
        { sunday, berlin(2024, 6, 17, 8, 0), "Today" },
        { sunday, berlin(2024, 6, 15, 12, 0), "Yesterday" },
        { sunday, berlin(2024, 6, 12, 12, 0), "Last Week" },
        { sunday, berlin(2024, 6, 5, 12, 0), "This Month" },
        { sunday, berlin(2024, 3, 10, 12, 0), "March" },
        { sunday, berlin(2023, 11, 20, 12, 0), "November 2023" },
        { wednesday, berlin(2024, 6, 24, 12, 0), "This Week" },
        { wednesday, berlin(2024, 6, 17, 12, 0), "Last Week" },
        { wednesday, berlin(2024, 6, 10, 12, 0), "This Month" },
        { wednesday, berlin(2024, 5, 31, 23, 59), "May" },
        // September began with last week, so "This Month" is never chosen: its start is a month.
        { september, berlin(2024, 9, 1, 0, 0, 1), "Last Week" },
        { september, berlin(2024, 9, 1), "September" },
        { september, berlin(2024, 8, 31, 23, 59), "August" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateSectionKind(c.date, calendar, c.now).name.toStdString(), c.name)
            << c.date.toString(Qt::ISODate).toStdString();
    }
}

TEST(DateSectionKind, RowsOfOneOlderMonthShareOneSection)
{
    const Calendar calendar = Calendar::gregorian(QTimeZone(QByteArrayLiteral("Europe/Berlin")));
    const QDateTime now = berlin(2024, 6, 16, 15, 30);
    // Both dates fall in March, more than a month back, so both become the March section dated at
    // the first midnight of March.
    const DateSectionKind early(berlin(2024, 3, 2, 9, 0), calendar, now);
    const DateSectionKind late(berlin(2024, 3, 30, 18, 0), calendar, now);
    EXPECT_EQ(early.name, QLatin1String("March"));
    EXPECT_EQ(early.date, berlin(2024, 3, 1));
    EXPECT_EQ(early, late);
    EXPECT_EQ(qHash(early), qHash(late));
    EXPECT_EQ(QSet<DateSectionKind>({ early, late }).size(), 1);
    // Equal kinds must also hash equally, for both Qt's hash containers and the standard ones.
    EXPECT_EQ(std::unordered_set<DateSectionKind>({ early, late }).size(), 1U);
    // The date takes no part in equality; the name does.
    EXPECT_EQ(DateSectionKind(QStringLiteral("March"), {}), early);
    // A March of another year is named with its year, so it differs.
    EXPECT_NE(DateSectionKind(berlin(2023, 3, 2), calendar, now), early);
}

TEST(DateSectionKind, NamesMonthsBeyondTheTwelfthNeutrally)
{
    // The Hebrew calendar numbers its months up to 13 (Elul); there is no English name for that.
    const icu::Locale previous = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    // The default locale decides the calendar that Calendar::current uses, so the locale is
    // switched only to build the calendar and the kind, then restored before the check.
    icu::Locale::setDefault(icu::Locale("he_IL@calendar=hebrew"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    const Calendar hebrew = Calendar::current();
    const DateSectionKind kind(QDateTime(QDate(2023, 9, 1), QTime(12, 0), Qt::UTC), hebrew,
        QDateTime(QDate(2024, 6, 16), QTime(12, 0), Qt::UTC));
    icu::Locale::setDefault(previous, status);
    EXPECT_EQ(kind.name, QLatin1String("Month 13 5783"));
}

TEST(DateSectionKind, GivesRowsWithoutADateTheirOwnSection)
{
    const DateSectionKind kind { QDateTime() };
    // A row with an invalid date gets a fixed name and keeps the invalid date.
    EXPECT_EQ(kind.name, QLatin1String("No Date"));
    EXPECT_FALSE(kind.date.isValid());
}
