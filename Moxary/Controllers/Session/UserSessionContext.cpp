/*
 * Forwards token reads, token renewals and multi-factor responses to the borrowed user controller,
 * and answers the push socket identifier through an optional callback that is set after
 * construction.
 */
#include "UserSessionContext.h"

#include "UserController.h"

#include <Quendle/SignedInUser.h>

namespace Moxary {

UserSessionContext::UserSessionContext(UserController& controller)
    : m_controller(controller)
{ }

void UserSessionContext::setPushSocketIdentifierProvider(
    std::function<std::optional<QString>()> provider)
{
    m_pushSocketIdentifier = std::move(provider);
}

std::optional<QString> UserSessionContext::sessionToken() const
{
    const auto& user = m_controller.user();
    // Having no signed-in user and having a user without a token both yield none.
    if (!user || !user->token)
        return std::nullopt;
    return QString::fromStdString(*user->token);
}

void UserSessionContext::renewToken(const QString& token)
{
    m_controller.renewToken(token);
}

void UserSessionContext::storeMultiFactorResponse(const QString& token, bool isSetupRequired)
{
    m_controller.mfaErrorResponse = UserController::MFAErrorResponse { token, isSetupRequired };
}

std::optional<QString> UserSessionContext::pushSocketIdentifier() const
{
    // Until a provider is set, or after an empty one is set, the identifier is none.
    return m_pushSocketIdentifier ? m_pushSocketIdentifier() : std::nullopt;
}

} // namespace Moxary
