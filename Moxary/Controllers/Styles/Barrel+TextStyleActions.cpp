/*
 * Carries out text-style actions on the service for a loaded barrel. Most actions change the local
 * model and post a change notification before sending the request, and restore the earlier state
 * if the request fails. Actions that touch the list, and full updates, restore only while the
 * barrel is still alive. A successful creation or deletion also records or drops the styles'
 * source identifiers as processed in the barrel preferences. Suggested text styles are replaced
 * through an optional reconciler. They are dismissed by marking each suggestion's source
 * identifier as processed and emptying the list.
 */
#include "Barrel+TextStyleActions.h"
#include "Barrel+TextStyleModelUpdates.h"

#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Color.h>

#include <algorithm>
#include <set>

namespace Moxary {

namespace {

// The collection address, used by POST and by the bulk DELETE.
QString textStylesPath(const Quendle::Barrel& barrel)
{
    return barrelPath(barrel) + QStringLiteral("/textStyles");
}

// The address of one style: the collection path plus the style's raw identifier passed through
// segment.
QString textStylePath(const Quendle::Barrel& barrel, const Quendle::BarrelTextStyle& style)
{
    return textStylesPath(barrel) + QLatin1Char('/') + segment(style.identifier().rawValue);
}

// Uses the style's own isSame test rather than a value comparison, and returns false when the
// styles are not loaded.
bool isListed(const Quendle::Barrel& barrel, const Quendle::BarrelTextStyle& style)
{
    return barrel.textStyles
        && std::any_of(barrel.textStyles->cbegin(), barrel.textStyles->cend(),
            [&style](const auto& listed) { return listed->isSame(style); });
}

// Each call announces exactly one key path on the style object.
void postStyleChange(
    NotificationCenter& center, const Quendle::BarrelTextStyle& style, const QString& keyPath)
{
    ModelChangeNotification::post(
        center, barrelTextStyleDidChangeNotification, QStringList { keyPath }, &style);
}

// Styles without a source identifier are skipped, so the result may be shorter than the input, or
// empty.
QStringList sourceIdentifiers(const std::vector<std::shared_ptr<Quendle::BarrelTextStyle>>& styles)
{
    QStringList identifiers;
    for (const auto& style : styles) {
        if (style->sourceIdentifier())
            identifiers << QString::fromStdString(style->sourceIdentifier()->rawValue);
    }
    return identifiers;
}

} // namespace

std::string defaultTextStyleName(const Quendle::Barrel& barrel)
{
    // Collects all current names, so the default never repeats one of them.
    std::set<std::string> taken;
    if (barrel.textStyles) {
        for (const auto& style : *barrel.textStyles)
            taken.insert(style->name());
    }
    const std::string base = "Text Style";
    // Numbering starts at 2. For example, if "Text Style" and "Text Style 2" are taken, the result
    // is "Text Style 3".
    if (!taken.contains(base))
        return base;
    // The loop always ends, because the set of names is finite and the number keeps growing.
    for (std::size_t number = 2;; ++number) {
        std::string candidate = base + ' ' + std::to_string(number);
        if (!taken.contains(candidate))
            return candidate;
    }
}

ActionRequest createTextStyle(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelTextStyle>& style, bool insertLocally,
    ActionCallback completion, const StyleActionEnvironment& environment)
{
    // Only a style with a local identifier can be created; one that already has a service
    // identifier is refused.
    if (!barrel || !style || !style->identifier().isLocal())
        return std::nullopt;
    // An empty name is replaced by the first free default before encoding, so the request carries
    // that name.
    if (style->name().empty())
        style->setName(defaultTextStyleName(*barrel));
    auto body = encodedParameters(*style);
    // If encoding fails, nothing is inserted and nothing is sent.
    if (!body)
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    // Insertion is skipped when the text styles are not loaded. The flag records whether the
    // failure path must remove the style again.
    const bool inserted = insertLocally && barrel->textStyles;
    if (inserted)
        BarrelTextStyles::insertTextStyles(*barrel, { style }, barrel->textStyles->size(), *center);
    std::weak_ptr<Quendle::Barrel> weakBarrel = barrel;
    // Kept as a pointer, like the center, because the success path uses it after this call has
    // returned.
    auto* preferences = &environment.barrelPreferences();
    return environment.network().send<Quendle::BarrelTextStyle::Partial>(
        { .method = "POST", .path = textStylesPath(*barrel), .parameters = std::move(*body) },
        modelValueDecoder<Quendle::BarrelTextStyle::Partial>(
            QStringLiteral("BarrelTextStyle.Partial")),
        environment.context,
        [weakBarrel, style, inserted, center, preferences, completion = std::move(completion)](
            NetworkResult<Quendle::BarrelTextStyle::Partial> result) {
            const auto created = createdIdentifier(result, "partial text style identifier");
            const auto* error = std::get_if<Error>(&created);
            // Locked once, so both branches see the same answer about whether the barrel is still
            // loaded.
            const auto stillLoaded = weakBarrel.lock();
            if (error) {
                // Only a style that this call inserted is taken back out.
                if (inserted && stillLoaded)
                    BarrelTextStyles::removeTextStyle(*stillLoaded, style, *center);
                if (completion)
                    completion(*error);
                logCreationFailure(*error);
                return;
            }
            // The identifier is set and announced even if the barrel was unloaded in the meantime;
            // only the preference update needs the barrel.
            style->setIdentifier(std::get<Quendle::Identifier>(created));
            postStyleChange(*center, *style, QStringLiteral("identifier"));
            if (stillLoaded && style->sourceIdentifier())
                preferences->insertProcessedTextStyleSourceIdentifiers(
                    sourceIdentifiers({ style }), preferencesBarrel(*stillLoaded));
            if (completion)
                completion(std::nullopt);
        });
}

ActionRequest renameTextStyle(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelTextStyle>& style, const std::string& name,
    ActionCallback completion, const StyleActionEnvironment& environment)
{
    // Also refuses a style missing from the loaded list, and a name equal to the current one, so
    // no request is sent for a rename that changes nothing.
    if (!barrel || !style || style->identifier().isLocal() || !isListed(*barrel, *style)
        || style->name() == name)
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    // Copied before setName overwrites it, so undo can put it back.
    const std::string old = style->name();
    style->setName(name);
    postStyleChange(*center, *style, QStringLiteral("name"));
    return sendChange(
        environment,
        { .method = "PUT",
            .path = textStylePath(*barrel, *style),
            .parameters
            = QVariantMap { { QStringLiteral("name"), QString::fromStdString(name) } } },
        [style, old, center] {
            // Undo restores the name without checking the barrel, because the closure holds the
            // style strongly.
            style->setName(old);
            postStyleChange(*center, *style, QStringLiteral("name"));
        },
        std::move(completion));
}

ActionRequest removeTextStyleColor(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelTextStyle>& style, ActionCallback completion,
    const StyleActionEnvironment& environment)
{
    // Refused when the style has no colour, since there is nothing to remove.
    if (!barrel || !style || style->identifier().isLocal() || !isListed(*barrel, *style)
        || !style->color())
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    // The old colour object is kept so that undo can put it back.
    const auto old = style->color();
    style->setColor(nullptr);
    postStyleChange(*center, *style, QStringLiteral("color"));
    return sendChange(
        environment,
        { .method = "PUT",
            .path = textStylePath(*barrel, *style),
            .parameters
            = QVariantMap { { QStringLiteral("color"), QVariant::fromValue(nullptr) } } },
        [style, old, center] {
            style->setColor(old);
            postStyleChange(*center, *style, QStringLiteral("color"));
        },
        std::move(completion));
}

ActionRequest updateTextStyle(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelTextStyle>& style, const Quendle::BarrelTextStyle& values,
    ActionCallback completion, const StyleActionEnvironment& environment)
{
    if (!barrel || !style || style->identifier().isLocal())
        return std::nullopt;
    // The body is the new values as a creation sends them.
    auto body = encodedParameters(values);
    // If the new values cannot be encoded, the action is refused before any local change.
    if (!body)
        return std::nullopt;
    // A full copy of the style's values taken before the update; undo writes it back.
    const auto kept = std::make_shared<Quendle::BarrelTextStyle>(*style);
    NotificationCenter* center = &environment.notifications();
    BarrelTextStyles::updateTextStyle(*barrel, *style, values, *center);
    std::weak_ptr<Quendle::Barrel> weakBarrel = barrel;
    return sendChange(
        environment,
        { .method = "PUT", .path = textStylePath(*barrel, *style), .parameters = std::move(*body) },
        [weakBarrel, style, kept, center] {
            if (const auto stillLoaded = weakBarrel.lock())
                BarrelTextStyles::updateTextStyle(*stillLoaded, *style, *kept, *center);
        },
        std::move(completion));
}

ActionRequest deleteTextStyle(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelTextStyle>& style, bool removeLocally,
    ActionCallback completion, const StyleActionEnvironment& environment)
{
    if (!barrel || !style || style->identifier().isLocal())
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    std::optional<std::size_t> removedAt;
    // With removeLocally false the list is left alone and nothing is reinserted on failure. With
    // true, a style that is not in the list stops the action.
    if (removeLocally) {
        removedAt = BarrelTextStyles::removeTextStyle(*barrel, style, *center);
        if (!removedAt)
            return std::nullopt;
    }
    std::weak_ptr<Quendle::Barrel> weakBarrel = barrel;
    auto* preferences = &environment.barrelPreferences();
    return environment.network().send(
        { .method = "DELETE", .path = textStylePath(*barrel, *style) }, environment.context,
        [weakBarrel, style, removedAt, center, preferences, completion = std::move(completion)](
            const std::optional<Error>& error) {
            const auto stillLoaded = weakBarrel.lock();
            // The style is reinserted at its old index only if this call removed it and the barrel
            // is still loaded.
            if (error && removedAt && stillLoaded)
                BarrelTextStyles::insertTextStyles(
                    *stillLoaded, { { style, *removedAt } }, *center);
            // On success the style's source identifier is dropped from the processed ones in the
            // barrel preferences.
            if (!error && stillLoaded && style->sourceIdentifier())
                preferences->removeProcessedTextStyleSourceIdentifiers(
                    sourceIdentifiers({ style }), preferencesBarrel(*stillLoaded));
            // The completion gets the error, or nullopt, in both cases.
            if (completion)
                completion(error);
        });
}

ActionRequest deleteAllTextStyles(const std::shared_ptr<Quendle::Barrel>& barrel,
    ActionCallback completion, const StyleActionEnvironment& environment)
{
    // The list must be loaded. An empty list still sends the request, with no identifiers.
    if (!barrel || !barrel->textStyles)
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    // A copy taken before removal; it serves both the request body and the restore.
    const auto removed = *barrel->textStyles;
    BarrelTextStyles::removeTextStyles(*barrel, removed, *center);
    QVariantList identifiers;
    // The raw identifier of every removed style is sent.
    for (const auto& style : removed)
        identifiers.append(QString::fromStdString(style->identifier().rawValue));
    std::weak_ptr<Quendle::Barrel> weakBarrel = barrel;
    auto* preferences = &environment.barrelPreferences();
    return environment.network().send(
        { .method = "DELETE",
            .path = textStylesPath(*barrel),
            .parameters = QVariantMap { { QStringLiteral("textStyles"), identifiers } } },
        environment.context,
        [weakBarrel, removed, center, preferences, completion = std::move(completion)](
            const std::optional<Error>& error) {
            if (const auto stillLoaded = weakBarrel.lock()) {
                // Restored at the end of the list as it is now, so any styles added meanwhile stay
                // ahead of them.
                if (error && stillLoaded->textStyles)
                    BarrelTextStyles::insertTextStyles(
                        *stillLoaded, removed, stillLoaded->textStyles->size(), *center);
                // Preferences are updated only while the barrel is still alive.
                if (!error)
                    preferences->removeProcessedTextStyleSourceIdentifiers(
                        sourceIdentifiers(removed), preferencesBarrel(*stillLoaded));
            }
            if (completion)
                completion(error);
        });
}

void setCandidateTextStyles(Quendle::Barrel& barrel,
    const std::vector<Quendle::Barrel::CandidateTextStyle>& candidates,
    const TextStyleCandidateReconciler& reconcile, const StyleActionEnvironment& environment)
{
    if (!barrel.textStyles)
        return;
    // Without a reconciler, the candidates are stored unchanged.
    barrel.candidateTextStyles = reconcile ? reconcile(barrel, candidates) : candidates;
    ModelChangeNotification::post(environment.notifications(), BarrelNotification::didChange,
        QStringList { BarrelNotification::KeyPath::candidateTextStyles }, &barrel);
}

void dismissCandidateTextStyles(Quendle::Barrel& barrel, const StyleActionEnvironment& environment)
{
    // When the suggestions were never loaded, nothing is recorded or posted and
    // dismissStyleSuggestions is not called.
    if (!barrel.candidateTextStyles)
        return;
    QStringList identifiers;
    // Candidates without a source identifier are cleared but not recorded.
    for (const auto& candidate : *barrel.candidateTextStyles) {
        if (candidate.sourceIdentifier)
            identifiers << QString::fromStdString(candidate.sourceIdentifier->rawValue);
    }
    environment.barrelPreferences().insertProcessedTextStyleSourceIdentifiers(
        identifiers, preferencesBarrel(barrel));
    // Set to an empty list, not nullopt, so the suggestions stay loaded but empty.
    barrel.candidateTextStyles = std::vector<Quendle::Barrel::CandidateTextStyle> {};
    ModelChangeNotification::post(environment.notifications(), BarrelNotification::didChange,
        QStringList { BarrelNotification::KeyPath::candidateTextStyles }, &barrel);
    // Runs last, after the text-style suggestions have been cleared and announced, and passes true
    // for this barrel.
    dismissStyleSuggestions(barrel, true, environment);
}

} // namespace Moxary
