/*
 * Decides which of a barrel's extensions are enabled, from a list of per-extension records kept in
 * the barrel's preferences under "Extensions". When that list is missing or unreadable it is
 * seeded from the barrel's own extensions and written back before filtering. Extensions without a
 * record count as enabled.
 */
#include "Barrel+ExtensionPreferences.h"

#include "Barrel+Preferences.h"

#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Controllers/Preferences/PreferenceValues.h>

#include <Quendle/Barrel.h>
#include <Quendle/Extension.h>

namespace Moxary {

namespace {

// Each record is a dictionary with an identifier string, an enabled flag and an options
// dictionary.
const QString extensionsKey = QStringLiteral("Extensions");
const QString identifierKey = QStringLiteral("Identifier");
const QString enabledKey = QStringLiteral("Enabled");
const QString optionsKey = QStringLiteral("Options");

// Anything but a list of dictionaries reads as no entries.
QList<QVariantMap> storedEntries(const QVariant& value)
{
    QList<QVariantMap> entries;
    if (value.typeId() != QMetaType::QVariantList)
        return entries;
    for (const QVariant& item : value.toList()) {
        const auto entry = PreferenceValues::dictionary(item);
        if (!entry)
            return {};
        entries.append(*entry);
    }
    return entries;
}

QList<QVariantMap> initialEntries(const Quendle::Barrel& barrel)
{
    const auto all = allExtensions(barrel);
    QList<QVariantMap> entries;
    for (const auto& extension : all) {
        if (!extension)
            continue;
        entries.append({ { identifierKey, QString::fromStdString(extension->identifier.rawValue) },
            { enabledKey, all.size() == 1 || extension->isDefault }, { optionsKey, QVariantMap() } });
    }
    return entries;
}

bool isEnabled(const QList<QVariantMap>& entries, const Quendle::Extension& extension)
{
    const QString identifier = QString::fromStdString(extension.identifier.rawValue);
    for (const auto& entry : entries) {
        if (PreferenceValues::string(entry.value(identifierKey)) != identifier)
            continue;
        // The first record with the identifier decides; a record lacking a readable flag counts as
        // enabled.
        return PreferenceValues::boolean(entry.value(enabledKey)).value_or(true);
    }
    return true;
}

} // namespace

std::vector<std::shared_ptr<Quendle::Extension>> allExtensions(const Quendle::Barrel& barrel)
{
    std::vector<std::shared_ptr<Quendle::Extension>> all;
    // Service extensions come before local ones; an absent list adds nothing.
    for (const auto* list : { &barrel.extensions, &barrel.localExtensions }) {
        if (*list)
            all.insert(all.end(), (*list)->begin(), (*list)->end());
    }
    return all;
}

std::vector<std::shared_ptr<Quendle::Extension>> filterEnabledExtensions(
    const std::vector<std::shared_ptr<Quendle::Extension>>& extensions, const Quendle::Barrel& barrel,
    BarrelPreferencesController& preferences)
{
    const PreferencesBarrel stored = preferencesBarrel(barrel);
    auto entries = storedEntries(preferences.value(extensionsKey, stored));
    if (entries.isEmpty()) {
        entries = initialEntries(barrel);
        // A barrel with no extensions writes nothing, so every extension passed in is kept.
        if (!entries.isEmpty()) {
            QVariantList list;
            for (const auto& entry : entries)
                list.append(entry);
            preferences.setValue(list, extensionsKey, stored);
        }
    }
    std::vector<std::shared_ptr<Quendle::Extension>> enabled;
    for (const auto& extension : extensions) {
        if (extension && isEnabled(entries, *extension))
            enabled.push_back(extension);
    }
    return enabled;
}

std::vector<std::shared_ptr<Quendle::Extension>> filterEnabledExtensions(
    const std::vector<std::shared_ptr<Quendle::Extension>>& extensions, const Quendle::Barrel& barrel)
{
    // Same filtering, against the shared preferences controller.
    return filterEnabledExtensions(extensions, barrel, BarrelPreferencesController::shared());
}

} // namespace Moxary
