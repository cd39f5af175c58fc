#pragma once

#include <QString>

#include <optional>

namespace Moxary {

// What the API client needs of the signed-in session and the push connection. The account layer
// implements it; tests give a fake. Called on the main thread.
class NetworkSessionContext
{
public:
    virtual ~NetworkSessionContext() = default;

    // The signed-in user's session token, none while nobody is signed in.
    virtual std::optional<QString> sessionToken() const = 0;
    // A renewed token from the service; ignored while nobody is signed in.
    virtual void renewToken(const QString& token) = 0;
    // The service asked for a second factor; the sign-in flow continues from this answer.
    virtual void storeMultiFactorResponse(const QString& token, bool isSetupRequired) = 0;
    // The socket identifier of the push channel's current connection, none while not connected.
    virtual std::optional<QString> pushSocketIdentifier() const = 0;
};

} // namespace Moxary
