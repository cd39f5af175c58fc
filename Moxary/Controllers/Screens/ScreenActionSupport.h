#pragma once

#include "ModelActionContext.h"

#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/JSONEncoding.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>

#include <QString>

#include <string_view>

namespace Quendle {
class Version;
class VersionCollection;
} // namespace Quendle

namespace Moxary {


// A JSON object text as request parameters; nothing when it is not an object.
std::optional<NetworkClient::Parameters> objectParameters(const std::string& json);

// A model object in the JSON form the service takes (dates in the API's format), as request
// parameters; nothing when the object cannot be encoded.
template <class T> std::optional<NetworkClient::Parameters> modelParameters(const T& value)
{
    try {
        return objectParameters(Quendle::encodeJson(value, makeJSONEncoderOptions(false, false)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The error of a typed reply, or nothing when it succeeded.
template <class T> std::optional<Error> errorOf(const NetworkResult<T>& result)
{
    if (const auto* error = std::get_if<Error>(&result))
        return *error;
    return std::nullopt;
}

// Sends a change the model already shows. The owner of the changed list is held weakly: when the
// service refuses, `undo` runs while the owner is still loaded, and after success `confirm` does;
// the completion is called either way.
template <class Owner>
NetworkClient::Request sendUndoable(const ModelActionContext& context,
    const NetworkClient::RequestDescription& description, const std::shared_ptr<Owner>& owner,
    std::function<void(Owner&)> undo, ActionCompletion completion,
    std::function<void(Owner&)> confirm = {})
{
    return context.network().send(description, nullptr,
        [weakOwner = std::weak_ptr<Owner>(owner), undo = std::move(undo),
            confirm = std::move(confirm),
            completion = std::move(completion)](std::optional<Error> error) {
            if (const auto owner = weakOwner.lock()) {
                if (error && undo)
                    undo(*owner);
                else if (!error && confirm)
                    confirm(*owner);
            }
            if (completion)
                completion(error);
        });
}

// One identifier as a path segment (shared with the notes' and styles' actions).
QString segment(const std::string& identifier);

// A screen's or component's part of an API path, every identifier of a screen as one segment.
QString collectionPathComponent(const Quendle::VersionCollection& collection);
// The collection's versions list; nothing (and a log line) once its barrel or section is gone.
std::optional<QString> versionsListPath(const Quendle::VersionCollection& collection);

// A version's API path under its barrel; nothing for a version made on this machine or one whose
// barrel is gone, which the service cannot be asked about.
std::optional<QString> versionPath(
    const Quendle::Version& version, const Quendle::VersionCollection& collection);

} // namespace Moxary
