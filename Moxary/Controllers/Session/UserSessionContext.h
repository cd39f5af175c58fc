#pragma once

#include <Moxary/Controllers/Network/NetworkSessionContext.h>

#include <functional>

namespace Moxary {

class UserController;

// The API client's view of the signed-in session, backed by a `UserController`: the token of its
// user goes out with every request, renewed tokens and demands for a second factor come back to
// it. Give it to the client's configuration; it must not outlive the controller.
class UserSessionContext final : public NetworkSessionContext
{
public:
    explicit UserSessionContext(UserController& controller);

    // The push channel's connection, once there is one.
    void setPushSocketIdentifierProvider(std::function<std::optional<QString>()> provider);

    std::optional<QString> sessionToken() const override;
    void renewToken(const QString& token) override;
    void storeMultiFactorResponse(const QString& token, bool isSetupRequired) override;
    std::optional<QString> pushSocketIdentifier() const override;

private:
    UserController& m_controller;
    std::function<std::optional<QString>()> m_pushSocketIdentifier;
};

} // namespace Moxary
