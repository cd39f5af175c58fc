/*
 * Keeps a barrel's extension list in step with pushed extension events. handleExtensionEvent sends
 * both add kinds to addExtension and both remove kinds to removeListedExtension, so the project
 * and styleguide variants differ only in the barrel that their parameters name. Each handler
 * decodes the event, finds the barrel in environment.barrels and returns quietly when decoding
 * fails or the barrel or its list is missing. An addition replaces a listed extension with the
 * same identifier at that extension's position. A removal drops the first listed match.
 */
#include "PusherController+ExtensionEvents.h"

#include "PushEnvironment.h"
#include "PushEventNameTable.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Organizations/Barrel+Extensions.h>

#include <Quendle/Barrel.h>
#include <Quendle/Extension.h>

#include <algorithm>

namespace Moxary {

namespace {

// A linear search that returns the first non-null extension with an equal identifier, or null. It
// dereferences barrel.extensions, so callers check that the list exists first.
std::shared_ptr<Quendle::Extension> listedExtension(const Quendle::Barrel& barrel, const Quendle::Identifier& identifier)
{
    const auto& list = *barrel.extensions;
    const auto found = std::find_if(
        list.begin(), list.end(), [&](const auto& extension) { return extension && extension->identifier == identifier; });
    return found == list.end() ? nullptr : *found;
}

void addExtension(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<std::shared_ptr<Quendle::Extension>>(event);
    if (!data || !data->body)
        return;
    const auto barrel = data->parameters.barrel(environment.barrels);
    if (!barrel || !barrel->extensions)
        return;
    // The default is to append: with three listed extensions, the new one goes in at index 3.
    auto index = static_cast<qsizetype>(barrel->extensions->size());
    // The writer's own client hears its addition again: the pushed record takes the place of the
    // one already listed instead of standing beside it.
    if (const auto listed = listedExtension(*barrel, data->body->identifier)) {
        // When a listed copy is removed and removeExtension reports its index, say 1, the pushed
        // record is inserted at 1 and keeps its place in the list.
        if (const auto removed = removeExtension(*barrel, listed, environment.center))
            index = *removed;
    }
    insertExtension(*barrel, data->body, index, environment.center);
}

void removeListedExtension(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<EmptyDataBody>(event);
    // An event that names no extension is ignored.
    if (!data || !data->parameters.extensionIdentifier)
        return;
    const auto barrel = data->parameters.barrel(environment.barrels);
    if (!barrel || !barrel->extensions)
        return;
    if (const auto listed = listedExtension(*barrel, *data->parameters.extensionIdentifier))
        removeExtension(*barrel, listed, environment.center);
}

} // namespace

std::optional<ExtensionEventKind> extensionEventKind(std::string_view name)
{
    return lookUpEventName<ExtensionEventKind>(extensionEventNames, name);
}

void handleExtensionEvent(ExtensionEventKind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    // Both add kinds and both remove kinds go to the same code; the barrel comes from the event's
    // parameters.
    switch (kind) {
    case ExtensionEventKind::addProjectExtension:
    case ExtensionEventKind::addStyleguideExtension:
        addExtension(event, environment);
        return;
    case ExtensionEventKind::removeExtensionFromProject:
    case ExtensionEventKind::removeExtensionFromStyleguide:
        removeListedExtension(event, environment);
        return;
    }
}

} // namespace Moxary
