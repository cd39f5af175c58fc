/*
 * Edits a barrel's connected components and their settings optimistically. Each action changes the
 * barrel and posts a change before sending its request, and on failure restores what it changed if
 * the barrel still exists. Each reply handler holds the barrel weakly and keeps a copy of the
 * context, so the context's notification center must outlive the request.
 * updateConnectedComponents batches creates and deletes into one bulk request and announces the
 * combined edit once. On success it copies the service's identifiers onto the components it sent,
 * pairing them through matches.
 */
#include "Barrel+StorybookActions.h"

#include "ModelParameters.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/Barrel+ConnectedComponentLists.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Foundation/ModelChangeNotification.h>

#include <Quendle/Barrel.h>
#include <Quendle/ConnectedComponent.h>
#include <Quendle/Decoder.h>
#include <Quendle/Metadata.h>

#include <algorithm>

namespace Moxary {

namespace {

using Components = std::vector<std::shared_ptr<Quendle::ConnectedComponent>>;

NetworkClient& clientOf(const StorybookActionContext& context)
{
    return context.client ? *context.client : NetworkClient::shared();
}

QString connectedComponentsPath(const Quendle::Barrel& barrel)
{
    // All three actions share this base: "v3/", the barrel's kind segment, its escaped identifier,
    // then "/connectedcomponents".
    return QStringLiteral("v3/") + classKind(barrel).pathSegment() + QLatin1Char('/')
        + NetworkClient::pathSegment(barrel.identifier.rawValue) + QStringLiteral("/connectedcomponents");
}

void postMetadataChange(const StorybookActionContext& context, const Quendle::Barrel& barrel)
{
    // Posts with no key paths; the component edits use postComponentsChange instead.
    ModelChangeNotification::post(context.center, BarrelNotification::metadataDidChange, QStringList(), &barrel);
}

void postComponentsChange(const StorybookActionContext& context, const Quendle::Barrel* barrel)
{
    // The barrel may be null, as after a failed lock in the bulk success handler.
    ModelChangeNotification::post(
        context.center, BarrelNotification::didChange, { BarrelNotification::KeyPath::connectedComponents }, barrel);
}

// Both lacking counts as equal.
std::optional<Quendle::ConnectedComponent::Connection::Metadata::Storybook> storybookOf(
    const Quendle::ConnectedComponent& component)
{
    // Only the first connection is looked at; no connections, or no metadata on the first, gives
    // nothing.
    const auto& connections = component.connections();
    if (connections.empty() || !connections.front().metadata)
        return std::nullopt;
    return connections.front().metadata->storybook;
}

bool matches(const Quendle::ConnectedComponent& created, const Quendle::ConnectedComponent& requested)
{
    if (created.barrelComponentIdentifier() != requested.barrelComponentIdentifier())
        return false;
    const auto a = storybookOf(created);
    const auto b = storybookOf(requested);
    if (a.has_value() != b.has_value())
        return false;
    // Equal when both lack Storybook data, or both have it with the same story and kind; a
    // differing component identifier fails first.
    return !a || (a->story == b->story && a->kind == b->kind);
}

} // namespace

std::shared_ptr<ConnectedComponentBulkUpdateResponse> ConnectedComponentBulkUpdateResponse::decode(
    const Quendle::Decoder& decoder)
{
    auto response = std::make_shared<ConnectedComponentBulkUpdateResponse>();
    response->createdItems = decoder.decode<Components>("createdItems");
    response->deletedItemIdentifiers = decoder.decode<std::vector<Quendle::Identifier>>("deletedItemIds");
    return response;
}

NetworkClient::Request updateConnectedComponentsMetadata(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::Metadata>& metadata, const StorybookActionContext& context,
    StorybookCompletion completion)
{
    // The settings are encoded once, before the barrel changes, and the PUT sends them with an
    // empty item list.
    const auto encoded = modelParameters(*metadata, "Encoding Metadata model failed.");
    const auto old = barrel->metadata;
    barrel->metadata = metadata;
    postMetadataChange(context, *barrel);
    std::weak_ptr<Quendle::Barrel> held = barrel;
    return clientOf(context).send(
        { .method = "PUT",
            .path = connectedComponentsPath(*barrel),
            .parameters = NetworkClient::Parameters {
                { QStringLiteral("items"), QVariantList() }, { QStringLiteral("metadata"), encoded } } },
        context.replyContext,
        [held, old, metadata, context, completion = std::move(completion)](std::optional<Error> error) {
            if (error) {
                // A newer setting made meanwhile stands.
                if (const auto barrel = held.lock(); barrel && barrel->metadata == metadata) {
                    barrel->metadata = old;
                    postMetadataChange(context, *barrel);
                }
            }
            if (completion)
                completion(error);
        });
}

NetworkClient::Request deleteConnectedComponents(
    const std::shared_ptr<Quendle::Barrel>& barrel, const StorybookActionContext& context, StorybookCompletion completion)
{
    const auto old = barrel->metadata;
    barrel->metadata = nullptr;
    postMetadataChange(context, *barrel);
    // Every component present is removed; a barrel without a list removes nothing and leaves
    // nothing to restore.
    const auto present = barrel->connectedComponents();
    const auto removed = present
        ? removeConnectedComponents(*barrel, *present, context.center, true)
        : std::optional<std::vector<PlacedConnectedComponent>>();
    std::weak_ptr<Quendle::Barrel> held = barrel;
    return clientOf(context).send({ .method = "DELETE", .path = connectedComponentsPath(*barrel) }, context.replyContext,
        [held, old, removed, context, completion = std::move(completion)](std::optional<Error> error) {
            const auto barrel = held.lock();
            if (error && barrel) {
                // The old settings return only if none were set since the clearing.
                if (!barrel->metadata) {
                    barrel->metadata = old;
                    postMetadataChange(context, *barrel);
                }
                // Back at their old places; anything added since moves along.
                if (removed && !removed->empty())
                    insertConnectedComponents(*barrel, *removed, context.center, true);
            }
            // The completion runs whether or not the barrel still exists.
            if (completion)
                completion(error);
        });
}

NetworkClient::Request updateConnectedComponents(const std::shared_ptr<Quendle::Barrel>& barrel,
    const Components& creating, const Components& deleting, const StorybookActionContext& context,
    StorybookCompletion completion)
{
    QVariantList items;
    for (const auto& component : creating) {
        items.append(QVariantMap { { QStringLiteral("operation"), QStringLiteral("create") },
            { QStringLiteral("item"), modelParameters(*component, "Encoding ConnectedComponent model failed.") } });
    }
    Components kept;
    for (const auto& component : deleting) {
        // Null components, those without an identifier and those with a local one are skipped:
        // they are neither sent nor removed from the barrel.
        const auto& identifier = component ? component->identifier() : std::nullopt;
        if (!identifier || identifier->isLocal())
            continue;
        kept.push_back(component);
        items.append(QVariantMap { { QStringLiteral("operation"), QStringLiteral("delete") },
            { QStringLiteral("_id"), QString::fromStdString(identifier->rawValue) } });
    }
    // One announcement for both edits.
    appendConnectedComponents(*barrel, creating, context.center, false);
    Components removed;
    // `removed` holds only the components actually taken out, which is what a failure puts back.
    if (const auto taken = removeConnectedComponents(*barrel, kept, context.center, false)) {
        for (const auto& placed : *taken)
            removed.push_back(placed.component);
    }
    postComponentsChange(context, barrel.get());

    std::weak_ptr<Quendle::Barrel> held = barrel;
    return clientOf(context).send<std::shared_ptr<ConnectedComponentBulkUpdateResponse>>(
        { .method = "POST",
            .path = connectedComponentsPath(*barrel) + QStringLiteral("/items/bulk"),
            .parameters = NetworkClient::Parameters { { QStringLiteral("items"), items } } },
        modelResponseDecoder<ConnectedComponentBulkUpdateResponse>(QStringLiteral("ConnectedComponentBulkUpdateResponse")),
        context.replyContext,
        [held, creating, removed, context, completion = std::move(completion)](
            NetworkResult<std::shared_ptr<ConnectedComponentBulkUpdateResponse>> result) {
            if (const auto* error = std::get_if<Error>(&result)) {
                if (const auto barrel = held.lock()) {
                    // The removed ones come back after those that stayed.
                    appendConnectedComponents(*barrel, removed, context.center, false);
                    // Both undo steps pass false and a single change is posted after them,
                    // matching the single announcement of the edit.
                    removeConnectedComponents(*barrel, creating, context.center, false);
                    postComponentsChange(context, barrel.get());
                }
                if (completion)
                    completion(*error);
                return;
            }
            // Each created item goes to the first requested component it matches that is not yet
            // paired, so alike requests pair in order: two alike requests and two alike answers
            // set index 0, then index 1. Created items matching nothing are ignored.
            std::vector<bool> taken(creating.size(), false);
            bool copied = false;
            for (const auto& created : std::get<0>(result)->createdItems) {
                if (!created)
                    continue;
                for (std::size_t i = 0; i < creating.size(); ++i) {
                    if (taken[i] || !matches(*created, *creating[i]))
                        continue;
                    creating[i]->setIdentifier(created->identifier());
                    taken[i] = true;
                    copied = true;
                    break;
                }
            }
            // A change is posted only when some identifier was copied; if the barrel has gone, it
            // is posted with a null barrel.
            if (copied) {
                const auto barrel = held.lock();
                postComponentsChange(context, barrel.get());
            }
            if (completion)
                completion(std::nullopt);
        });
}

} // namespace Moxary
