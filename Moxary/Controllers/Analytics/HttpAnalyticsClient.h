#pragma once

#include "AnalyticsClient.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QTimer;

namespace Moxary {

// The analytics client that talks to the service: events are queued with the super properties and
// the identity of the moment, and posted in JSON batches every flush interval, one batch after
// another until the queue is empty or a batch fails. A failed batch stays queued for the next
// flush. The queue is bounded: while the endpoint keeps failing, the oldest events make room for
// new ones and are counted as dropped. Lives on the main thread.
class HttpAnalyticsClient final : public QObject, public AnalyticsClient
{
    Q_OBJECT

public:
    struct Limits
    {
        qsizetype queuedEvents = 1000;
        qsizetype batchEvents = 50;
    };

    HttpAnalyticsClient(QUrl endpoint, QString projectToken, int flushIntervalMilliseconds = 30000,
        QObject* parent = nullptr);
    HttpAnalyticsClient(QUrl endpoint, QString projectToken, int flushIntervalMilliseconds,
        Limits limits, QObject* parent = nullptr);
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
    // Events dropped from a full queue since the client started.
    qint64 droppedCount() const { return m_dropped; }

Q_SIGNALS:
    // A flush ended: every queued batch was sent, or one failed.
    void flushFinished(bool succeeded);

private:
    void sendNextBatch();

    QUrl m_endpoint;
    QString m_projectToken;
    QNetworkAccessManager* m_network;
    QTimer* m_timer;
    Limits m_limits;
    QList<QJsonObject> m_queue;
    // How many events at the front of the queue are on their way in the batch being sent.
    qsizetype m_inFlight = 0;
    qint64 m_dropped = 0;
    QVariantMap m_superProperties;
    std::optional<QString> m_distinctIdentifier;
    bool m_optedOut = false;
    bool m_flushing = false;
};

} // namespace Moxary
