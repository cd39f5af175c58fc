#pragma once

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/Error.h>

#include <Quendle/Identifier.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
class ConnectedComponent;
class Decoder;
class Metadata;
} // namespace Quendle

namespace Moxary {

class NotificationCenter;

// Where the connected-component actions post, and what they send through.
struct StorybookActionContext
{
    NotificationCenter& center;
    NetworkClient* client = nullptr; // the shared one when null
    QObject* replyContext = nullptr;
};

// The answer of a bulk change: what the service stored and what it deleted.
struct ConnectedComponentBulkUpdateResponse
{
    std::vector<std::shared_ptr<Quendle::ConnectedComponent>> createdItems; // "createdItems"
    std::vector<Quendle::Identifier> deletedItemIdentifiers; // "deletedItemIds"
    static std::shared_ptr<ConnectedComponentBulkUpdateResponse> decode(const Quendle::Decoder& decoder);
};

// Each changes the barrel at once, sends one request and, when it fails and the barrel still
// exists, puts back what it changed before the completion hears of the error.
using StorybookCompletion = std::function<void(const std::optional<Error>&)>;

// Stores the barrel's connected-components settings (the Storybook address).
NetworkClient::Request updateConnectedComponentsMetadata(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::Metadata>& metadata, const StorybookActionContext& context,
    StorybookCompletion completion);
// Drops the settings and every connected component.
NetworkClient::Request deleteConnectedComponents(const std::shared_ptr<Quendle::Barrel>& barrel,
    const StorybookActionContext& context, StorybookCompletion completion);
// Creates and deletes in one request. Components to delete that the service never stored are
// neither sent nor removed. Created ones take the service's identifiers.
NetworkClient::Request updateConnectedComponents(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::vector<std::shared_ptr<Quendle::ConnectedComponent>>& creating,
    const std::vector<std::shared_ptr<Quendle::ConnectedComponent>>& deleting, const StorybookActionContext& context,
    StorybookCompletion completion);

} // namespace Moxary
