/*
 * This file takes chat events from signed-in callers and stores each one as a separate record
 * under a fresh UUID, owned by the caller. When the control API is enabled, it also returns every
 * stored event for tests to read. The POST checks the body's shape strictly before anything is
 * written. The GET only reads and parses what was stored.
 */
#include "StandinCore.h"
#include "StandinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>

namespace Moxary::Standin {

namespace {

// The POST that writes events and the control GET that lists them share this record kind.
const QString eventKind = QStringLiteral("intercomEvent");

// The chat service files metadata values as plain scalars; nested values and nulls it refuses.
bool isScalarMetadata(const QJsonValue& value)
{
    // A missing, null, array or scalar metadata value fails here.
    if (!value.isObject())
        return false;
    const QJsonObject metadata = value.toObject();
    // An empty metadata object passes, because all_of over no entries is true.
    return std::all_of(metadata.begin(), metadata.end(), [](const QJsonValue& entry) {
        return entry.isString() || entry.isDouble() || entry.isBool();
    });
}

} // namespace

void StandinCore::installIntercomRoutes()
{
    using Access = Router::Access;

    // Support-chat events, kept in order per user so that tests can read back what was sent.
    m_router.add("POST", QStringLiteral("api/intercom/users/events"), Access::Session,
        [this](HttpCall& call) {
            QJsonObject body;
            // The size test requires exactly the two keys "name" and "metadata", so any extra key
            // is a 400. A name made only of whitespace also fails.
            const bool strict = call.jsonObject(body) && body.size() == 2
                && body.value(QStringLiteral("name")).isString()
                && !body.value(QStringLiteral("name")).toString().trimmed().isEmpty()
                && isScalarMetadata(body.value(QStringLiteral("metadata")));
            if (!strict)
                return HttpReply::error(400, QStringLiteral("Bad request"),
                    QStringLiteral("Expected {\"name\": text, \"metadata\": {key: text, number or "
                                   "boolean}}."));
            // The owner comes from the session and never from the body, and the stored event keeps
            // only these three fields.
            const QJsonObject event { { QStringLiteral("user"), call.userId },
                { QStringLiteral("name"), body.value(QStringLiteral("name")) },
                { QStringLiteral("metadata"), body.value(QStringLiteral("metadata")) } };
            // The UUID, without braces, is the record id and the caller is its parent, so two
            // identical posts still become two records.
            m_store->insertRecord(eventKind, QUuid::createUuid().toString(QUuid::WithoutBraces),
                call.userId, QJsonDocument(event).toJson(QJsonDocument::Compact));
            return HttpReply::empty(204);
        });

    // With the control API off, the read-back route is never registered at all.
    if (!m_settings.controlApi)
        return;
    // Every recorded event, oldest first: {"user", "name", "metadata"}.
    m_router.add("GET", QStringLiteral("control/intercom/events"), Access::Control,
        [this](HttpCall&) {
            QJsonArray events;
            // Every event of the kind is read, whoever posted it.
            for (const QByteArray& json : m_store->records(eventKind))
                events.append(QJsonDocument::fromJson(json).object());
            return HttpReply::json(QJsonDocument(events));
        });
}

} // namespace Moxary::Standin
