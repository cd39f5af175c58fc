#pragma once

#include <Moxary/Controllers/Preferences/PreferenceList.h>

#include <QMap>
#include <QString>
#include <QVariant>

namespace Moxary {

// Hint bookkeeping of single versions, kept in user defaults under "Versions" (one entry per
// version, by its identifier). Entries outlive their versions.
class ScreenVersionPreferencesController
{
public:
    ScreenVersionPreferencesController();
    static ScreenVersionPreferencesController& shared();

    QVariant value(const QString& key, const QString& versionIdentifier) const;
    // An invalid value clears the key; clearing a version without an entry adds none.
    void setValue(const QVariant& value, const QString& key, const QString& versionIdentifier);

    QMap<QString, bool> hints(const QString& versionIdentifier) const;
    void setHints(const QMap<QString, bool>& hints, const QString& versionIdentifier);
    QMap<QString, qint64> hintDisplayCounts(const QString& versionIdentifier) const;
    void setHintDisplayCounts(
        const QMap<QString, qint64>& counts, const QString& versionIdentifier);

private:
    PreferenceList m_preferences;
};

} // namespace Moxary
