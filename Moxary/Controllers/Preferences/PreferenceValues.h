#pragma once

#include <QMap>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace Moxary::PreferenceValues {

// Typed reads of stored preference values: a value of another type reads as none, never as a
// converted guess ("7" is not 7, 1 is not true).
std::optional<qint64> integer(const QVariant& value);
std::optional<double> number(const QVariant& value);
std::optional<bool> boolean(const QVariant& value);
std::optional<QString> string(const QVariant& value);
std::optional<QStringList> stringList(const QVariant& value);
std::optional<QList<double>> numberList(const QVariant& value);
std::optional<QVariantMap> dictionary(const QVariant& value);

// A typed map in the form it is stored in.
template <typename T> QVariantMap variantMap(const QMap<QString, T>& map)
{
    QVariantMap result;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

// The list followed by the additions, later duplicates removed, order kept.
QStringList uniqued(QStringList list);

} // namespace Moxary::PreferenceValues
