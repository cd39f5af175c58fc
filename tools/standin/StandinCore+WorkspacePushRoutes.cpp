/*
 * Adds control routes that act for people other than the test client: creating a workspace
 * section, restricting a member, creating a workspace, moving a project and announcing
 * code-connection changes. Each handler first checks that the records it names exist, then writes
 * the changed record back to the store, and only then pushes the event. That order matters because
 * a client that fetches on hearing the event must already see the change. Events go to a
 * "private-<kind>@<id>" channel with data shaped as {params, body}. The routes are installed only
 * when the control API is enabled.
 */
#include "PushHub.h"
#include "StandinCore.h"
#include "StandinRecordHelpers.h"
#include "StandinStore.h"

#include <QJsonArray>

#include <algorithm>

namespace Moxary::Standin {

namespace {

using namespace RecordHelpers;

const QString organizationKind = QStringLiteral("organization");
const QString memberKind = QStringLiteral("organizationMember");

// Gives a uniform 404 for missing input; "workspace or member" yields "No such workspace or
// member.".
HttpReply unknown(const QString& what)
{
    return HttpReply::error(
        404, QStringLiteral("Not found"), QStringLiteral("No such %1.").arg(what));
}

// Builds the {params, body} event payload the client expects, serialised compactly.
QByteArray eventData(const QJsonObject& parameters, const QJsonValue& body)
{
    return compact(
        QJsonObject { { QStringLiteral("params"), parameters }, { QStringLiteral("body"), body } });
}

} // namespace

// Other people's changes to workspaces and barrels whose events make the application fetch
// again: each changes the store, so that the fetch finds the change, then pushes the event.
void StandinCore::installWorkspacePushRoutes()
{
    using Access = Router::Access;
    // Acting for other people is part of the control API, which only a test run has.
    if (!m_settings.controlApi)
        return;

    // {organizationId, userId, name, index}: a new section of the workspace at that place of its
    // order (clamped).
    m_router.add("POST", QStringLiteral("control/act/create-section"), Access::Control,
        [this](HttpCall& call) {
            QJsonObject body;
            call.jsonObject(body);
            const QString organizationId = body.value(QStringLiteral("organizationId")).toString();
            const QString userId = body.value(QStringLiteral("userId")).toString();
            // A missing organization yields an empty object, which the check below treats as
            // unknown.
            QJsonObject record = object(m_store->record(organizationKind, organizationId));
            const QString name = body.value(QStringLiteral("name")).toString();
            // An empty name, an unknown workspace or a user who is not a member all get the same
            // 404.
            if (record.isEmpty() || name.isEmpty()
                || !m_store->isMember(organizationKind, organizationId, userId))
                return unknown(QStringLiteral("workspace or member"));
            QJsonArray order = record.value(QStringLiteral("sectionIds")).toArray();
            // A missing or non-numeric index becomes 0, which puts the section first. For an order
            // of 3 ids, an index of 7 clamps to 3 (appended at the end) and -2 clamps to 0.
            const int index
                = std::clamp(body.value(QStringLiteral("index")).toInt(0), 0, int(order.size()));
            const QString id = newIdentifier();
            // The id is placed in the order at the chosen index, while the section object itself
            // is only appended, because position lives in "sectionIds" alone.
            order.insert(index, id);
            QJsonArray sections = record.value(QStringLiteral("sections")).toArray();
            sections.append(QJsonObject { { QStringLiteral("_id"), id },
                { QStringLiteral("name"), name }, { QStringLiteral("links"), QJsonArray() },
                { QStringLiteral("projects"), QJsonArray() } });
            record.insert(QStringLiteral("sectionIds"), order);
            record.insert(QStringLiteral("sections"), sections);
            m_store->updateRecord(organizationKind, organizationId, compact(record));
            // The event carries only the new id and its index, so listeners must fetch the section
            // itself from the updated record.
            m_push->trigger(QStringLiteral("private-organization@") + organizationId,
                QStringLiteral("CreateOrganizationSection"),
                eventData({ { QStringLiteral("oid"), organizationId },
                              { QStringLiteral("uid"), userId } },
                    QJsonObject {
                        { QStringLiteral("_id"), id }, { QStringLiteral("index"), index } }),
                {});
            return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("_id"), id } }));
        });

    // {organizationId, userId, restricted}: a member's restriction, told to the workspace.
    m_router.add("POST", QStringLiteral("control/act/restrict-member"), Access::Control,
        [this](HttpCall& call) {
            QJsonObject body;
            call.jsonObject(body);
            const QString organizationId = body.value(QStringLiteral("organizationId")).toString();
            const QString userId = body.value(QStringLiteral("userId")).toString();
            // Member records are keyed "organizationId:userId", the same form create-workspace
            // uses when it inserts them.
            const QString memberId = organizationId + QLatin1Char(':') + userId;
            QJsonObject member = object(m_store->record(memberKind, memberId));
            // "restricted" must be a real JSON boolean. A string such as "true" is answered with
            // the same 404 as an unknown member.
            if (member.isEmpty() || !body.value(QStringLiteral("restricted")).isBool())
                return unknown(QStringLiteral("member"));
            const bool restricted = body.value(QStringLiteral("restricted")).toBool();
            member.insert(QStringLiteral("restricted"), restricted);
            m_store->updateRecord(memberKind, memberId, compact(member));
            m_push->trigger(QStringLiteral("private-organization@") + organizationId,
                QStringLiteral("UpdateOrganizationMemberAccessibility"),
                eventData({ { QStringLiteral("oid"), organizationId },
                              { QStringLiteral("mid"), userId } },
                    QJsonObject { { QStringLiteral("restricted"), restricted } }),
                {});
            return HttpReply::empty(204);
        });

    // {userId, name}: a workspace the user now owns, told on the user's own channel.
    m_router.add("POST", QStringLiteral("control/act/create-workspace"), Access::Control,
        [this](HttpCall& call) {
            QJsonObject body;
            call.jsonObject(body);
            const QString userId = body.value(QStringLiteral("userId")).toString();
            const QString name = body.value(QStringLiteral("name")).toString();
            // The name must be non-empty and the user record must exist before anything is
            // written.
            if (name.isEmpty() || m_store->record(QStringLiteral("user"), userId).isEmpty())
                return unknown(QStringLiteral("user"));
            const QString id = newIdentifier();
            const QJsonObject record { { QStringLiteral("_id"), id },
                { QStringLiteral("name"), name },
                { QStringLiteral("status"), QStringLiteral("active") },
                { QStringLiteral("sectionIds"), QJsonArray() },
                { QStringLiteral("sections"), QJsonArray() },
                { QStringLiteral("workflowStatuses"), QJsonArray() } };
            // The organization record is inserted with an empty third argument, while the member
            // record below passes the workspace id in that position.
            m_store->insertRecord(organizationKind, id, {}, compact(record));
            // Membership is set before any event is pushed, so the creator already passes the
            // store's isMember check (which mayHear uses) for the new workspace's channel.
            m_store->setMember(organizationKind, id, userId, true);
            // Builds the member key in the same "organizationId:userId" form that restrict-member
            // looks up.
            const QString memberId = id + QLatin1Char(':') + userId;
            m_store->insertRecord(memberKind, memberId, id,
                compact(QJsonObject { { QStringLiteral("_id"), memberId },
                    { QStringLiteral("user"), userId },
                    { QStringLiteral("role"), QStringLiteral("king") },
                    { QStringLiteral("tags"), QJsonArray() },
                    { QStringLiteral("restricted"), false } }));
            // The event goes to the creator's own channel, because nobody can be subscribed to the
            // new workspace's channel yet. It carries the whole record.
            m_push->trigger(QStringLiteral("private-user@") + userId,
                QStringLiteral("CreateOrganization"),
                eventData({ { QStringLiteral("oid"), id } }, record), {});
            return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("_id"), id } }));
        });

    // {projectId, organizationId}: a project handed to a workspace (none: to its owner's own
    // space), told on the project's channel with the whole project.
    m_router.add("POST", QStringLiteral("control/act/transfer-project"), Access::Control,
        [this](HttpCall& call) {
            QJsonObject body;
            call.jsonObject(body);
            const QString projectId = body.value(QStringLiteral("projectId")).toString();
            const QString organizationId = body.value(QStringLiteral("organizationId")).toString();
            QJsonObject project = object(m_store->record(QStringLiteral("project"), projectId));
            // An empty organizationId means "back to the owner" and skips the workspace check. A
            // non-empty one must name an existing workspace.
            if (project.isEmpty()
                || (!organizationId.isEmpty()
                    && m_store->record(organizationKind, organizationId).isEmpty()))
                return unknown(QStringLiteral("project or workspace"));
            QJsonObject parameters { { QStringLiteral("pid"), projectId } };
            // Moving a project to its owner removes the "organization" field and leaves "oid" out
            // of the event params. Moving it to a workspace sets both.
            if (organizationId.isEmpty()) {
                project.remove(QStringLiteral("organization"));
            } else {
                project.insert(QStringLiteral("organization"), organizationId);
                parameters.insert(QStringLiteral("oid"), organizationId);
            }
            m_store->updateRecord(QStringLiteral("project"), projectId, compact(project));
            m_push->trigger(QStringLiteral("private-project@") + projectId,
                QStringLiteral("TransferProjectOwnership"), eventData(parameters, project), {});
            return HttpReply::empty(204);
        });

    // {projectId} or {styleguideId}: the barrel's code connections changed; its list is served
    // by the connected-components routes.
    m_router.add("POST", QStringLiteral("control/act/connected-components"), Access::Control,
        [this](HttpCall& call) {
            QJsonObject body;
            call.jsonObject(body);
            // The presence of "projectId" decides the kind, even when its value is empty. Without
            // it, "styleguideId" is read and the kind is styleguide.
            const bool isProject = body.contains(QStringLiteral("projectId"));
            const QString kind
                = isProject ? QStringLiteral("project") : QStringLiteral("styleguide");
            const QString id = body.value(isProject ? QStringLiteral("projectId")
                                                    : QStringLiteral("styleguideId"))
                                   .toString();
            // Nothing is written to the store here; the event only tells clients to reload the
            // list served elsewhere.
            if (m_store->record(kind, id).isEmpty())
                return unknown(kind);
            const QString event = isProject ? QStringLiteral("UpdateProjectConnectedComponents")
                                            : QStringLiteral("UpdateStyleguideConnectedComponents");
            // Builds the channel from the kind, for example "private-project@p1" or
            // "private-styleguide@s1", with "pid" or "stid" as the matching parameter.
            m_push->trigger(QStringLiteral("private-%1@").arg(kind) + id, event,
                eventData({ { isProject ? QStringLiteral("pid") : QStringLiteral("stid"), id } },
                    QJsonObject()),
                {});
            return HttpReply::empty(204);
        });
}

} // namespace Moxary::Standin
