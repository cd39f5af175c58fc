#pragma once

#include "AnalyticsClient.h"

#include <QJsonArray>
#include <QObject>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QTimer;

namespace Moxary {

// The analytics client that talks to the service: events are queued with the super properties and
// the identity of the moment, and posted as one JSON batch every flush interval. A failed batch
// stays queued for the next flush. Lives on the main thread.
class HttpAnalyticsClient final : public QObject, public AnalyticsClient
{
    Q_OBJECT

public:
    HttpAnalyticsClient(QUrl endpoint, QString projectToken, int flushIntervalMilliseconds = 30000,
        QObject* parent = nullptr);
    ~HttpAnalyticsClient() override;

    void track(const QString& event, const QVariantMap& properties,
        const QMap<QString, QString>& groups) override;
    void registerSuperProperties(const QVariantMap& properties) override;
    void identify(const QString& distinctIdentifier) override;
    void reset() override;
    void optOutTracking() override;
    void optInTracking() override;

    void flush();
    qsizetype queuedCount() const { return m_queue.size(); }

Q_SIGNALS:
    void flushFinished(bool succeeded);

private:
    QUrl m_endpoint;
    QString m_projectToken;
    QNetworkAccessManager* m_network;
    QTimer* m_timer;
    QJsonArray m_queue;
    QVariantMap m_superProperties;
    std::optional<QString> m_distinctIdentifier;
    bool m_optedOut = false;
    bool m_flushing = false;
};

} // namespace Moxary
