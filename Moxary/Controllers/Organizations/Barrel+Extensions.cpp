/*
 * Keeps a barrel's extension lists in the loaded model in step with the service and announces each
 * change through the notification center. The fetch replaces the service list wholesale and posts
 * a reload. Deletion removes the extension from the model first, then sends DELETE, and on failure
 * puts it back at the index removeExtension returned. removeExtension and insertExtension are the
 * paired model edits behind that undo, and the local list is only ever set whole.
 */
#include "Barrel+Extensions.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Barrel.h>
#include <Quendle/Decoder.h>
#include <Quendle/Extension.h>

#include <algorithm>

namespace Moxary {

namespace {

using ExtensionList = std::vector<std::shared_ptr<Quendle::Extension>>;

// The fetch's reply: "extensions" is its one key and must be there.
struct ExtensionsResponse
{
    // Filled from the reply's "extensions" key and moved into the barrel unchanged.
    ExtensionList extensions;

    static ExtensionsResponse decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<ExtensionList>("extensions") };
    }
};

QString extensionsPath(const Quendle::Barrel& barrel)
{
    // Gives "<kind segment>/<barrel id>/extensions"; deleteExtension appends "/<extension id>" to
    // it.
    return classKind(barrel).pathSegment() + QLatin1Char('/') + NetworkClient::pathSegment(barrel.identifier.rawValue)
        + QStringLiteral("/extensions");
}

QVariant child(const void* object)
{
    // Wraps the bare address as the notification's child, which identifies the extension without
    // sharing its ownership.
    return QVariant::fromValue(object);
}

} // namespace

std::optional<qsizetype> removeExtension(
    Quendle::Barrel& barrel, const std::shared_ptr<Quendle::Extension>& extension, NotificationCenter& center)
{
    if (!barrel.extensions)
        return std::nullopt;
    auto& list = *barrel.extensions;
    // Matches by pointer, not by identifier: a different object standing for the same extension is
    // not found, and among duplicates the first is taken.
    const auto it = std::find(list.begin(), list.end(), extension);
    if (it == list.end())
        return std::nullopt;
    // Computed before the erase, since this position is what the undo needs; removing b from [a,
    // b, c] gives 1.
    const auto index = static_cast<qsizetype>(it - list.begin());
    list.erase(it);
    ModelChangeNotification::post(center, BarrelNotification::extensionsDidChange, ChangeType::remove, index,
        child(extension.get()), &barrel);
    return index;
}

void insertExtension(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::Extension>& extension,
    qsizetype index, NotificationCenter& center)
{
    if (!barrel.extensions)
        return;
    auto& list = *barrel.extensions;
    // Clamped to the list bounds: index 5 on a three-item list inserts at 3, and a negative index
    // inserts at 0. With no list there is no insert and no post.
    const qsizetype at = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(list.size()));
    list.insert(list.begin() + at, extension);
    ModelChangeNotification::post(center, BarrelNotification::extensionsDidChange, ChangeType::insert, at,
        child(extension.get()), &barrel);
}

ActionTask fetchExtensions(const std::shared_ptr<Quendle::Barrel>& barrel,
    const ModelActionEnvironment& environment, ActionCompletion completion)
{
    // The reply handler captures this by reference, so the environment's notification center must
    // outlive the request.
    auto& center = environment.center;
    auto sent = environment.client.send(actionRequest("GET", extensionsPath(*barrel), std::nullopt, classKind(*barrel).logUserInfo()),
        modelValueDecoder<ExtensionsResponse>(QStringLiteral("ExtensionsResponse")), nullptr,
        [weak = std::weak_ptr<Quendle::Barrel>(barrel), &center,
            done = boundCompletion(environment, std::move(completion))](NetworkResult<ExtensionsResponse> result) {
            // A failure leaves the barrel's list untouched and only reports the error.
            if (auto* error = std::get_if<Error>(&result)) {
                if (done)
                    done(*error);
                return;
            }
            // A barrel released while the request was waiting is skipped, but the completion still
            // reports success.
            if (const auto barrel = weak.lock()) {
                barrel->extensions = std::move(std::get<0>(result).extensions);
                ModelChangeNotification::post(center, BarrelNotification::extensionsDidChange, ChangeType::reload,
                    std::nullopt, {}, barrel.get());
            }
            if (done)
                done(std::nullopt);
        });
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

void setLocalExtensions(Quendle::Barrel& barrel,
    std::optional<std::vector<std::shared_ptr<Quendle::Extension>>> extensions, NotificationCenter& center)
{
    // Passing nullopt clears the local list; the reload notice carries no index and no child.
    barrel.localExtensions = std::move(extensions);
    ModelChangeNotification::post(center, BarrelNotification::localExtensionsDidChange, ChangeType::reload,
        std::nullopt, {}, &barrel);
}

ActionTask deleteExtension(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::Extension>& extension, const ModelActionEnvironment& environment,
    ActionCompletion completion)
{
    auto& center = environment.center;
    // Removed from the model before the request is built, so views see it gone at once; the
    // returned index is where the undo puts it back.
    const auto index = removeExtension(*barrel, extension, center);
    if (!index)
        return nullptr;
    const QString path = extensionsPath(*barrel) + QLatin1Char('/') + NetworkClient::pathSegment(extension->identifier.rawValue);
    return sendModelAction(environment, actionRequest("DELETE", path, std::nullopt, classKind(*barrel).logUserInfo()),
        [weak = std::weak_ptr<Quendle::Barrel>(barrel), extension, index = *index, &center,
            done = boundCompletion(environment, std::move(completion))](const std::optional<Error>& error) {
            if (error) {
                // On failure the extension goes back at its old index, which insertExtension
                // clamps if the list has since shrunk; on success the removal stands.
                if (const auto barrel = weak.lock())
                    insertExtension(*barrel, extension, index, center);
            }
            if (done)
                done(error);
        });
}

} // namespace Moxary
