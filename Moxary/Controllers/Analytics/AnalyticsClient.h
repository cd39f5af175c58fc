#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>

namespace Moxary {

// The product-analytics service's client, as the tracker uses it: one named instance that queues
// events with their groups, super properties, identification and consent. The real client posts
// batches to a configurable address; tests record the calls.
class AnalyticsClient
{
public:
    virtual ~AnalyticsClient() = default;

    virtual void track(
        const QString& event, const QVariantMap& properties, const QMap<QString, QString>& groups)
        = 0;
    virtual void registerSuperProperties(const QVariantMap& properties) = 0;
    virtual void identify(const QString& distinctIdentifier) = 0;
    virtual void reset() = 0;
    virtual void optOutTracking() = 0;
    virtual void optInTracking() = 0;
};

} // namespace Moxary
