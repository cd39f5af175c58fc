/*
 * Sends spacing-section edits to the service optimistically. Each action first changes the loaded
 * barrel through the spacing-section model updates, then sends the request, and undoes the local
 * change if the request fails. Creation posts the encoded section and takes the identifier the
 * service returns. Renaming and describing share updateText, which keeps the old text before
 * applying the new one. Deletion remembers the section's index so it can be put back in place.
 * Undo runs only while the barrel is still alive, held through a weak pointer. It uses the
 * notification center taken from the environment when the action began.
 */
#include "Barrel+SpacingSectionActions.h"
#include "SpacingSection+ModelUpdates.h"
#include "StyleActionEnvironment.h"

#include <Quendle/Barrel.h>
#include <Quendle/SpacingSection.h>

namespace Moxary {

namespace {

// The collection address, used for POST; single-section paths add an identifier segment after it.
QString spacingSectionsPath(const Quendle::Barrel& barrel)
{
    return barrelPath(barrel) + QStringLiteral("/spacingsections");
}

using TextSetter
    = bool (*)(Quendle::Barrel&, const std::string&, Quendle::SpacingSection&, NotificationCenter&);

// Shared by the name and description updates. It refuses sections that still carry a local
// identifier, because the service has no address for them yet.
ActionRequest updateText(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::SpacingSection>& section, const std::string& text,
    const std::string& current, const QString& key, TextSetter set, ActionCallback completion,
    const ActionEnvironment& environment)
{
    if (!barrel || !section || section->identifier().isLocal())
        return std::nullopt;
    // Kept as a pointer because the undo closure outlives this call; the environment itself is not
    // captured.
    NotificationCenter* center = &environment.notifications();
    // Copied before the setter runs, since `current` may refer to the section's own field, which
    // the setter overwrites.
    const std::string old = current;
    // When the setter returns false, nothing is sent and the caller gets an empty request.
    if (!set(*barrel, text, *section, *center))
        return std::nullopt;
    // Weak, so a pending request does not keep the barrel loaded; the section itself is held
    // strongly.
    std::weak_ptr<Quendle::Barrel> weakBarrel = barrel;
    return sendChange(
        environment,
        { .method = "PUT",
            .path = spacingSectionPath(*barrel, *section),
            .parameters = QVariantMap { { key, QString::fromStdString(text) } } },
        [weakBarrel, section, old, set, center] {
            // Undo writes the old text back through the same setter. It is skipped when the barrel
            // has been unloaded in the meantime.
            if (const auto stillLoaded = weakBarrel.lock())
                set(*stillLoaded, old, *section, *center);
        },
        std::move(completion));
}

// An adapter that gives setSpacingSectionName the TextSetter signature, so it can be passed as a
// plain function pointer.
bool setName(Quendle::Barrel& barrel, const std::string& name, Quendle::SpacingSection& section,
    NotificationCenter& center)
{
    return setSpacingSectionName(barrel, name, section, center);
}

bool setDescription(Quendle::Barrel& barrel, const std::string& description,
    Quendle::SpacingSection& section, NotificationCenter& center)
{
    return setSpacingSectionDescription(barrel, description, section, center);
}

} // namespace

QString spacingSectionPath(const Quendle::Barrel& barrel, const Quendle::SpacingSection& section)
{
    // The raw identifier goes through segment before it becomes the last path component.
    return spacingSectionsPath(barrel) + QLatin1Char('/') + segment(section.identifier().rawValue);
}

ActionRequest createSpacingSection(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::SpacingSection>& section, ActionCallback completion,
    const ActionEnvironment& environment)
{
    if (!barrel || !section)
        return std::nullopt;
    // Token values that are not finite numbers cannot be written: refused before any change.
    auto body = encodedParameters(*section);
    if (!body)
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    // New sections go at the end. An unloaded section list counts as length 0.
    const std::size_t end = barrel->spacingSections() ? barrel->spacingSections()->size() : 0;
    insertSpacingSections(*barrel, { { section, end } }, *center);
    std::weak_ptr<Quendle::Barrel> weakBarrel = barrel;
    return environment.network().send<Quendle::SpacingSection::Partial>(
        { .method = "POST", .path = spacingSectionsPath(*barrel), .parameters = std::move(*body) },
        modelValueDecoder<Quendle::SpacingSection::Partial>(QStringLiteral("SpacingSection.Partial")),
        environment.context,
        [weakBarrel, section, center, completion = std::move(completion)](
            NetworkResult<Quendle::SpacingSection::Partial> result) {
            // createdIdentifier yields either the new identifier or an Error.
            const auto created = createdIdentifier(result, "partial spacing section identifier");
            const auto* error = std::get_if<Error>(&created);
            if (!error) {
                // The section that was inserted locally takes the service identifier. After this
                // it is no longer local, so rename, describe and delete accept it.
                section->setIdentifier(std::get<Quendle::Identifier>(created));
                if (completion)
                    completion(std::nullopt);
                return;
            }
            // On failure the optimistic insert is removed, but only if the barrel still exists.
            // The completion runs in either case, before the failure is logged.
            if (const auto stillLoaded = weakBarrel.lock())
                removeSpacingSection(*stillLoaded, section, *center);
            if (completion)
                completion(*error);
            logCreationFailure(*error);
        });
}

ActionRequest updateSpacingSectionName(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::SpacingSection>& section, const std::string& name,
    ActionCallback completion, const ActionEnvironment& environment)
{
    // This null check is needed here because section->name() is read before updateText checks
    // anything.
    if (!section)
        return std::nullopt;
    return updateText(barrel, section, name, section->name(), QStringLiteral("name"), &setName,
        std::move(completion), environment);
}

ActionRequest updateSpacingSectionDescription(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::SpacingSection>& section, const std::string& description,
    ActionCallback completion, const ActionEnvironment& environment)
{
    if (!section)
        return std::nullopt;
    return updateText(barrel, section, description, section->description(),
        QStringLiteral("description"), &setDescription, std::move(completion), environment);
}

ActionRequest deleteSpacingSection(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::SpacingSection>& section, ActionCallback completion,
    const ActionEnvironment& environment)
{
    // Local sections are refused because there is nothing on the service to delete.
    if (!barrel || !section || section->identifier().isLocal())
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    // Returns the position the section held. A section not in the list stops the action before
    // anything is sent.
    const auto index = removeSpacingSection(*barrel, section, *center);
    if (!index)
        return std::nullopt;
    std::weak_ptr<Quendle::Barrel> weakBarrel = barrel;
    return sendChange(
        environment, { .method = "DELETE", .path = spacingSectionPath(*barrel, *section) },
        [weakBarrel, section, index = *index, center] {
            if (const auto stillLoaded = weakBarrel.lock())
                insertSpacingSections(*stillLoaded, { { section, index } }, *center);
        },
        std::move(completion));
}

} // namespace Moxary
