#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace Moxary {

// The experiment service's client as the application uses it: decisions on flags for a user
// context, and conversion events. The real client talks to the service; tests answer themselves.
class ExperimentClient
{
public:
    struct Decision
    {
        bool enabled = false;
        QJsonObject variables;
    };

    virtual ~ExperimentClient() = default;
    virtual std::optional<Decision> decide(const QString& flagKey, const QString& userIdentifier,
        const QVariantMap& attributes, bool disableDecisionEvent)
        = 0;
    // The failure's description, or none when the event was accepted.
    virtual std::optional<QString> track(const QString& eventKey, const QString& userIdentifier,
        const QVariantMap& attributes, const QVariantMap& tags)
        = 0;
};

} // namespace Moxary
