/*
 * For both barrel kinds this registers two session GET routes, under "projects/" and under
 * "styleguides/". Each route first needs the barrel record to exist and the caller to be one of
 * its members, and otherwise answers a shared 404. The channel route returns the
 * integration.teamsChannels array stored on the barrel record. The workspace route reads a
 * separate record kept under the barrel's own id and returns it without its storage _id.
 */
#include "StandinCore.h"
#include "StandinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary::Standin {

// What a barrel's inspector fetches when it opens: the Microsoft Teams channels connected to the
// barrel and the Jira site it is connected to ("jiraWorkspace" records, keyed by the barrel).
void StandinCore::installInspectorCardRoutes()
{
    using Access = Router::Access;
    for (const QString& kind : { QStringLiteral("project"), QStringLiteral("styleguide") }) {
        // The plural is the kind plus "s", so "project" gives "api/projects/...".
        const QString plural = kind + QLatin1Char('s');
        // The kind is captured by value, so each pass of the loop gets its own message naming its
        // own kind.
        auto notFound = [kind] {
            return HttpReply::error(404, QStringLiteral("Not found"),
                QStringLiteral("The %1 does not exist or you are not one of its members.").arg(kind));
        };

        m_router.add("GET", QStringLiteral("api/%1/{id}/integrations/microsoftTeams").arg(plural), Access::Session,
            [this, kind, notFound](HttpCall& call) {
                const QString id = call.parameters.value(QStringLiteral("id"));
                // A missing record reads as empty bytes, which parse to an empty object, so the
                // isEmpty test below covers both a missing barrel and an unparseable one.
                const QJsonObject record = QJsonDocument::fromJson(m_store->record(kind, id)).object();
                if (record.isEmpty() || !m_store->isMember(kind, id, call.userId))
                    return notFound();
                const QJsonArray channels
                    = record.value(QStringLiteral("integration")).toObject().value(QStringLiteral("teamsChannels")).toArray();
                return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("channels"), channels } }));
            });

        m_router.add("GET", QStringLiteral("api/%1/{id}/integrations/jira").arg(plural), Access::Session,
            [this, kind, notFound](HttpCall& call) {
                const QString id = call.parameters.value(QStringLiteral("id"));
                // Only the existence of the barrel matters here, so the raw bytes are tested
                // without being parsed.
                if (m_store->record(kind, id).isEmpty() || !m_store->isMember(kind, id, call.userId))
                    return notFound();
                QJsonObject workspace
                    = QJsonDocument::fromJson(m_store->record(QStringLiteral("jiraWorkspace"), id)).object();
                // A member of a barrel that has no workspace record gets a 404 with its own
                // message, which is distinct from the membership 404.
                if (workspace.isEmpty())
                    return HttpReply::error(
                        404, QStringLiteral("Not found"), QStringLiteral("The %1 is not connected to Jira.").arg(kind));
                // The store's own key is dropped, so the reply holds only the workspace fields.
                workspace.remove(QStringLiteral("_id"));
                return HttpReply::json(QJsonDocument(workspace));
            });
    }
}

} // namespace Moxary::Standin
