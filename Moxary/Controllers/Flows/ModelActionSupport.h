#pragma once

#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/JsonEncoder.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Moxary {

// What the model actions send through and announce on; the process-wide ones unless set (tests
// give their own).
struct ModelActionServices
{
    NetworkClient* client = nullptr;
    NotificationCenter* center = nullptr;

    NetworkClient& network() const { return client ? *client : NetworkClient::shared(); }
    NotificationCenter& notifications() const
    {
        return center ? *center : NotificationCenter::defaultCenter();
    }
};

// Called once on the main thread for every request an action sent: nothing on success, the
// error otherwise. Never called when the action sent nothing.
using ModelActionCompletion = std::function<void(const std::optional<Error>&)>;
// The request an action sent, or none when it stopped before sending.
using ModelActionRequest = std::optional<NetworkClient::Request>;

namespace ModelActions {

// A model object's JSON form as a request parameter; none when it does not encode (a number that
// is not finite, for one). Actions refuse such objects before they change anything.
template <class T> std::optional<QVariant> encodedJSON(const T& value)
{
    std::string json;
    try {
        json = Quendle::encodeJson(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (document.isArray())
        return document.array().toVariantList();
    if (document.isObject())
        return document.object().toVariantMap();
    return std::nullopt;
}

// Logs the refusal of an object that did not encode.
void logUnencodable(const QString& typeName);
// The error line of a failed request: the error's sentence.
void logFailure(const Error& error);

// Sends a request whose reply is not read. The completion is bound to the client, not to a
// context: the caller's completion runs even when the object it changed has gone.
NetworkClient::Request send(const ModelActionServices& services, const QByteArray& method,
    const QString& path, std::optional<NetworkClient::Parameters> parameters,
    std::function<void(std::optional<Error>)> handler);

// Sends a request whose reply is decoded as a model record.
template <class T>
NetworkClient::Request sendDecoding(const ModelActionServices& services, const QByteArray& method,
    const QString& path, NetworkClient::Parameters parameters, const QString& typeName,
    std::function<void(NetworkResult<std::shared_ptr<T>>)> handler)
{
    NetworkClient::RequestDescription description;
    description.method = method;
    description.path = path;
    description.parameters = std::move(parameters);
    return services.network().send<std::shared_ptr<T>>(
        description, modelResponseDecoder<T>(typeName), nullptr, std::move(handler));
}

// An identifier as one escaped path segment.
QString segment(const std::string& identifier);

} // namespace ModelActions

} // namespace Moxary
