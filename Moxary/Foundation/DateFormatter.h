#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace Moxary {

// The application's shared date formatters, each made once on first use (also when first read
// from several threads at once) and then only read, from any thread.
//
// - `iso8601()`: how dates travel to and from the service, "yyyy-MM-dd'T'HH:mm:ss.SSSZZZZZ" in
//   GMT, for example "2021-08-01T00:00:00.000Z"; the same text the model library reads and writes.
// - `longDate()` and `shortTime()`: dates and times for people, in the POSIX locale so that they
//   read the same whatever the user's language and region, in the current time zone.
class DateFormatter
{
public:
    enum class Style { none, shortStyle, medium, longStyle, full };

    static const DateFormatter& iso8601();
    static const DateFormatter& longDate();
    static const DateFormatter& shortTime();

    // A formatter with the POSIX locale and the given styles.
    static DateFormatter make(Style dateStyle, Style timeStyle);

    DateFormatter(DateFormatter&&) noexcept;
    DateFormatter& operator=(DateFormatter&&) noexcept;
    ~DateFormatter();

    // An invalid date gives the empty text.
    QString string(const QDateTime& date) const;
    // None when the text is not in the formatter's form.
    std::optional<QDateTime> date(const QString& text) const;

private:
    struct Private;
    explicit DateFormatter(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};

} // namespace Moxary
