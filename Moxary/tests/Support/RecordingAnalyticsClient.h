/*
 * Stands in for the analytics service. Tracked events are kept whole in `events`, while every
 * other call leaves one text in `calls`, in call order, so tests can compare sequences such as
 * "identify u" followed by "reset".
 */
#pragma once

#include <Moxary/Controllers/Analytics/AnalyticsClient.h>

#include <QStringList>

#include <vector>

namespace Moxary::Testing {

// Records what the tracker hands to the analytics service.
class RecordingAnalyticsClient final : public AnalyticsClient
{
public:
    struct Event
    {
        QString name;
        QVariantMap properties;
        QMap<QString, QString> groups;
    };
    std::vector<Event> events;
    QStringList calls;

    void track(const QString& event, const QVariantMap& properties,
        const QMap<QString, QString>& groups) override
    {
        events.push_back({ event, properties, groups });
    }
    void registerSuperProperties(const QVariantMap& properties) override
    {
        // Only the number of super properties is recorded, e.g. "register 3".
        calls << QStringLiteral("register %1").arg(properties.size());
    }
    void identify(const QString& distinctIdentifier) override
    {
        calls << QStringLiteral("identify ") + distinctIdentifier;
    }
    void reset() override { calls << QStringLiteral("reset"); }
    void optOutTracking() override { calls << QStringLiteral("optOut"); }
    void optInTracking() override { calls << QStringLiteral("optIn"); }

    // Returns just the event names, in tracking order, for comparing sequences.
    QStringList eventNames() const
    {
        QStringList names;
        for (const auto& event : events)
            names << event.name;
        return names;
    }
};

} // namespace Moxary::Testing
