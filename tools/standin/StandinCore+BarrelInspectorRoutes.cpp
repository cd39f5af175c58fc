/*
 * Adds and removes Slack entries in a project's or styleguide's "integration.slacks" list without
 * contacting Slack: an authorisation code of the form "code-<channel>" is turned straight into a
 * stored entry for that channel. Both routes check that the barrel exists and that the caller is a
 * member, answering 404 otherwise, then rewrite the whole record through m_store.
 */
#include "StandinCore.h"
#include "StandinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace Moxary::Standin {

namespace {

QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

QString newSlackIdentifier()
{
    QString text;
    // Three random 32-bit chunks padded to 8 hex digits each give a 24-digit id like the barrel
    // ids.
    for (int i = 0; i < 3; ++i)
        text += QStringLiteral("%1").arg(QRandomGenerator::global()->generate64() & 0xffffffffULL, 8, 16, QLatin1Char('0'));
    return text;
}

} // namespace

// The Slack channels of a barrel's inspector: redeeming an authorisation code for a new channel,
// and removing a channel.
void StandinCore::installBarrelInspectorRoutes()
{
    using Access = Router::Access;
    // Both kinds get the same two routes under their plural path.
    for (const QString& kind : { QStringLiteral("project"), QStringLiteral("styleguide") }) {
        const QString plural = kind + QLatin1Char('s');

        // The code stands for the channel it authorises: "code-<channel>". A code that does not
        // have that form is refused as Slack would refuse it.
        m_router.add("POST", QStringLiteral("api/%1/{id}/integrations/slacks/auth").arg(plural), Access::Session,
            [this, kind](HttpCall& call) {
                const QString id = call.parameters.value(QStringLiteral("id"));
                QJsonObject record = object(m_store->record(kind, id));
                if (record.isEmpty() || !m_store->isMember(kind, id, call.userId))
                    return HttpReply::error(404, QStringLiteral("Not found"),
                        QStringLiteral("The %1 does not exist or you are not one of its members.").arg(kind));
                QJsonObject body;
                // Both "code" and "redirectURI" must be strings; the redirect URI is checked but
                // not stored.
                if (!call.jsonObject(body) || !body.value(QStringLiteral("code")).isString()
                    || !body.value(QStringLiteral("redirectURI")).isString())
                    return HttpReply::error(
                        400, QStringLiteral("Bad request"), QStringLiteral("Expected {\"code\", \"redirectURI\"}."));
                const QString code = body.value(QStringLiteral("code")).toString();
                // "code-" alone has size 5 and names no channel, so it is refused too;
                // "code-design" passes.
                if (!code.startsWith(QLatin1String("code-")) || code.size() == 5)
                    return HttpReply::error(400, QStringLiteral("Slack refused"),
                        QStringLiteral("The authorization code is invalid or expired."));
                // Everything after the five-character prefix is the channel: "code-design" gives
                // "design", shown as "#design".
                const QString channel = code.mid(5);
                const QJsonObject slack { { QStringLiteral("_id"), newSlackIdentifier() },
                    { QStringLiteral("incomingWebHook"),
                        QJsonObject { { QStringLiteral("channel"), QLatin1Char('#') + channel },
                            { QStringLiteral("configurationURL"),
                                QStringLiteral("https://moxary-demo.slack.com/services/") + channel } } },
                    { QStringLiteral("scope"), QStringLiteral("identify,incoming-webhook,emoji:read") } };
                // A record without "integration" or "slacks" gets them created; the new entry goes
                // after any existing ones.
                QJsonObject integration = record.value(QStringLiteral("integration")).toObject();
                QJsonArray slacks = integration.value(QStringLiteral("slacks")).toArray();
                slacks.append(slack);
                integration.insert(QStringLiteral("slacks"), slacks);
                record.insert(QStringLiteral("integration"), integration);
                m_store->updateRecord(kind, id, QJsonDocument(record).toJson(QJsonDocument::Compact));
                // The reply holds only the new entry, not the full list.
                return HttpReply::json(QJsonDocument(QJsonObject {
                    { QStringLiteral("integration"), QJsonObject { { QStringLiteral("slacks"), QJsonArray { slack } } } } }));
            });

        m_router.add("DELETE", QStringLiteral("api/%1/{id}/integrations/slacks/{slackId}").arg(plural), Access::Session,
            [this, kind](HttpCall& call) {
                const QString id = call.parameters.value(QStringLiteral("id"));
                const QString slackId = call.parameters.value(QStringLiteral("slackId"));
                QJsonObject record = object(m_store->record(kind, id));
                if (record.isEmpty() || !m_store->isMember(kind, id, call.userId))
                    return HttpReply::error(404, QStringLiteral("Not found"),
                        QStringLiteral("The %1 does not exist or you are not one of its members.").arg(kind));
                // The query names the barrel and the integration again; they must agree with the path.
                if (call.query.queryItemValue(QStringLiteral("pid")) != id
                    || call.query.queryItemValue(QStringLiteral("intype")) != QLatin1String("slacks")
                    || call.query.queryItemValue(QStringLiteral("inid")) != slackId)
                    return HttpReply::error(400, QStringLiteral("Bad request"),
                        QStringLiteral("Expected the query pid, intype=slacks and inid."));
                QJsonObject integration = record.value(QStringLiteral("integration")).toObject();
                QJsonArray kept;
                bool found = false;
                // Every entry with that id is removed; found only records that at least one was.
                for (const QJsonValue& value : integration.value(QStringLiteral("slacks")).toArray()) {
                    if (value[QStringLiteral("_id")].toString() == slackId)
                        found = true;
                    else
                        kept.append(value);
                }
                if (!found)
                    return HttpReply::error(
                        404, QStringLiteral("Not found"), QStringLiteral("The Slack integration does not exist."));
                integration.insert(QStringLiteral("slacks"), kept);
                record.insert(QStringLiteral("integration"), integration);
                m_store->updateRecord(kind, id, QJsonDocument(record).toJson(QJsonDocument::Compact));
                // Success answers with an empty JSON object.
                return HttpReply::json(QJsonDocument(QJsonObject {}));
            });
    }
}

} // namespace Moxary::Standin
