#pragma once

#include <unicode/uversion.h>

#include <memory>

class QTimeZone;

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace Moxary {

// A calendar for date arithmetic: its system (Gregorian or the user's own), locale and time zone.
// The ICU calendar inside is never changed; every computation works on a clone, so one value may
// be read from several threads.
class Calendar
{
public:
    // The Gregorian calendar of the fixed-format formatters: POSIX locale, the time zone that was
    // the default on first use. Built once.
    static const Calendar& posixGregorian();
    // The user's calendar as it is now: the default locale (and so its calendar system) and the
    // default time zone.
    static Calendar current();
    // A Gregorian calendar with the POSIX locale in the given zone; an invalid zone means the
    // default one.
    static Calendar gregorian(const QTimeZone& timeZone);

    Calendar(const Calendar& other);
    Calendar& operator=(const Calendar& other);
    Calendar(Calendar&& other) noexcept;
    Calendar& operator=(Calendar&& other) noexcept;
    ~Calendar();

    // False only when ICU could not build the calendar; callers then fall back to fixed-length
    // arithmetic in local time.
    bool isValid() const;
    // A clone to compute with, or null when the calendar is not valid or cloning failed.
    std::unique_ptr<icu::Calendar> makeWorkingCopy() const;

private:
    explicit Calendar(std::unique_ptr<icu::Calendar> calendar);

    std::unique_ptr<icu::Calendar> m_calendar;
};

} // namespace Moxary
