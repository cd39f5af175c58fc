/*
 * Logs refused objects and failed requests, and sends requests whose reply is not read through the
 * services' client (the shared one unless a client is set).
 */
#include "ModelActionSupport.h"

#include <Moxary/Controllers/Logging/Logger.h>

namespace Moxary::ModelActions {

void logUnencodable(const QString& typeName)
{
    Logger::log(Logger::Level::error, QStringLiteral("Encoding %1 model failed.").arg(typeName));
}

void logFailure(const Error& error)
{
    // Falls back to the plain description when the error has no localized sentence.
    Logger::log(Logger::Level::error, error.localizedDescription().value_or(error.description()));
}

NetworkClient::Request send(const ModelActionServices& services, const QByteArray& method,
    const QString& path, std::optional<NetworkClient::Parameters> parameters,
    std::function<void(std::optional<Error>)> handler)
{
    NetworkClient::RequestDescription description;
    description.method = method;
    description.path = path;
    description.parameters = std::move(parameters);
    // No response decoder is given; only the error or its absence reaches the handler.
    return services.network().send(description, nullptr, std::move(handler));
}

QString segment(const std::string& identifier)
{
    return NetworkClient::pathSegment(identifier);
}

} // namespace Moxary::ModelActions
