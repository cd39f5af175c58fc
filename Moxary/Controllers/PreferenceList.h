#pragma once

#include <QString>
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

    const QVariantList& entries() const { return m_entries; }

private:
    qsizetype indexOf(const QString& identifier) const;

    QString m_settingsKey;
    QVariantList m_entries;
};

} // namespace Moxary
