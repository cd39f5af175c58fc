/*
 * Answers feature-flag and flag-variable questions and sends conversion events through an
 * ExperimentClient, for the user returned by a provider. Each enum is mapped to the key string the
 * service expects. decide builds the attributes (app type, profession and, when given,
 * organization) and chooses the identifier the decision is made for. variable reads one value from
 * an enabled decision. track sends events only for users who have not opted out. The shared
 * instance's provider reads the signed-in user from UserController, but every answer stays none
 * until setClient has been given a client.
 */
#include "ExperimentsManager.h"

#include "ExperimentClient.h"
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Session/UserController.h>

#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/SignedInUser.h>

namespace Moxary {

QString ExperimentsManager::key(Flag flag)
{
    // The switch covers every enumerator, so the empty return after it is reached only by a value
    // outside the enum.
    switch (flag) {
    case Flag::commentButtonIncreaseVisibility:
        return QStringLiteral("comment_button_increase_visibility");
    case Flag::flowConnectorGuidance:
        return QStringLiteral("flow_connector_guidance");
    case Flag::performanceTracking:
        return QStringLiteral("performance_tracking");
    case Flag::onboardingGuidance:
        return QStringLiteral("onboarding_guidance");
    }
    return {};
}

QString ExperimentsManager::key(VariableKey variable)
{
    switch (variable) {
    case VariableKey::trackers:
        return QStringLiteral("trackers");
    case VariableKey::priorities:
        return QStringLiteral("priorities");
    case VariableKey::delay:
        return QStringLiteral("delay");
    }
    return {};
}

QString ExperimentsManager::key(Event event)
{
    switch (event) {
    case Event::clickedAddToFlowsFromDashboardSection:
        return QStringLiteral("Clicked Add to Flows from Dashboard Section");
    case Event::createdComment:
        return QStringLiteral("Created Comment");
    case Event::createdAnnotation:
        return QStringLiteral("Created Annotation");
    case Event::createdConnector:
        return QStringLiteral("Created Connector");
    case Event::performedOnboardingAction:
        return QStringLiteral("Performed Onboarding Action");
    }
    return {};
}

ExperimentsManager& ExperimentsManager::shared()
{
    // The static local is built once. Its provider asks UserController on each call, so answers
    // follow sign-in and sign-out without the manager being reset.
    static ExperimentsManager manager = [] {
        ExperimentsManager created;
        created.setUserProvider([]() -> std::optional<User> {
            const auto& user = UserController::shared().user();
            if (!user)
                return std::nullopt;
            const Quendle::User& profile = user->user;
            User result { QString::fromStdString(profile.identifier.rawValue), std::nullopt,
                false };
            // With no profession the field stays none, and userAttributes sends "undefined" in its
            // place.
            if (profile.profession) {
                const std::string_view text = Quendle::enumToText(*profile.profession);
                result.profession = QString::fromUtf8(text.data(), qsizetype(text.size()));
            }
            // Missing privacy preferences count as not opted out.
            result.trackingOptedOut
                = profile.privacyPreferences && profile.privacyPreferences->trackingOptedOut;
            return result;
        });
        return created;
    }();
    return manager;
}

void ExperimentsManager::setClient(std::shared_ptr<ExperimentClient> client)
{
    m_client = std::move(client);
}

void ExperimentsManager::setUserProvider(std::function<std::optional<User>()> provider)
{
    m_userProvider = std::move(provider);
}

std::optional<ExperimentsManager::User> ExperimentsManager::currentUser() const
{
    // Without a provider there is never a user, so every decision, variable and event is none or
    // skipped.
    return m_userProvider ? m_userProvider() : std::nullopt;
}

QVariantMap ExperimentsManager::userAttributes() const
{
    const auto user = currentUser();
    return QVariantMap {
        { QStringLiteral("appType"), QStringLiteral("macApp") },
        { QStringLiteral("profession"),
            user && user->profession ? *user->profession : QStringLiteral("undefined") },
    };
}

// Example: for organization "org-1", perWorkspace true decides for identifier "org-1", while false
// decides for the user's own identifier and only adds organizationId. With no organization and
// perWorkspace true, both become "user", so all such users share one identifier. An opted-out user
// still gets a decision, but the flag is passed as disableDecisionEvent.
std::optional<ExperimentsManager::Decision> ExperimentsManager::decide(
    Flag flag, const std::optional<QString>& organizationIdentifier, bool perWorkspace) const
{
    const auto user = currentUser();
    if (!m_client || !user)
        return std::nullopt;
    QVariantMap attributes = userAttributes();
    QString userIdentifier = user->identifier;
    if (organizationIdentifier) {
        attributes.insert(QStringLiteral("organizationId"), *organizationIdentifier);
        if (perWorkspace)
            userIdentifier = *organizationIdentifier;
    } else if (perWorkspace) {
        attributes.insert(QStringLiteral("organizationId"), QStringLiteral("user"));
        userIdentifier = QStringLiteral("user");
    }
    const auto decision
        = m_client->decide(key(flag), userIdentifier, attributes, user->trackingOptedOut);
    // A client with no decision gives none, the same as having no user.
    if (!decision)
        return std::nullopt;
    return Decision { decision->enabled, decision->variables };
}

std::optional<QJsonValue> ExperimentsManager::variable(Flag flag, VariableKey variable,
    const std::optional<QString>& organizationIdentifier, bool perWorkspace) const
{
    const auto decision = decide(flag, organizationIdentifier, perWorkspace);
    // A disabled flag gives none even when its decision carries variables.
    if (!decision || !decision->enabled)
        return std::nullopt;
    const QJsonValue value = decision->variables.value(key(variable));
    // A missing key reads as undefined; an explicit JSON null is treated the same way.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

void ExperimentsManager::track(Event event, const QVariantMap& tags) const
{
    const auto user = currentUser();
    // Unlike decide, opted-out users send no events at all.
    if (!m_client || !user || user->trackingOptedOut)
        return;
    // A failure's description is logged as an error; an accepted event logs nothing.
    if (const auto failure = m_client->track(key(event), user->identifier, userAttributes(), tags))
        Logger::log(Logger::Level::error, QStringLiteral("[Optimizely] ") + *failure);
}

void ExperimentsManager::postConfigFileUpdated()
{
    NotificationCenter::defaultCenter().post(QLatin1String(configFileUpdatedNotification));
}

void ExperimentsManager::logFromClient(int level, const QString& message)
{
    // The table is indexed by level - 1, so level 3 reads levels[2], which is info. The range
    // check must come first, or 0 or 6 would read outside the array.
    static const Logger::Level levels[] = { Logger::Level::error, Logger::Level::warning,
        Logger::Level::info, Logger::Level::debug, Logger::Level::verbose };
    if (level < 1 || level > 5)
        return;
    Logger::log(levels[level - 1], QStringLiteral("[Optimizely] ") + message);
}

} // namespace Moxary
