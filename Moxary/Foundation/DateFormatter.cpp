/*
 * Holds the shared formatters as function-local statics. Each one wraps either no ICU formatter
 * (the service format, handed to the model library's date coding) or an ICU DateFormat in the
 * POSIX locale. string and date choose their path by whether Private holds an ICU formatter. The
 * ICU path locks the formatter's own mutex, resets the zone to the current default, then formats
 * or parses, so a change of system zone shows on the next call.
 */
#include "DateFormatter.h"

#include <Quendle/DateCoding.h>

#include <QTimeZone>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <mutex>

namespace Moxary {

namespace {

icu::DateFormat::EStyle icuStyle(DateFormatter::Style style)
{
    switch (style) {
    case DateFormatter::Style::none:
        return icu::DateFormat::kNone;
    case DateFormatter::Style::shortStyle:
        return icu::DateFormat::kShort;
    case DateFormatter::Style::medium:
        return icu::DateFormat::kMedium;
    case DateFormatter::Style::longStyle:
        return icu::DateFormat::kLong;
    case DateFormatter::Style::full:
        return icu::DateFormat::kFull;
    }
    // Reached only for a value outside the enumerators.
    return icu::DateFormat::kNone;
}

} // namespace

struct DateFormatter::Private
{
    // None for the service's fixed format, which the model library's date coding implements.
    std::unique_ptr<icu::DateFormat> styled;
    // ICU formatters are not safe to use from two threads at once.
    mutable std::mutex mutex;
};

DateFormatter::DateFormatter(std::unique_ptr<Private> d)
    : d(std::move(d))
{ }

DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;
DateFormatter::~DateFormatter() = default;

const DateFormatter& DateFormatter::iso8601()
{
    // An empty Private selects the service format in both string and date.
    static const DateFormatter formatter(std::make_unique<Private>());
    return formatter;
}

const DateFormatter& DateFormatter::longDate()
{
    static const DateFormatter formatter = make(Style::longStyle, Style::none);
    return formatter;
}

const DateFormatter& DateFormatter::shortTime()
{
    static const DateFormatter formatter = make(Style::none, Style::shortStyle);
    return formatter;
}

DateFormatter DateFormatter::make(Style dateStyle, Style timeStyle)
{
    auto d = std::make_unique<Private>();
    d->styled.reset(icu::DateFormat::createDateTimeInstance(
        icuStyle(dateStyle), icuStyle(timeStyle), icu::Locale("en_US_POSIX")));
    return DateFormatter(std::move(d));
}

QString DateFormatter::string(const QDateTime& date) const
{
    if (!date.isValid())
        return {};
    if (!d->styled) {
        const auto milliseconds = std::chrono::milliseconds(date.toMSecsSinceEpoch());
        return QString::fromStdString(Quendle::formatApplicationDate(Quendle::Date(milliseconds)));
    }
    icu::UnicodeString text;
    {
        const std::lock_guard lock(d->mutex);
        // The zone is the current one at each call, as a formatter without a zone of its own has.
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
        // Setting the zone and formatting sit under one lock, so another thread cannot change the
        // zone between the two steps.
        d->styled->setTimeZone(*zone);
        d->styled->format(UDate(date.toMSecsSinceEpoch()), text);
    }
    // ICU's UTF-16 buffer maps directly onto QChar and is copied by its length.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

std::optional<QDateTime> DateFormatter::date(const QString& text) const
{
    if (!d->styled) {
        const auto parsed = Quendle::parseApplicationDate(text.toStdString());
        if (!parsed)
            return std::nullopt;
        const auto milliseconds
            = std::chrono::duration_cast<std::chrono::milliseconds>(parsed->time_since_epoch());
        // The result is in UTC, since the service text carries its own zone.
        return QDateTime::fromMSecsSinceEpoch(milliseconds.count(), QTimeZone::utc());
    }
    const icu::UnicodeString source(
        reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    UDate parsed = 0;
    {
        const std::lock_guard lock(d->mutex);
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
        d->styled->setTimeZone(*zone);
        parsed = d->styled->parse(source, status);
    }
    // Text that ICU cannot read in the formatter's style sets a failure status and gives none.
    if (U_FAILURE(status))
        return std::nullopt;
    // ICU's result is milliseconds since the epoch, returned as a local-time QDateTime.
    return QDateTime::fromMSecsSinceEpoch(qint64(parsed));
}

} // namespace Moxary
