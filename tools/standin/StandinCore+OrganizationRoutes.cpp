/*
 * This file serves workspace reads: the caller's list, one workspace's details, its sections, the
 * caller's own profile and the member list. Membership is tested in two ways. The list and details
 * routes ask the store's isMember, while sections, profile and members look up a membership record
 * keyed by the workspace id and the user id. Member records go out without their storage _id and
 * with the user id replaced by a public view of the user. The restricted flag on the caller's
 * membership withholds detailed profiles and adds the list of closed projects.
 */
#include "StandinCore.h"
#include "StandinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary::Standin {

namespace {

const QString organizationKind = QStringLiteral("organization");
// Membership records live under this kind, each with the workspace as its parent.
const QString memberKind = QStringLiteral("organizationMember");

// Empty or unparseable bytes give an empty object, and the routes treat that as not found.
QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

HttpReply notFound()
{
    // A stranger is answered as a missing workspace would be.
    return HttpReply::error(404, QStringLiteral("Not found"),
        QStringLiteral("The workspace does not exist or you are not one of its members."));
}

// What other members may see of a user; the detailed form adds the profile's public fields.
QJsonObject publicUser(const QJsonObject& user, bool detailed)
{
    // The plain view shows only id, username and email; the detailed one adds fullName, avatar and
    // emotar.
    QStringList keys { QStringLiteral("_id"), QStringLiteral("username"), QStringLiteral("email") };
    if (detailed)
        keys << QStringLiteral("fullName") << QStringLiteral("avatar") << QStringLiteral("emotar");
    QJsonObject visible;
    for (const QString& key : keys) {
        // A field the user record lacks is left out rather than sent as null.
        if (user.contains(key))
            visible.insert(key, user.value(key));
    }
    return visible;
}

} // namespace

void StandinCore::installOrganizationRoutes()
{
    using Access = Router::Access;

    // A membership record with its user filled in.
    const auto member = [this](const QJsonObject& stored, bool detailed) {
        QJsonObject record = stored;
        // The membership's own storage key is not shown.
        record.remove(QStringLiteral("_id"));
        const QString userId = stored.value(QStringLiteral("user")).toString();
        record.insert(QStringLiteral("user"),
            publicUser(object(m_store->record(QStringLiteral("user"), userId)), detailed));
        return record;
    };
    const auto membership = [this](const QString& organizationId, const QString& userId) {
        // The key joins both ids with a colon, for example "o1:u7" for workspace o1 and user u7.
        return object(m_store->record(memberKind, organizationId + QLatin1Char(':') + userId));
    };

    // The caller's workspaces.
    m_router.add("GET", QStringLiteral("api/organizations"), Access::Session, [this](HttpCall& call) {
        QJsonArray organizations;
        // Every workspace is read and then filtered by membership, so the reply lists only the
        // caller's workspaces.
        for (const QByteArray& json : m_store->records(organizationKind)) {
            QJsonObject record = object(json);
            // The list is a summary: sections come with their own request.
            record.remove(QStringLiteral("sections"));
            if (m_store->isMember(organizationKind, record.value(QStringLiteral("_id")).toString(), call.userId))
                organizations.append(record);
        }
        return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("organizations"), organizations } }));
    });

    // One workspace's details, for its members only.
    m_router.add("GET", QStringLiteral("api/organizations/{id}"), Access::Session, [this](HttpCall& call) {
        const QString id = call.parameters.value(QStringLiteral("id"));
        const QByteArray json = m_store->record(organizationKind, id);
        if (json.isEmpty() || !m_store->isMember(organizationKind, id, call.userId))
            return notFound();
        // The details are sent as the stored text, sections included, with no fields removed.
        return HttpReply::jsonText(json);
    });

    // A workspace's sections with the projects the caller may see; a restricted member also
    // learns which projects stay closed to it.
    m_router.add("GET", QStringLiteral("api/v2/organizations/{id}/sections"), Access::Session,
        [this, membership](HttpCall& call) {
            const QString id = call.parameters.value(QStringLiteral("id"));
            const QJsonObject own = membership(id, call.userId);
            const QByteArray json = m_store->record(organizationKind, id);
            // This route needs a membership record, not the isMember test that the details route
            // uses.
            if (json.isEmpty() || own.isEmpty())
                return notFound();
            const QJsonArray visible = barrelsOf(QStringLiteral("project"), id, call.userId);
            QJsonArray archived;
            for (const QJsonValue& project : visible) {
                // The archived ids are taken only from projects already in the visible list.
                if (project[QStringLiteral("status")].toString() == QLatin1String("archived"))
                    archived.append(project[QStringLiteral("_id")]);
            }
            QJsonObject reply { { QStringLiteral("sections"), object(json).value(QStringLiteral("sections")) },
                { QStringLiteral("partialProjects"), visible }, { QStringLiteral("archivedProjectIds"), archived } };
            if (own.value(QStringLiteral("restricted")).toBool()) {
                QJsonArray closed;
                // The closed list holds every project of this workspace of which the caller is not
                // a member, found by scanning all project records.
                for (const QByteArray& project : m_store->records(QStringLiteral("project"))) {
                    const QJsonObject record = object(project);
                    const QString projectId = record.value(QStringLiteral("_id")).toString();
                    if (record.value(QStringLiteral("organization")).toString() == id
                        && !m_store->isMember(QStringLiteral("project"), projectId, call.userId))
                        closed.append(projectId);
                }
                reply.insert(QStringLiteral("restrictedMemberProjectIds"), closed);
            }
            return HttpReply::json(QJsonDocument(reply));
        });

    // The caller's own membership; nobody reads another member's profile here.
    m_router.add("GET", QStringLiteral("api/organizations/{id}/members/{userId}/profile"), Access::Session,
        [member, membership](HttpCall& call) {
            const QString organizationId = call.parameters.value(QStringLiteral("id"));
            // Asking for another user's profile gets the same 404 as a missing workspace.
            if (call.parameters.value(QStringLiteral("userId")) != call.userId)
                return notFound();
            const QJsonObject stored = membership(organizationId, call.userId);
            if (stored.isEmpty())
                return notFound();
            return HttpReply::json(QJsonDocument(member(stored, true)));
        });

    // The member list. A restricted member only ever gets the plain records.
    m_router.add("GET", QStringLiteral("api/v3/organizations/{id}/members"), Access::Session,
        [this, member, membership](HttpCall& call) {
            const QString organizationId = call.parameters.value(QStringLiteral("id"));
            const QJsonObject own = membership(organizationId, call.userId);
            if (own.isEmpty())
                return notFound();
            // Detail needs the query value to be exactly "true" and the caller not to be
            // restricted; "?detailed=1" gives the plain records.
            const bool detailed = call.query.queryItemValue(QStringLiteral("detailed")) == QLatin1String("true")
                && !own.value(QStringLiteral("restricted")).toBool();
            QJsonArray members;
            // The members are the membership records whose parent is this workspace.
            for (const QByteArray& json : m_store->records(memberKind, organizationId))
                members.append(member(object(json), detailed));
            return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("members"), members } }));
        });
}

} // namespace Moxary::Standin
