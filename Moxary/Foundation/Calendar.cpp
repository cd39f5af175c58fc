/*
 * Wraps one ICU calendar that the static factories build and that is afterwards only cloned.
 * Copies clone it, and makeWorkingCopy gives callers a clone they may change. A null ICU calendar
 * marks one that ICU could not build; the factories, copies and clones pass that null along
 * instead of failing. The Gregorian calendars made here use the POSIX locale, so their arithmetic
 * does not follow the user's region.
 */
#include "Calendar.h"

#include <QDateTime>
#include <QTimeZone>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>

namespace Moxary {

namespace {

const char* const posixLocaleIdentifier = "en_US_POSIX";

std::unique_ptr<icu::Calendar> clone(const std::unique_ptr<icu::Calendar>& calendar)
{
    return calendar ? std::unique_ptr<icu::Calendar>(calendar->clone()) : nullptr;
}

// Ownership of zone passes to the ICU constructor; a null zone means ICU's default zone at
// construction. Any failure status gives a null calendar.
std::unique_ptr<icu::Calendar> makeGregorian(icu::TimeZone* zone)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(posixLocaleIdentifier);
    std::unique_ptr<icu::Calendar> calendar;
    if (zone)
        calendar = std::make_unique<icu::GregorianCalendar>(zone, locale, status);
    else
        calendar = std::make_unique<icu::GregorianCalendar>(locale, status);
    if (U_FAILURE(status))
        return nullptr;
    return calendar;
}

} // namespace

Calendar::Calendar(std::unique_ptr<icu::Calendar> calendar)
    : m_calendar(std::move(calendar))
{ }

Calendar::Calendar(const Calendar& other)
    : m_calendar(clone(other.m_calendar))
{ }

Calendar& Calendar::operator=(const Calendar& other)
{
    if (this != &other)
        m_calendar = clone(other.m_calendar);
    return *this;
}

Calendar::Calendar(Calendar&& other) noexcept = default;
Calendar& Calendar::operator=(Calendar&& other) noexcept = default;
Calendar::~Calendar() = default;

const Calendar& Calendar::posixGregorian()
{
    // A function-local static is built once, under the compiler's own once-guard.
    static const Calendar calendar(makeGregorian(nullptr));
    return calendar;
}

Calendar Calendar::current()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    // A failed construction leaves an invalid Calendar, not a half-built one.
    if (U_FAILURE(status))
        calendar.reset();
    return Calendar(std::move(calendar));
}

Calendar Calendar::gregorian(const QTimeZone& timeZone)
{
    if (!timeZone.isValid())
        return Calendar(makeGregorian(nullptr));
    const QByteArray identifier = timeZone.id();
    const icu::UnicodeString icuIdentifier
        = icu::UnicodeString::fromUTF8(icu::StringPiece(identifier.constData(), identifier.size()));
    icu::TimeZone* zone = icu::TimeZone::createTimeZone(icuIdentifier);
    // ICU returns its unknown zone, not null, for an identifier it cannot read, so the check
    // compares against that zone.
    if (*zone == icu::TimeZone::getUnknown()) {
        // Qt names fixed offsets ("UTC+01:00") in a way ICU does not read; keep the offset.
        delete zone;
        // The offset is taken at the current moment. Qt gives seconds and ICU wants milliseconds:
        // +01:00 is 3600 s, so 3600000 ms.
        const int offset = timeZone.standardTimeOffset(QDateTime::currentDateTimeUtc());
        zone = new icu::SimpleTimeZone(offset * 1000, icuIdentifier);
    }
    // The calendar adopts the zone, even when its construction fails.
    return Calendar(makeGregorian(zone));
}

bool Calendar::isValid() const
{
    return m_calendar != nullptr;
}

std::unique_ptr<icu::Calendar> Calendar::makeWorkingCopy() const
{
    return clone(m_calendar);
}

} // namespace Moxary
