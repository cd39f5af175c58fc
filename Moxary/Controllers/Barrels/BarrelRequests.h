#pragma once

// Shared by the controller's request files: sending a request whose callers wait in a registry,
// and answering waiting callers.

#include "BarrelController.h"

#include <Moxary/Controllers/Network/ModelResponseDecoder.h>

namespace Moxary {

// Calls each completion once with the same outcome.
inline void answer(const std::vector<BarrelController::Completion>& completions,
    const std::optional<Error>& error)
{
    for (const auto& completion : completions) {
        if (completion)
            completion(error);
    }
}

// Takes the callers waiting under `identifier` out of the registry before answering them, so
// that each runs once even when one asks again. `error` is made afresh for each.
inline void answerWaiting(BarrelController::Registry<Quendle::Identifier>& registry,
    const Quendle::Identifier& identifier, const std::function<std::optional<Error>()>& error)
{
    for (const auto& completion : registry.takeWaiting(identifier)) {
        if (completion)
            completion(error());
    }
}

template <class Response>
void BarrelController::sendRegistered(Registry<Quendle::Identifier>& registry,
    const Quendle::Identifier& identifier, NetworkClient::RequestDescription description,
    const QString& typeName,
    std::function<void(std::variant<std::shared_ptr<Response>, Error>, std::vector<Completion>)> handler)
{
    auto token = std::make_shared<Task>();
    auto request = networkClient().send<std::shared_ptr<Response>>(description,
        modelResponseDecoder<Response>(typeName), &m_replyContext,
        [&registry, identifier, token, handler = std::move(handler)](
            NetworkResult<std::shared_ptr<Response>> result) {
            if (registry.finish(identifier, *token))
                handler(std::move(result), registry.takeWaiting(identifier));
        });
    *token = std::make_shared<NetworkClient::Request>(std::move(request));
    registry.start(identifier, *token);
}

} // namespace Moxary
