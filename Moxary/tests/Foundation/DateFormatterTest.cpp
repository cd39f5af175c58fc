/*
 * Tests DateFormatter's shared instances. The ISO 8601 formatter writes UTC with milliseconds and
 * a Z, and it parses offsets back. The styled formatters write English whatever ICU's default
 * locale is.
 */
#include <Moxary/Foundation/DateFormatter.h>

#include <QTimeZone>

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <future>

using namespace Moxary;

TEST(DateFormatter, ServiceDatesHaveMillisecondsAndTheGmtDesignator)
{
    const QDateTime noon(QDate(2021, 8, 1), QTime(14, 30, 5, 7), QTimeZone(7200));
    // 14:30 at UTC+2 is written as 12:30 UTC, and an invalid date gives an empty string.
    EXPECT_EQ(DateFormatter::iso8601().string(noon), QStringLiteral("2021-08-01T12:30:05.007Z"));
    EXPECT_EQ(DateFormatter::iso8601().string(QDateTime()), QString());

    const auto midnight = DateFormatter::iso8601().date(QStringLiteral("2021-08-01T00:00:00.000Z"));
    ASSERT_TRUE(midnight);
    EXPECT_EQ(*midnight, QDateTime(QDate(2021, 8, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(
        DateFormatter::iso8601().date(QStringLiteral("2021-08-01T02:00:00.000+02:00")), midnight);
    // Empty text, a date without a time, a day that does not exist and free words all fail to
    // parse.
    for (const char* bad : { "", "2021-08-01", "2021-02-30T00:00:00.000Z", "yesterday" })
        EXPECT_FALSE(DateFormatter::iso8601().date(QString::fromUtf8(bad))) << bad;
}

TEST(DateFormatter, StyledFormattersIgnoreTheUsersLanguage)
{
    const QDateTime afternoon(QDate(2021, 8, 1), QTime(15, 4));
    const icu::Locale previous = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    // The locale is switched only around the formatting and is restored before any check.
    icu::Locale::setDefault(icu::Locale("de_DE"), status);
    const QString date = DateFormatter::longDate().string(afternoon);
    const QString time = DateFormatter::shortTime().string(afternoon);
    icu::Locale::setDefault(previous, status);

    EXPECT_EQ(date, QStringLiteral("August 1, 2021"));
    // Newer ICU data puts a narrow no-break space before the day period.
    EXPECT_TRUE(time == QStringLiteral("3:04 PM") || time == QString::fromUtf8("3:04\u202fPM"))
        << time.toStdString();
    // The long date parses back to the same calendar day.
    EXPECT_EQ(DateFormatter::longDate().date(date)->date(), afternoon.date());
}

TEST(DateFormatter, SharedFormattersAreMadeOnceAcrossThreads)
{
    auto read = [] { return &DateFormatter::longDate(); };
    auto first = std::async(std::launch::async, read);
    auto second = std::async(std::launch::async, read);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(&DateFormatter::iso8601(), &DateFormatter::iso8601());
}
