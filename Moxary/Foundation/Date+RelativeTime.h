#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace Moxary {

class Calendar;

// How long ago `date` was, for the captions beside comments, notes, notifications and versions:
// "yesterday" or "5 minutes ago" in the verbose form, "1d" or "5m" in the compact one, and "just
// now" / "now" within five seconds either way and for dates in the future. The largest calendar
// unit with a non-zero count wins, so 8 days is "last week" and 14 months "last year". Callers pass
// `Calendar::posixGregorian()`; `now` defaults to the system clock.
QString relativeTimeText(const QDateTime& date, const Calendar& calendar, bool verbose,
    const std::optional<QDateTime>& now = std::nullopt);

} // namespace Moxary
