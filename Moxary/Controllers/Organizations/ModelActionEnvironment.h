#pragma once

#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/CancelableTask.h>
#include <Moxary/Foundation/Error.h>

#include <Quendle/JsonDocument.h>

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace Moxary {

class NotificationCenter;

// What an action on a loaded model object needs: the client that sends its request, the center
// its model changes are posted on, and the caller's context. The reply's model steps (an undo
// above all) run whenever the model object still lives; the caller's block only while the
// context does, so a closed view is never called back but the model never keeps a refused change.
struct ModelActionEnvironment
{
    NetworkClient& client;
    NotificationCenter& center;
    QObject* context = nullptr;
};

using ActionCompletion = std::function<void(const std::optional<Error>&)>;
using ActionTask = std::shared_ptr<CancelableTask>;

// The caller's block, called only while the caller's context (when one was given) lives.
inline ActionCompletion boundCompletion(const ModelActionEnvironment& environment, ActionCompletion block)
{
    if (!environment.context)
        return block;
    return [context = QPointer<QObject>(environment.context), block = std::move(block)](
               const std::optional<Error>& error) {
        if (context && block)
            block(error);
    };
}

// A request of an action: `body` is the JSON body (none sends no body); `loggerInfo` names the
// object acted on in the log.
inline NetworkClient::RequestDescription actionRequest(const QByteArray& method, const QString& path,
    std::optional<NetworkClient::Parameters> body, const Logger::UserInfo& loggerInfo)
{
    NetworkClient::RequestDescription description;
    description.method = method;
    description.path = path;
    description.parameters = std::move(body);
    description.loggerInfo = loggerInfo;
    return description;
}

// Sends a request whose reply carries nothing to read; `reply` runs with the outcome.
inline ActionTask sendModelAction(const ModelActionEnvironment& environment,
    const NetworkClient::RequestDescription& description, std::function<void(const std::optional<Error>&)> reply)
{
    auto request = environment.client.send(description, nullptr, std::move(reply));
    return std::make_shared<NetworkClient::Request>(std::move(request));
}


} // namespace Moxary
