#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace Moxary {

class ExperimentClient;

// Feature flags, flag variables and conversion events of the experiment service, per user or per
// workspace. Without a client or a signed-in user every question has no answer.
class ExperimentsManager
{
public:
    enum class Flag {
        commentButtonIncreaseVisibility,
        flowConnectorGuidance,
        performanceTracking,
        onboardingGuidance,
    };
    static QString key(Flag flag);

    enum class VariableKey {
        trackers,
        priorities,
        delay,
    };
    static QString key(VariableKey variable);

    enum class Event {
        clickedAddToFlowsFromDashboardSection,
        createdComment,
        createdAnnotation,
        createdConnector,
        performedOnboardingAction,
    };
    static QString key(Event event);

    struct User
    {
        QString identifier;
        std::optional<QString> profession;
        bool trackingOptedOut = false;
    };

    static ExperimentsManager& shared();

    struct Decision
    {
        bool enabled = false;
        QJsonObject variables;
    };
    std::optional<Decision> decide(Flag flag,
        const std::optional<QString>& organizationIdentifier = std::nullopt,
        bool perWorkspace = false) const;
    // The variable's JSON value when the flag is on for the context; callers decode it.
    std::optional<QJsonValue> variable(Flag flag, VariableKey variable,
        const std::optional<QString>& organizationIdentifier = std::nullopt,
        bool perWorkspace = false) const;
    void track(Event event, const QVariantMap& tags = {}) const;
    QVariantMap userAttributes() const;
    static void postConfigFileUpdated();

    // The client's own log lines, levels 1 (error) to 5 (verbose); others are dropped.
    static void logFromClient(int level, const QString& message);

    void setClient(std::shared_ptr<ExperimentClient> client);
    void setUserProvider(std::function<std::optional<User>()> provider);

    static constexpr const char* configFileUpdatedNotification
        = "OptimizelyConfigFileUpdatedNotification";

private:
    std::optional<User> currentUser() const;

    std::shared_ptr<ExperimentClient> m_client;
    std::function<std::optional<User>()> m_userProvider;
};

} // namespace Moxary
