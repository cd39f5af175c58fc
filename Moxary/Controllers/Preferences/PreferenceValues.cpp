/*
 * Strict typed reads of stored preference values. Each reader returns a value only when the
 * variant's type id already matches what it expects, and none otherwise. The number reader also
 * accepts whole numbers, turning them into doubles. The list readers fail as a whole when any one
 * element does not fit. The uniqued helper keeps the first copy of each string and drops later
 * ones.
 */
#include "PreferenceValues.h"

#include <QSet>

namespace Moxary::PreferenceValues {

std::optional<qint64> integer(const QVariant& value)
{
    // Only these four integer type ids count, so a double such as 2.0 or an unsigned 64-bit value
    // reads as none.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Long:
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

std::optional<double> number(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return value.toDouble();
    // Whole numbers also count as numbers, so a stored 3 reads as 3.0.
    if (const auto whole = integer(value))
        return static_cast<double>(*whole);
    return std::nullopt;
}

std::optional<bool> boolean(const QVariant& value)
{
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

std::optional<QString> string(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QStringList> stringList(const QVariant& value)
{
    // A native string list is taken as it is; a variant list must have its elements checked one by
    // one.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList result;
    for (const QVariant& element : value.toList()) {
        // One element that is not a string makes the whole list read as none, so ["a", 2] gives
        // none, not ["a"].
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        result << element.toString();
    }
    return result;
}

std::optional<QList<double>> numberList(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<double> result;
    // Elements may mix whole numbers and doubles, so [1, 2.5] gives {1.0, 2.5}, and any other
    // element fails the whole list.
    for (const QVariant& element : value.toList()) {
        const auto n = number(element);
        if (!n)
            return std::nullopt;
        result << *n;
    }
    return result;
}

std::optional<QVariantMap> dictionary(const QVariant& value)
{
    // A hash is accepted as well and is converted to a map by toMap.
    if (value.typeId() != QMetaType::QVariantMap && value.typeId() != QMetaType::QVariantHash)
        return std::nullopt;
    return value.toMap();
}

QStringList uniqued(QStringList list)
{
    // The seen set decides which copy is kept: ["a", "b", "a"] gives ["a", "b"], with first
    // positions kept.
    QSet<QString> seen;
    QStringList result;
    for (const QString& element : list) {
        if (seen.contains(element))
            continue;
        seen.insert(element);
        result << element;
    }
    return result;
}

} // namespace Moxary::PreferenceValues
