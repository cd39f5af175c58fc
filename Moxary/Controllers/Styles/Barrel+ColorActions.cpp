/*
 * Carries out the actions on a barrel's colors. Create, edit, delete, delete-all and reorder
 * change the loaded barrel through BarrelColors where asked, which posts notifications; then each
 * sends one request and undoes the local change if the request fails. Input an action refuses
 * yields no request. Callbacks hold the barrel weakly, so a barrel released in the meantime is
 * neither restored nor recorded. A successful creation or deletion also updates the processed
 * colors kept in barrel preferences. applyImportedColors and dismissCandidateColors handle colors
 * that come from outside the barrel through the candidate list.
 */
#include "Barrel+ColorActions.h"
#include "Barrel+ColorModelUpdates.h"
#include "Color+BarrelColor.h"

#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Quendle/Barrel.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/Color.h>

#include <QSettings>

#include <cmath>

namespace Moxary {

namespace {

// Any NaN or infinite channel makes the caller refuse the color before anything is sent.
bool hasFiniteChannels(const Quendle::ColorRepresenting& color)
{
    return std::isfinite(color.red()) && std::isfinite(color.green()) && std::isfinite(color.blue())
        && std::isfinite(color.alpha());
}

QString colorsPath(const Quendle::Barrel& barrel)
{
    return barrelPath(barrel) + QStringLiteral("/colors");
}

QString colorPath(const Quendle::Barrel& barrel, const Quendle::BarrelColor& color)
{
    return colorsPath(barrel) + QLatin1Char('/') + segment(color.identifier().rawValue);
}

// A processed-colour entry for a barrel colour: a new local colour with its values.
std::shared_ptr<Quendle::Color> processedEntry(const Quendle::BarrelColor& color)
{
    // Each call makes a fresh local identifier, so entries for the same color differ in identifier
    // and share source, name and channel values.
    return std::make_shared<Quendle::Color>(Quendle::Identifier::local(), color.sourceIdentifier(),
        color.name(), color.red(), color.green(), color.blue(), color.alpha());
}

QList<std::shared_ptr<Quendle::Color>> processedEntries(
    const std::vector<std::shared_ptr<Quendle::BarrelColor>>& colors)
{
    QList<std::shared_ptr<Quendle::Color>> entries;
    for (const auto& color : colors)
        entries.append(processedEntry(*color));
    return entries;
}

std::shared_ptr<Quendle::BarrelColor> copyOf(const Quendle::BarrelColor& color)
{
    // A snapshot of the values for rollback, because the shared color object itself is edited in
    // place later.
    return std::make_shared<Quendle::BarrelColor>(color.identifier(), color.sourceIdentifier(),
        color.name(), color.red(), color.green(), color.blue(), color.alpha());
}

// Matches by values through hasEqualValues, not by pointer, and returns the first equal position;
// a barrel with no color list yields none.
std::optional<std::size_t> positionOfEqual(
    const Quendle::Barrel& barrel, const Quendle::BarrelColor& color)
{
    if (!barrel.colors)
        return std::nullopt;
    const auto& list = *barrel.colors;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (BarrelColors::hasEqualValues(*list[i], color))
            return i;
    }
    return std::nullopt;
}

bool updateColorNamesPreference()
{
    // An unset setting, or one stored as something other than a boolean, counts as true, so names
    // are updated by default.
    const QVariant stored = QSettings().value(QStringLiteral("UpdateColorNames"));
    return stored.typeId() == QMetaType::Bool ? stored.toBool() : true;
}

} // namespace

ActionRequest createColor(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelColor>& color, bool insertLocally,
    ColorCompletion completion, const StyleActionEnvironment& environment)
{
    if (!barrel || !color || !hasFiniteChannels(*color))
        return std::nullopt;
    // The name is cut to the environment's limit before encoding, and it stays cut even when
    // encoding then fails.
    color->setName(
        leftCharacters(QString::fromStdString(color->name()), environment.colorNameCharacterLimit())
            .toStdString());
    auto body = encodedParameters(*color);
    if (!body)
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    // Local insertion needs a loaded color list; the color is appended at the end, and the flag
    // records whether a failure has a row to remove.
    const bool inserted = insertLocally && barrel->colors;
    if (inserted)
        BarrelColors::insertColors(*barrel, { color }, barrel->colors->size(), *center);
    // The barrel is held weakly so a pending request does not keep it alive; the notification
    // center and the preferences are captured as raw pointers and must outlive the request.
    std::weak_ptr<Quendle::Barrel> weakBarrel = barrel;
    auto* preferences = &environment.barrelPreferences();
    return environment.network().send<Quendle::BarrelColor::Partial>(
        { .method = "POST", .path = colorsPath(*barrel), .parameters = std::move(*body) },
        modelValueDecoder<Quendle::BarrelColor::Partial>(QStringLiteral("BarrelColor.Partial")),
        environment.context,
        [weakBarrel, color, inserted, center, preferences, completion = std::move(completion)](
            NetworkResult<Quendle::BarrelColor::Partial> result) {
            const auto created = createdIdentifier(result, "partial color identifier");
            const auto* error = std::get_if<Error>(&created);
            const auto stillLoaded = weakBarrel.lock();
            // On failure the optimistic row is removed again, the caller hears the error before it
            // is logged, and the color keeps its local identifier.
            if (error) {
                if (inserted && stillLoaded)
                    BarrelColors::removeColor(*stillLoaded, color, true, *center);
                if (completion)
                    completion(color, *error);
                logCreationFailure(*error);
                return;
            }
            // The server's identifier replaces the local one, and observers are told that only the
            // identifier key changed.
            color->setIdentifier(std::get<Quendle::Identifier>(created));
            ModelChangeNotification::post(*center, barrelColorDidChangeNotification,
                QStringList { QStringLiteral("identifier") }, color.get());
            if (stillLoaded)
                preferences->insertProcessedColors(
                    { processedEntry(*color) }, preferencesBarrel(*stillLoaded));
            if (completion)
                completion(color, std::nullopt);
        });
}

ActionRequest editColor(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelColor>& color, const Quendle::BarrelColor& values,
    ActionCallback completion, const StyleActionEnvironment& environment)
{
    // A color that still has a local identifier, or whose current values are not found in the
    // barrel, gets no request.
    if (!barrel || !color || color->identifier().isLocal() || !hasFiniteChannels(values)
        || !positionOfEqual(*barrel, *color))
        return std::nullopt;
    const auto kept = copyOf(*color);
    // The name is learned before the update, while the color still holds its old values; the
    // environment can supply its own learner.
    if (environment.learnColorName)
        environment.learnColorName(*color, values);
    else
        learnColorName(*color, values);
    NotificationCenter* center = &environment.notifications();
    BarrelColors::updateColor(*barrel, *color, values, *center);
    // The body always carries the name and all four channels; sourceId is added only when the new
    // values have one.
    QVariantMap body { { QStringLiteral("name"), QString::fromStdString(values.name()) },
        { QStringLiteral("r"), values.red() }, { QStringLiteral("g"), values.green() },
        { QStringLiteral("b"), values.blue() }, { QStringLiteral("a"), values.alpha() } };
    if (values.sourceIdentifier())
        body.insert(QStringLiteral("sourceId"),
            QString::fromStdString(values.sourceIdentifier()->rawValue));
    std::weak_ptr<Quendle::Barrel> weakBarrel = barrel;
    return sendChange(
        environment,
        { .method = "PUT", .path = colorPath(*barrel, *color), .parameters = std::move(body) },
        [weakBarrel, color, kept, center] {
            // Rollback writes the kept snapshot back, and only into a barrel that is still loaded.
            if (const auto stillLoaded = weakBarrel.lock())
                BarrelColors::updateColor(*stillLoaded, *color, *kept, *center);
        },
        std::move(completion));
}

ActionRequest deleteColor(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelColor>& color, bool removeLocally,
    ActionCallback completion, const StyleActionEnvironment& environment)
{
    if (!barrel || !color || color->identifier().isLocal())
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    std::optional<std::size_t> removedAt;
    if (removeLocally) {
        // removeColor gives the color's former position; none means it was not in the barrel, so
        // nothing is sent.
        removedAt = BarrelColors::removeColor(*barrel, color, true, *center);
        if (!removedAt)
            return std::nullopt;
    }
    std::weak_ptr<Quendle::Barrel> weakBarrel = barrel;
    auto* preferences = &environment.barrelPreferences();
    return environment.network().send({ .method = "DELETE", .path = colorPath(*barrel, *color) },
        environment.context,
        [weakBarrel, color, removedAt, center, preferences, completion = std::move(completion)](
            const std::optional<Error>& error) {
            const auto stillLoaded = weakBarrel.lock();
            // A failed delete puts the color back at its old index only if it was removed locally;
            // a successful one drops it from the processed colors.
            if (error && removedAt && stillLoaded)
                BarrelColors::insertIndexedColors(*stillLoaded, { { color, *removedAt } }, *center);
            if (!error && stillLoaded)
                preferences->removeProcessedColors(
                    { processedEntry(*color) }, preferencesBarrel(*stillLoaded));
            if (completion)
                completion(error);
        });
}

ActionRequest deleteAllColors(const std::shared_ptr<Quendle::Barrel>& barrel,
    ActionCallback completion, const StyleActionEnvironment& environment)
{
    if (!barrel || !barrel->colors)
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    // A copy of the list, so rollback can reinsert the same color objects after the live list is
    // emptied.
    const auto removed = *barrel->colors;
    BarrelColors::removeColors(*barrel, removed, true, *center);
    QVariantList identifiers;
    for (const auto& color : removed)
        identifiers.append(QString::fromStdString(color->identifier().rawValue));
    std::weak_ptr<Quendle::Barrel> weakBarrel = barrel;
    auto* preferences = &environment.barrelPreferences();
    return environment.network().send(
        { .method = "DELETE",
            .path = colorsPath(*barrel),
            .parameters = QVariantMap { { QStringLiteral("colors"), identifiers } } },
        environment.context,
        [weakBarrel, removed, center, preferences, completion = std::move(completion)](
            const std::optional<Error>& error) {
            if (const auto stillLoaded = weakBarrel.lock()) {
                // Restored colors are appended after whatever the list holds now, not put back at
                // their old positions. For example, if one color was added in the meantime, all
                // the restored ones follow it.
                if (error && stillLoaded->colors)
                    BarrelColors::insertColors(
                        *stillLoaded, removed, stillLoaded->colors->size(), *center);
                if (!error)
                    preferences->removeProcessedColors(
                        processedEntries(removed), preferencesBarrel(*stillLoaded));
            }
            if (completion)
                completion(error);
        });
}

ActionRequest reorderColors(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelColor>>& colors, std::size_t destination,
    ActionCallback completion, const StyleActionEnvironment& environment)
{
    if (!barrel || !barrel->colors)
        return std::nullopt;
    // Colors not found by value are dropped, so offsets count only the found ones. For example,
    // three colors with one missing and destination 4 go to 4 and 5.
    std::vector<IndexedColor> former;
    for (const auto& color : colors) {
        if (const auto index = color ? positionOfEqual(*barrel, *color) : std::nullopt)
            former.push_back({ color, *index });
    }
    std::vector<IndexedColor> targets;
    QVariantList items;
    for (std::size_t i = 0; i < former.size(); ++i) {
        targets.push_back({ former[i].element, destination + i });
        // Local colors move but are left out of the body; if every moved color is local, the check
        // below returns before anything moves.
        if (!former[i].element->identifier().isLocal())
            items.append(QVariantMap {
                { QStringLiteral("_id"),
                    QString::fromStdString(former[i].element->identifier().rawValue) },
                { QStringLiteral("to"), static_cast<qulonglong>(destination + i) } });
    }
    if (items.isEmpty())
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    BarrelColors::moveColors(*barrel, targets, *center);
    std::weak_ptr<Quendle::Barrel> weakBarrel = barrel;
    return sendChange(
        environment,
        { .method = "PUT",
            .path = colorsPath(*barrel) + QStringLiteral("/order"),
            .parameters = QVariantMap { { QStringLiteral("colors"), items } } },
        [weakBarrel, former, center] {
            // Rollback moves each color back to the index it had before the move.
            if (const auto stillLoaded = weakBarrel.lock())
                BarrelColors::moveColors(*stillLoaded, former, *center);
        },
        std::move(completion));
}

void applyImportedColors(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::Color>>& colors, std::optional<bool> autoUpdateNames,
    const ColorImport& colorImport, const StyleActionEnvironment& environment)
{
    // With nothing to import or no reconciler, the barrel is left untouched.
    if (colors.empty() || !colorImport.reconcile)
        return;
    // An explicit argument takes precedence over the stored preference.
    const bool updateNames = autoUpdateNames.value_or(updateColorNamesPreference());
    const auto reconciled = colorImport.reconcile(barrel, colors, updateNames);
    if (reconciled.parentStyleguide && colorImport.addParentStyleguideHint)
        colorImport.addParentStyleguideHint(barrel);
    if (!reconciled.candidates.empty())
        BarrelColors::setCandidateColors(
            barrel, reconciled.candidates, environment.notifications());
    if (!reconciled.updates.empty() && colorImport.importUpdates)
        colorImport.importUpdates(reconciled, barrel);
    // Without additions the function ends here, so neither the migrated-colors hint nor
    // importAdditions runs.
    if (reconciled.additions.empty())
        return;
    if (!reconciled.parentStyleguide && colorImport.addMigratedColorsHint) {
        // The hint lists the additions followed by the second element of each update pair, and it
        // is skipped when the result marks a parent styleguide.
        auto migrated = reconciled.additions;
        for (const auto& update : reconciled.updates)
            migrated.push_back(update.second);
        colorImport.addMigratedColorsHint(migrated, barrel);
    }
    if (colorImport.importAdditions)
        colorImport.importAdditions(reconciled.additions, barrel);
}

void dismissCandidateColors(Quendle::Barrel& barrel, const StyleActionEnvironment& environment)
{
    if (!barrel.candidateColors)
        return;
    // Dismissed candidates are first recorded as processed colors; the list is then set to empty
    // rather than none, and observers are told the candidateColors key changed.
    environment.barrelPreferences().insertProcessedColors(
        QList<std::shared_ptr<Quendle::Color>>(
            barrel.candidateColors->cbegin(), barrel.candidateColors->cend()),
        preferencesBarrel(barrel));
    barrel.candidateColors = std::vector<std::shared_ptr<Quendle::Color>> {};
    ModelChangeNotification::post(environment.notifications(), BarrelNotification::didChange,
        QStringList { BarrelNotification::KeyPath::candidateColors }, &barrel);
    // Style suggestions are dismissed only after the change notification has been posted.
    dismissStyleSuggestions(barrel, false, environment);
}

} // namespace Moxary
