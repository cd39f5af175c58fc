#pragma once

#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/DateCoding.h>
#include <Quendle/Identifier.h>

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

class QObject;

namespace Quendle {
class User;
} // namespace Quendle

namespace Moxary {

// What the model actions reach outside the model: the API client, the notification center, the
// signed-in user and the clock. Every member has the application's default, so callers name only
// what they replace (tests: a client on the stand-in, a private center, a fixed user).
struct ActionEnvironment
{
    NetworkClient* client = nullptr; // the shared client when null
    NotificationCenter* center = nullptr; // the default center when null
    // Completions run only while this lives; the client alone when null.
    QObject* context = nullptr;
    // The signed-in user's own object (new dots and comments share it, never a copy).
    std::function<std::shared_ptr<Quendle::User>()> signedInUser;
    std::function<Quendle::Date()> now;

    NetworkClient& network() const;
    NotificationCenter& notifications() const;
    std::shared_ptr<Quendle::User> user() const;
    Quendle::Date currentDate() const;
};

// A model object as request parameters: its JSON encoding (dates in the API format) read back
// as an object. Nothing when it cannot be encoded (a number that is not finite) or is no object.
template <class T> std::optional<QVariantMap> encodedParameters(const T& value);
std::optional<QVariantMap> parametersFromJSON(const std::string& json);

// An identifier as one path segment.
QString segment(const std::string& identifier);

} // namespace Moxary

#include <Quendle/EncodingError.h>
#include <Quendle/JsonEncoder.h>

template <class T> std::optional<QVariantMap> Moxary::encodedParameters(const T& value)
{
    try {
        return parametersFromJSON(Quendle::encodeJson(value));
    } catch (const Quendle::EncodingError&) {
        return std::nullopt;
    }
}

#include <Quendle/JsonDocument.h>

namespace Moxary {

using ActionCallback = std::function<void(std::optional<Error>)>;
// The request an action sent, or nothing when it sent none (its completion then never runs).
using ActionRequest = std::optional<NetworkClient::Request>;


// Sends a change already applied to the model. A refusal runs `revert` first (which checks for
// itself that the owner is still loaded), then the completion.
NetworkClient::Request sendChange(const ActionEnvironment& environment,
    const NetworkClient::RequestDescription& description, std::function<void()> revert,
    ActionCallback completion);

// The error a create reply without the identifier it needs fails with.
Error missingItem(const char* item);
// Creations log what went wrong after the caller heard of it.
void logCreationFailure(const Error& error);

// The identifier a create reply names, or why there is none: the request's error, or the
// missing-item error for `item` when the reply lacks it.
template <class Partial>
std::variant<Quendle::Identifier, Error> createdIdentifier(
    const NetworkResult<Partial>& result, const char* item)
{
    if (const auto* error = std::get_if<Error>(&result))
        return *error;
    if (const auto& identifier = std::get<Partial>(result).identifier)
        return *identifier;
    return missingItem(item);
}

} // namespace Moxary
