/*
 * Reads and writes per-version hint flags and hint display counts through a preference list named
 * Versions, keyed by version identifier. Readers filter the stored dictionaries down to entries of
 * the expected type. Writers store whole dictionaries, replacing what was there. shared gives one
 * process-wide instance.
 */
#include "ScreenVersionPreferencesController.h"

#include <Moxary/Controllers/Preferences/PreferenceValues.h>

namespace Moxary {

namespace {

// Keys of the two dictionaries stored under each version's entry.
const QString hintsKey = QStringLiteral("Hints");
const QString hintDisplayCountsKey = QStringLiteral("HintDisplayCounts");

// A stored dictionary's entries of the expected type; anything else reads as absent.
template <class T>
QMap<QString, T> typedEntries(const QVariant& stored, std::optional<T> (*read)(const QVariant&))
{
    QMap<QString, T> result;
    const auto dictionary = PreferenceValues::dictionary(stored);
    // A stored value that is not a dictionary, or no value at all, reads as empty.
    if (!dictionary)
        return result;
    for (auto it = dictionary->cbegin(); it != dictionary->cend(); ++it) {
        // An entry that read rejects is dropped on its own, and the other entries are kept.
        if (const auto value = read(it.value()))
            result.insert(it.key(), *value);
    }
    return result;
}

} // namespace

ScreenVersionPreferencesController::ScreenVersionPreferencesController()
    : m_preferences(QStringLiteral("Versions"))
{ }

ScreenVersionPreferencesController& ScreenVersionPreferencesController::shared()
{
    // A function-local static, made on first use.
    static ScreenVersionPreferencesController controller;
    return controller;
}

QVariant ScreenVersionPreferencesController::value(
    const QString& key, const QString& versionIdentifier) const
{
    return m_preferences.value(key, versionIdentifier);
}

void ScreenVersionPreferencesController::setValue(
    const QVariant& value, const QString& key, const QString& versionIdentifier)
{
    // Clearing a key that holds nothing writes nothing, so no empty entry is created for the
    // version.
    if (!value.isValid() && !m_preferences.value(key, versionIdentifier).isValid())
        return;
    m_preferences.setValue(value, key, versionIdentifier);
}

QMap<QString, bool> ScreenVersionPreferencesController::hints(
    const QString& versionIdentifier) const
{
    return typedEntries(value(hintsKey, versionIdentifier), PreferenceValues::boolean);
}

void ScreenVersionPreferencesController::setHints(
    const QMap<QString, bool>& hints, const QString& versionIdentifier)
{
    m_preferences.setDictionary(PreferenceValues::variantMap(hints), hintsKey, versionIdentifier);
}

QMap<QString, qint64> ScreenVersionPreferencesController::hintDisplayCounts(
    const QString& versionIdentifier) const
{
    return typedEntries(value(hintDisplayCountsKey, versionIdentifier), PreferenceValues::integer);
}

void ScreenVersionPreferencesController::setHintDisplayCounts(
    const QMap<QString, qint64>& counts, const QString& versionIdentifier)
{
    m_preferences.setDictionary(
        PreferenceValues::variantMap(counts), hintDisplayCountsKey, versionIdentifier);
}

} // namespace Moxary
