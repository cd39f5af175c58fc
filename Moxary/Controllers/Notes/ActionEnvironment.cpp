/*
 * Resolves each member of an action environment to its override or the application default, and
 * holds the small helpers that model actions share: request parameters from JSON, path segments,
 * sending a change together with its revert, and the error and log line for a failed creation.
 */
#include "ActionEnvironment.h"

#include <Moxary/Controllers/Session/UserController.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary {

NetworkClient& ActionEnvironment::network() const
{
    return client ? *client : NetworkClient::shared();
}

NotificationCenter& ActionEnvironment::notifications() const
{
    return center ? *center : NotificationCenter::defaultCenter();
}

std::shared_ptr<Quendle::User> ActionEnvironment::user() const
{
    // A supplied provider wins outright, even when it returns null; the signed-in record is asked
    // only when no provider is given.
    if (signedInUser)
        return signedInUser();
    const auto& signedIn = UserController::shared().user();
    if (!signedIn)
        return nullptr;
    // The signed-in record's own user, kept alive by the record.
    return std::shared_ptr<Quendle::User>(signedIn, &signedIn->user);
}

Quendle::Date ActionEnvironment::currentDate() const
{
    return now ? now() : std::chrono::system_clock::now();
}

std::optional<QVariantMap> parametersFromJSON(const std::string& json)
{
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    // A parse error, or a document that is an array or a scalar rather than an object, yields
    // nothing.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

QString segment(const std::string& identifier)
{
    return NetworkClient::pathSegment(identifier);
}

} // namespace Moxary

namespace Moxary {

NetworkClient::Request sendChange(const ActionEnvironment& environment,
    const NetworkClient::RequestDescription& description, std::function<void()> revert,
    ActionCallback completion)
{
    return environment.network().send(description, environment.context,
        [revert = std::move(revert), completion = std::move(completion)](
            const std::optional<Error>& error) {
            // A refusal reverts first, so the completion sees the model already restored; on
            // success only the completion runs.
            if (error && revert)
                revert();
            if (completion)
                completion(error);
        });
}

Error missingItem(const char* item)
{
    return Error::findingFailed(QString::fromUtf8(item));
}

void logCreationFailure(const Error& error)
{
    // Prefers the localized description and falls back to the plain one.
    Logger::log(Logger::Level::error, error.localizedDescription().value_or(error.description()));
}

} // namespace Moxary
