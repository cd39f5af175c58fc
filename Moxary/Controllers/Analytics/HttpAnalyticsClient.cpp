/*
 * Queues analytics events as JSON objects and posts them in batches on a timer. track merges super
 * properties, event properties, groups, token, time and identity into one object, and drops the
 * oldest entry when the queue is full. flush starts a chain of sendNextBatch calls: each posts the
 * front of the queue and, on a 2xx reply, erases what was sent and posts the next batch.
 * m_inFlight ties the queue's front to the batch on the wire, so eviction or opt-out during a
 * pending reply doesn't erase unsent events. m_flushing stops a second flush from starting a
 * parallel chain.
 */
#include "HttpAnalyticsClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace Moxary {

HttpAnalyticsClient::HttpAnalyticsClient(
    QUrl endpoint, QString projectToken, int flushIntervalMilliseconds, QObject* parent)
    : HttpAnalyticsClient(
        std::move(endpoint), std::move(projectToken), flushIntervalMilliseconds, Limits(), parent)
{ }

HttpAnalyticsClient::HttpAnalyticsClient(QUrl endpoint, QString projectToken,
    int flushIntervalMilliseconds, Limits limits, QObject* parent)
    : QObject(parent)
    , m_endpoint(std::move(endpoint))
    , m_projectToken(std::move(projectToken))
    , m_network(new QNetworkAccessManager(this))
    , m_timer(new QTimer(this))
    , m_limits(limits)
{
    // A queue limit of 0 would pop from an empty queue on every track. A batch limit of 0 would
    // post empty batches that never shrink the queue, looping forever on success.
    m_limits.queuedEvents = std::max<qsizetype>(1, m_limits.queuedEvents);
    m_limits.batchEvents = std::max<qsizetype>(1, m_limits.batchEvents);
    connect(m_timer, &QTimer::timeout, this, &HttpAnalyticsClient::flush);
    // The timer starts at construction, so the first flush comes one interval later.
    m_timer->start(flushIntervalMilliseconds);
}

HttpAnalyticsClient::~HttpAnalyticsClient() = default;

void HttpAnalyticsClient::track(
    const QString& event, const QVariantMap& properties, const QMap<QString, QString>& groups)
{
    // While opted out, events are discarded rather than queued for later.
    if (m_optedOut)
        return;
    // Later inserts win. Event properties override super properties, groups override both, then
    // token and time are written. Example: super {plan: "free"} with properties {plan: "pro"}
    // sends "pro".
    QVariantMap all = m_superProperties;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        all.insert(it.key(), it.value());
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        all.insert(it.key(), it.value());
    all.insert(QStringLiteral("token"), m_projectToken);
    all.insert(QStringLiteral("time"), QDateTime::currentMSecsSinceEpoch());
    // Before identify, or after reset, events carry no distinct_id.
    if (m_distinctIdentifier)
        all.insert(QStringLiteral("distinct_id"), *m_distinctIdentifier);
    // Example: at the limit of 1000 with 50 in flight, the front event goes and m_inFlight becomes
    // 49, so a successful reply erases exactly the rest of that batch.
    if (m_queue.size() >= m_limits.queuedEvents) {
        m_queue.pop_front();
        ++m_dropped;
        // The batch on its way holds one event fewer that its success may remove.
        if (m_inFlight > 0)
            --m_inFlight;
    }
    m_queue.push_back(QJsonObject { { QStringLiteral("event"), event },
        { QStringLiteral("properties"), QJsonObject::fromVariantMap(all) } });
}

void HttpAnalyticsClient::registerSuperProperties(const QVariantMap& properties)
{
    // Keys merge into what was registered before; a repeated key takes the newer value.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        m_superProperties.insert(it.key(), it.value());
}

void HttpAnalyticsClient::identify(const QString& distinctIdentifier)
{
    m_distinctIdentifier = distinctIdentifier;
}

// Events already queued keep the identity and properties they were tracked with.
void HttpAnalyticsClient::reset()
{
    m_distinctIdentifier.reset();
    m_superProperties.clear();
}

void HttpAnalyticsClient::optOutTracking()
{
    // With the queue cleared and nothing counted in flight, a pending successful reply erases
    // nothing. m_flushing stays set until that reply arrives.
    m_optedOut = true;
    m_queue.clear();
    m_inFlight = 0;
}

void HttpAnalyticsClient::optInTracking()
{
    // Events cleared by opting out are not restored.
    m_optedOut = false;
}

void HttpAnalyticsClient::flush()
{
    // A timer tick during a slow request returns here, so the same events are not posted twice.
    if (m_queue.empty() || m_flushing)
        return;
    m_flushing = true;
    sendNextBatch();
}

void HttpAnalyticsClient::sendNextBatch()
{
    QJsonArray batch;
    // Example: 120 queued with a batch limit of 50 go out as 50, 50, then 20.
    const qsizetype count = std::min<qsizetype>(m_limits.batchEvents, m_queue.size());
    for (qsizetype i = 0; i < count; ++i)
        batch.append(m_queue[i]);
    m_inFlight = count;
    QNetworkRequest request(m_endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* reply
        = m_network->post(request, QJsonDocument(batch).toJson(QJsonDocument::Compact));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // A reply with no HTTP status, such as a network error, reads as 0 and counts as a
        // failure.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool succeeded = status >= 200 && status <= 299;
        if (succeeded) {
            // Events recorded while the batch was on its way stay queued.
            const qsizetype sent = std::min<qsizetype>(m_inFlight, m_queue.size());
            m_queue.erase(m_queue.begin(), m_queue.begin() + sent);
        }
        // On failure the batch stays at the front for the next timer flush, and the chain ends
        // with a single flushFinished.
        m_inFlight = 0;
        if (succeeded && !m_queue.empty()) {
            sendNextBatch();
            return;
        }
        m_flushing = false;
        Q_EMIT flushFinished(succeeded);
    });
}

} // namespace Moxary
