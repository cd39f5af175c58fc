/*
 * Adds one control route, registered only when the control API setting is on, that lets a test
 * play another member commenting on a flow dot. The handler reads the dot record and walks up the
 * store's parent links from dot to flow to project. It checks that the user belongs to that
 * project. It then appends a comment, with an author copied from the user record, to the dot's
 * "comments" array and stores the dot again. Last, it triggers "CreateFlowDotComment" on the
 * project's private channel, with the identifiers under "params" and the comment under "body", and
 * replies with the new comment's identifier.
 */
#include "PushHub.h"
#include "StandinCore.h"
#include "StandinStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace Moxary::Standin {

namespace {

QJsonObject storedObject(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

// What other people do to the boards' dots, acted out by the tests: the change is stored and
// pushed on the project's channel as the service pushes it, with the board under "flid".
void StandinCore::installScreenFlowPushRoutes()
{
    // Without the control API no route is added, so the path stays unknown to the router.
    if (!m_settings.controlApi)
        return;
    using Access = Router::Access;
    m_router.add("POST", QStringLiteral("control/act/add-flow-comment"), Access::Control,
        [this](HttpCall& call) {
            QJsonObject body;
            // The result of the parse is not checked. A body without a usable "dotId", "userId" or
            // "text" ends at the 404 below rather than a 400.
            call.jsonObject(body);
            const QString userId = body.value(QStringLiteral("userId")).toString();
            const QString dotId = body.value(QStringLiteral("dotId")).toString();
            const QString text = body.value(QStringLiteral("text")).toString();
            const QString dotKind = QStringLiteral("flowDot");
            QJsonObject dot = storedObject(m_store->record(dotKind, dotId));
            // The dot's parent is its flow and the flow's parent is its project, so a dot that is
            // not stored yields no project and fails the membership test as well.
            const QString flowId = m_store->parent(dotKind, dotId);
            const QString projectId = m_store->parent(QStringLiteral("flow"), flowId);
            const QJsonObject user = storedObject(m_store->record(QStringLiteral("user"), userId));
            if (dot.isEmpty() || text.isEmpty() || user.isEmpty()
                || !m_store->isMember(QStringLiteral("project"), projectId, userId))
                return HttpReply::error(
                    404, QStringLiteral("Not found"), QStringLiteral("No such dot or member."));
            QJsonObject author;
            // Only these four user fields reach the author; a key the user record lacks is left
            // out instead of stored as null.
            for (const char* key : { "_id", "email", "username", "fullName" }) {
                if (user.contains(QLatin1String(key)))
                    author.insert(QLatin1String(key), user.value(QLatin1String(key)));
            }
            // Id128 gives 32 hexadecimal digits without braces or dashes; keeping the first 24
            // matches the length of the service's other identifiers.
            const QString id = QUuid::createUuid().toString(QUuid::Id128).left(24);
            const QString now = QDateTime::currentDateTimeUtc().toString(
                QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
            const QJsonObject comment { { QStringLiteral("_id"), id },
                { QStringLiteral("note"), text }, { QStringLiteral("author"), author },
                { QStringLiteral("created"), now }, { QStringLiteral("updated"), now } };
            // A dot with no comments yet gives an empty array, so its first comment starts the
            // list.
            QJsonArray comments = dot.value(QStringLiteral("comments")).toArray();
            comments.append(comment);
            dot.insert(QStringLiteral("comments"), comments);
            m_store->updateRecord(
                dotKind, dotId, QJsonDocument(dot).toJson(QJsonDocument::Compact));
            const QJsonObject data {
                { QStringLiteral("params"),
                    QJsonObject { { QStringLiteral("pid"), projectId },
                        { QStringLiteral("flid"), flowId }, { QStringLiteral("did"), dotId },
                        { QStringLiteral("cmid"), id }, { QStringLiteral("uid"), userId } } },
                { QStringLiteral("body"), comment },
            };
            // The channel name is the prefix followed by the project identifier, so only listeners
            // on that project receive the event.
            m_push->trigger(QStringLiteral("private-project@") + projectId,
                QStringLiteral("CreateFlowDotComment"),
                QJsonDocument(data).toJson(QJsonDocument::Compact), {});
            return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("_id"), id } }));
        });
}

} // namespace Moxary::Standin
