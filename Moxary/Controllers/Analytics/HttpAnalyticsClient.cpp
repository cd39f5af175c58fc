#include "HttpAnalyticsClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUuid>

namespace Moxary {

HttpAnalyticsClient::HttpAnalyticsClient(
    QUrl endpoint, QString projectToken, int flushIntervalMilliseconds, QObject* parent)
    : QObject(parent)
    , m_endpoint(std::move(endpoint))
    , m_projectToken(std::move(projectToken))
    , m_network(new QNetworkAccessManager(this))
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &HttpAnalyticsClient::flush);
    m_timer->start(flushIntervalMilliseconds);
}

HttpAnalyticsClient::~HttpAnalyticsClient() = default;

void HttpAnalyticsClient::track(
    const QString& event, const QVariantMap& properties, const QMap<QString, QString>& groups)
{
    if (m_optedOut)
        return;
    QVariantMap all = m_superProperties;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        all.insert(it.key(), it.value());
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        all.insert(it.key(), it.value());
    all.insert(QStringLiteral("token"), m_projectToken);
    all.insert(QStringLiteral("time"), QDateTime::currentMSecsSinceEpoch());
    if (m_distinctIdentifier)
        all.insert(QStringLiteral("distinct_id"), *m_distinctIdentifier);
    m_queue.append(QJsonObject { { QStringLiteral("event"), event },
        { QStringLiteral("properties"), QJsonObject::fromVariantMap(all) } });
}

void HttpAnalyticsClient::registerSuperProperties(const QVariantMap& properties)
{
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        m_superProperties.insert(it.key(), it.value());
}

void HttpAnalyticsClient::identify(const QString& distinctIdentifier)
{
    m_distinctIdentifier = distinctIdentifier;
}

void HttpAnalyticsClient::reset()
{
    m_distinctIdentifier.reset();
    m_superProperties.clear();
}

void HttpAnalyticsClient::optOutTracking()
{
    m_optedOut = true;
    m_queue = QJsonArray();
}

void HttpAnalyticsClient::optInTracking()
{
    m_optedOut = false;
}

void HttpAnalyticsClient::flush()
{
    if (m_queue.isEmpty() || m_flushing)
        return;
    m_flushing = true;
    const QJsonArray batch = m_queue;
    QNetworkRequest request(m_endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* reply
        = m_network->post(request, QJsonDocument(batch).toJson(QJsonDocument::Compact));
    connect(reply, &QNetworkReply::finished, this, [this, reply, sent = batch.size()] {
        reply->deleteLater();
        m_flushing = false;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool succeeded = status >= 200 && status <= 299;
        if (succeeded) {
            // Events recorded while the batch was on its way stay queued.
            QJsonArray rest;
            for (qsizetype i = sent; i < m_queue.size(); ++i)
                rest.append(m_queue.at(i));
            m_queue = rest;
        }
        Q_EMIT flushFinished(succeeded);
    });
}

} // namespace Moxary
