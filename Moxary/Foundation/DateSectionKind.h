#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstddef>
#include <functional>

namespace Moxary {

class Calendar;

// The section a dated row is listed under: "Today", "Yesterday", "This Week", "Last Week", "This
// Month", then one section per older month ("March" in the current year, "March 2025" before).
// `date` is the section's start, the earliest moment that still belongs to it. Two kinds are the
// same section when their names are equal, whatever their dates, so rows of one older month
// gather under one header.
struct DateSectionKind
{
    QString name;
    QDateTime date;

    DateSectionKind(QString name, QDateTime date);
    // The section `date` falls into, by the user's calendar and the system clock.
    explicit DateSectionKind(const QDateTime& date);
    // The same for a given calendar and current moment.
    DateSectionKind(const QDateTime& date, const Calendar& calendar, const QDateTime& now);

    // The five sections above, newest first, computed afresh on every call.
    static QList<DateSectionKind> predefined();
    static QList<DateSectionKind> predefined(const Calendar& calendar, const QDateTime& now);

    friend bool operator==(const DateSectionKind& lhs, const DateSectionKind& rhs)
    {
        return lhs.name == rhs.name;
    }
};

size_t qHash(const DateSectionKind& kind, size_t seed = 0) noexcept;

} // namespace Moxary

template <> struct std::hash<Moxary::DateSectionKind>
{
    std::size_t operator()(const Moxary::DateSectionKind& kind) const noexcept
    {
        return Moxary::qHash(kind);
    }
};
