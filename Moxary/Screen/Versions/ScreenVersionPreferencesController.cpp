#include "ScreenVersionPreferencesController.h"

#include <Moxary/Controllers/Preferences/PreferenceValues.h>

namespace Moxary {

namespace {

const QString hintsKey = QStringLiteral("Hints");
const QString hintDisplayCountsKey = QStringLiteral("HintDisplayCounts");

} // namespace

ScreenVersionPreferencesController::ScreenVersionPreferencesController()
    : m_preferences(QStringLiteral("Versions"))
{ }

ScreenVersionPreferencesController& ScreenVersionPreferencesController::shared()
{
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
    if (!value.isValid() && !m_preferences.value(key, versionIdentifier).isValid())
        return;
    m_preferences.setValue(value, key, versionIdentifier);
}

QMap<QString, bool> ScreenVersionPreferencesController::hints(
    const QString& versionIdentifier) const
{
    QMap<QString, bool> result;
    const auto stored = PreferenceValues::dictionary(value(hintsKey, versionIdentifier));
    for (auto it = stored ? stored->cbegin() : QVariantMap::const_iterator();
         stored && it != stored->cend(); ++it) {
        if (const auto flag = PreferenceValues::boolean(it.value()))
            result.insert(it.key(), *flag);
    }
    return result;
}

void ScreenVersionPreferencesController::setHints(
    const QMap<QString, bool>& hints, const QString& versionIdentifier)
{
    m_preferences.setDictionary(
        PreferenceValues::variantMap(hints), hintsKey, versionIdentifier);
}

QMap<QString, qint64> ScreenVersionPreferencesController::hintDisplayCounts(
    const QString& versionIdentifier) const
{
    QMap<QString, qint64> result;
    const auto stored = PreferenceValues::dictionary(value(hintDisplayCountsKey, versionIdentifier));
    for (auto it = stored ? stored->cbegin() : QVariantMap::const_iterator();
         stored && it != stored->cend(); ++it) {
        if (const auto count = PreferenceValues::integer(it.value()))
            result.insert(it.key(), *count);
    }
    return result;
}

void ScreenVersionPreferencesController::setHintDisplayCounts(
    const QMap<QString, qint64>& counts, const QString& versionIdentifier)
{
    m_preferences.setDictionary(
        PreferenceValues::variantMap(counts), hintDisplayCountsKey, versionIdentifier);
}

} // namespace Moxary
