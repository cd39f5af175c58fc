/*
 * Answers which flows of a project show a given screen. The handler first checks that the project
 * exists and has the caller as a member. It then checks that the screen exists and is filed under
 * that project, and answers any failed check with the same 404. Next it reads every flow record
 * filed under the project and keeps those for which showsScreen finds the screen. It removes the
 * bulky node, connector and group lists from each kept flow before replying under "flows".
 */
#include "StandinCore.h"
#include "StandinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary::Standin {

namespace {

QJsonObject storedObject(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// Whether a board shows the screen: a screen node of it, or a variant group node holding it.
bool showsScreen(const QJsonObject& flow, const QString& screenId)
{
    // A flow without a "nodes" array gives an empty list, so the flow does not count as showing
    // the screen.
    for (const QJsonValue& value : flow.value(QStringLiteral("nodes")).toArray()) {
        const QJsonObject node = value.toObject();
        const QString type = node.value(QStringLiteral("type")).toString();
        if (type == QLatin1String("ScreenNode")
            && node.value(QStringLiteral("screen")).toObject().value(QStringLiteral("_id")).toString() == screenId)
            return true;
        if (type != QLatin1String("VariantGroupNode"))
            continue;
        // The default variant is held as a bare identifier string, while the group's member
        // screens are objects matched on "_id".
        if (node.value(QStringLiteral("defaultVariant")).toString() == screenId)
            return true;
        const QJsonArray members
            = node.value(QStringLiteral("variantGroup")).toObject().value(QStringLiteral("screens")).toArray();
        for (const QJsonValue& member : members) {
            if (member.toObject().value(QStringLiteral("_id")).toString() == screenId)
                return true;
        }
    }
    return false;
}

HttpReply notFound(const QString& kind)
{
    return HttpReply::error(404, QStringLiteral("Not found"),
        QStringLiteral("The %1 does not exist or you are not one of its members.").arg(kind));
}

} // namespace

// The boards of a project that show one screen, as the board list gives them (without their
// nodes, connectors and groups).
void StandinCore::installScreenFlowRoutes()
{
    using Access = Router::Access;
    m_router.add("GET", QStringLiteral("api/projects/{pid}/screens/{sid}/flows"), Access::Session,
        [this](HttpCall& call) {
            const QString projectId = call.parameters.value(QStringLiteral("pid"));
            const QString screenId = call.parameters.value(QStringLiteral("sid"));
            const QString project = QStringLiteral("project");
            const QString screen = QStringLiteral("screen");
            // A missing project and a project the caller is not in get the same 404, so the reply
            // does not reveal whether the project exists.
            if (m_store->record(project, projectId).isEmpty() || !m_store->isMember(project, projectId, call.userId))
                return notFound(project);
            if (m_store->record(screen, screenId).isEmpty() || m_store->parent(screen, screenId) != projectId)
                return notFound(screen);
            QJsonArray flows;
            for (const QByteArray& json : m_store->records(QStringLiteral("flow"), projectId)) {
                QJsonObject flow = storedObject(json);
                // The match runs before the node list is removed, because showsScreen needs the
                // nodes.
                if (!showsScreen(flow, screenId))
                    continue;
                flow.remove(QStringLiteral("nodes"));
                flow.remove(QStringLiteral("connectors"));
                flow.remove(QStringLiteral("groups"));
                flows.append(flow);
            }
            // When no flow shows the screen, the reply is still 200 with an empty "flows" list.
            return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("flows"), flows } }));
        });
}

} // namespace Moxary::Standin
