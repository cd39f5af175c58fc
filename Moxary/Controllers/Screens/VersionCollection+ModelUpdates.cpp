/*
 * Edits the versions of a screen or a component and announces each edit. Notification names are
 * chosen by checking whether the collection is a Component; anything else counts as a screen.
 * insertVersion and removeVersion keep the latest version, the version count and the loaded list
 * in step, and each of those edits posts its own notification: the collection change comes first,
 * the list change last. Commit message and color edits share setCommitValue, which only touches
 * versions listed in the collection.
 */
#include "Screen+ModelUpdates.h"
#include "ScreenNotifications.h"
#include "VersionCollection+ModelUpdates.h"

#include <Moxary/Controllers/Components/Component+ModelUpdates.h>
#include <Moxary/Controllers/Components/ComponentNotifications.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Commit.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Version.h>

#include <algorithm>

namespace Moxary {

namespace {

// Any collection that is not a Component gets screen notification names.
bool isComponent(const Quendle::VersionCollection& collection)
{
    return dynamic_cast<const Quendle::Component*>(&collection) != nullptr;
}

const QString& collectionDidChange(const Quendle::VersionCollection& collection)
{
    return isComponent(collection) ? ComponentNotification::componentDidChange
                                   : ScreenNotification::screenDidChange;
}

const QString& versionsDidChange(const Quendle::VersionCollection& collection)
{
    return isComponent(collection) ? ComponentNotification::componentVersionsDidChange
                                   : VersionNotification::screenVersionsDidChange;
}

// The index and the version pointer go with the notification so observers can find the changed
// row.
void postListChange(NotificationCenter& center, Quendle::VersionCollection& collection,
    ChangeType type, std::size_t index, const Quendle::Version& version)
{
    ModelChangeNotification::post(center, versionsDidChange(collection), type,
        static_cast<qint64>(index), QVariant::fromValue(static_cast<const void*>(&version)),
        &collection);
}

// A component is renamed only while it has a section, and a screen only while its barrel is a
// Project; otherwise the name is not applied.
void rename(
    Quendle::VersionCollection& collection, const std::string& name, NotificationCenter& center)
{
    if (auto* component = dynamic_cast<Quendle::Component*>(&collection)) {
        if (const auto section = component->section())
            setName(*component, name, *section, center);
        return;
    }
    if (auto* screen = dynamic_cast<Quendle::Screen*>(&collection)) {
        if (const auto project = std::dynamic_pointer_cast<Quendle::Project>(screen->barrel()))
            setName(*project, *screen, name, center);
    }
}

// Matches by pointer identity. An unloaded list and an unlisted version both give nothing.
std::optional<std::size_t> position(
    const Quendle::VersionCollection& collection, const Quendle::Version& version)
{
    const auto& versions = collection.versions();
    if (!versions)
        return std::nullopt;
    const auto it = std::find_if(versions->cbegin(), versions->cend(),
        [&version](const auto& listed) { return listed.get() == &version; });
    if (it == versions->cend())
        return std::nullopt;
    return static_cast<std::size_t>(it - versions->cbegin());
}

// hasValue says whether value holds something; store writes it into a commit. Example: clearing
// the message of a listed version with no commit returns before any commit is created or
// notification posted.
template <class Value, class Store>
void setCommitValue(Quendle::VersionCollection& collection, const Value& value, bool hasValue,
    Quendle::Version& version, Store store, const QString& keyPath, NotificationCenter& center)
{
    if (!position(collection, version))
        return;
    // With an existing commit even a cleared value is stored and announced.
    if (const auto& commit = version.commit()) {
        store(*commit, value);
    } else {
        if (!hasValue)
            return;
        auto created = std::make_shared<Quendle::Commit>();
        store(*created, value);
        version.setCommit(std::move(created));
    }
    ModelChangeNotification::post(
        center, VersionNotification::versionDidChange, QStringList { keyPath }, &version);
}

} // namespace

void setLatestVersion(Quendle::VersionCollection& collection,
    std::shared_ptr<Quendle::Version> version, NotificationCenter& center)
{
    collection.setLatestVersion(std::move(version));
    ModelChangeNotification::post(center, collectionDidChange(collection),
        QStringList { VersionKeyPath::latestVersion }, &collection);
}

void setVersionCount(
    Quendle::VersionCollection& collection, std::int64_t count, NotificationCenter& center)
{
    collection.setVersionCount(count);
    ModelChangeNotification::post(center, collectionDidChange(collection),
        QStringList { VersionKeyPath::versionCount }, &collection);
}

void insertVersion(Quendle::VersionCollection& collection,
    const std::shared_ptr<Quendle::Version>& version, const std::optional<std::string>& name,
    const std::optional<Quendle::Identifier>& sourceIdentifier, std::size_t position,
    NotificationCenter& center)
{
    // Position 0 sets the latest version before the list check, so it applies even while the list
    // is not loaded.
    if (position == 0)
        setLatestVersion(collection, version, center);
    if (name)
        rename(collection, *name, center);
    if (sourceIdentifier)
        collection.setSourceIdentifier(sourceIdentifier);
    // Without a loaded list, neither the list nor the count changes.
    if (!collection.versions())
        return;
    std::size_t at = 0;
    // at is set inside the modifier so the notification uses the clamped index. Example: position
    // 7 in a list of 3 inserts at 3.
    collection.modifyVersions([&](auto& versions) {
        at = std::min(position, versions->size());
        versions->insert(versions->begin() + static_cast<std::ptrdiff_t>(at), version);
    });
    // The count goes up by one and posts its collection change before the list insertion is
    // announced.
    setVersionCount(collection, collection.versionCount() + 1, center);
    postListChange(center, collection, ChangeType::insert, at, *version);
}

std::optional<std::size_t> removeVersion(Quendle::VersionCollection& collection,
    const Quendle::Version& version, NotificationCenter& center)
{
    const auto removed = position(collection, version);
    if (!removed)
        return std::nullopt;
    // Keeps the version alive for the notification even when the list held the last reference.
    const auto kept = (*collection.versions())[*removed];
    collection.modifyVersions([&](auto& versions) {
        versions->erase(versions->begin() + static_cast<std::ptrdiff_t>(*removed));
    });
    // A collection always has a latest version, so removing the only one leaves it in place.
    if (*removed == 0 && !collection.versions()->empty())
        setLatestVersion(collection, collection.versions()->front(), center);
    // The count drops by one. The list-change notification that follows carries the old index and
    // the kept version.
    setVersionCount(collection, collection.versionCount() - 1, center);
    postListChange(center, collection, ChangeType::remove, *removed, *kept);
    return removed;
}

void setCommitMessage(Quendle::VersionCollection& collection,
    const std::optional<std::string>& message, Quendle::Version& version,
    NotificationCenter& center)
{
    // A message counts as a value whenever the optional holds one, including the empty string.
    setCommitValue(
        collection, message, message.has_value(), version,
        [](Quendle::Commit& commit, const auto& value) { commit.message = value; },
        VersionKeyPath::commitMessage, center);
}

void setCommitColor(Quendle::VersionCollection& collection,
    const std::shared_ptr<Quendle::Color>& color, Quendle::Version& version,
    NotificationCenter& center)
{
    // A null color is treated as clearing.
    setCommitValue(
        collection, color, color != nullptr, version,
        [](Quendle::Commit& commit, const auto& value) { commit.color = value; },
        VersionKeyPath::commitColor, center);
}

} // namespace Moxary
