#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace Moxary {

// A user-defaults list of per-object preference entries ("Barrels", "Workspaces"): dictionaries
// found by their "Identifier". Elements that are not such dictionaries are kept untouched and
// written back as they were, so one damaged element never costs the others their preferences.
class PreferenceList
{
public:
    explicit PreferenceList(QString settingsKey);

    QVariant value(const QString& key, const QString& identifier) const;
    // Stores the value in the identifier's entry (appending one when missing) and writes the
    // whole list back.
    void setValue(const QVariant& value, const QString& key, const QString& identifier);

    // Read-modify-write of one key, shared by the per-object controllers. Each writes only when
    // the stored value really changes.

    // The stored list of strings; anything else reads as empty.
    QStringList stringList(const QString& key, const QString& identifier) const;
    // The stored list followed by each addition it does not hold yet (once); written only when
    // something was added.
    void insertUniqued(const QStringList& additions, const QString& key, const QString& identifier);
    // Each given string removes its first occurrence, if any.
    void removeFirstOccurrences(
        const QStringList& removals, const QString& key, const QString& identifier);
    // Stored unless it equals the stored dictionary (a missing or mistyped one reads as empty).
    void setDictionary(
        const QVariantMap& dictionary, const QString& key, const QString& identifier);

    const QVariantList& entries() const { return m_entries; }

private:
    qsizetype indexOf(const QString& identifier) const;

    QString m_settingsKey;
    QVariantList m_entries;
};

} // namespace Moxary
