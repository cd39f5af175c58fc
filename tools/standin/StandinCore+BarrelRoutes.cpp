/*
 * Registers the read routes for projects and styleguides, plus their simple property edits, on
 * m_router: single records, personal and workspace lists, component sections, connected
 * components, a styleguide's linked projects, property and workflow status changes, and a member's
 * pinned barrels. Records come from m_store as JSON text and are answered as stored or rebuilt; a
 * missing barrel and one the caller is not a member of give the same 404. barrelsOf filters a
 * kind's records by workspace and membership and serves both the lists and the linked projects
 * route, while barrelDetails fills in screens before a record is sent.
 */
#include "StandinCore.h"
#include "StandinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary::Standin {

namespace {

HttpReply notFound(const QString& kind)
{
    return HttpReply::error(404, QStringLiteral("Not found"),
        QStringLiteral("The %1 does not exist or you are not one of its members.").arg(kind));
}

QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

QJsonArray StandinCore::barrelsOf(
    const QString& kind, const QString& organizationId, const QString& userId) const
{
    QJsonArray barrels;
    // Scans every record of the kind; the result keeps the store's order.
    for (const QByteArray& json : m_store->records(kind)) {
        const QJsonObject record = object(json);
        const QString id = record.value(QStringLiteral("_id")).toString();
        // A record without "organization" reads as an empty id, so an empty organizationId selects
        // personal barrels; membership is checked for each match.
        if (record.value(QStringLiteral("organization")).toString() == organizationId
            && m_store->isMember(kind, id, userId))
            barrels.append(record);
    }
    return barrels;
}

// A barrel's details carry its screens as the service sends them. The seed may keep them inline
// or as screen records of their own (which screens added through the stand-in also become); a
// record without inline screens takes its stored ones.
QByteArray StandinCore::barrelDetails(const QString& kind, const QByteArray& json) const
{
    QJsonObject record = object(json);
    // Inline screens win: the stored text is returned unchanged.
    if (record.contains(QStringLiteral("screens")))
        return json;
    QJsonArray screens;
    // Otherwise the screen records the store returns for the barrel's id are collected.
    for (const QByteArray& screen : m_store->records(
             QStringLiteral("screen"), record.value(QStringLiteral("_id")).toString()))
        screens.append(object(screen));
    // A styleguide with no stored screens is returned unchanged, without a "screens" key; a
    // project always gets one, empty if need be.
    if (screens.isEmpty() && kind != QStringLiteral("project"))
        return json;
    record.insert(QStringLiteral("screens"), screens);
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

void StandinCore::installBarrelRoutes()
{
    using Access = Router::Access;

    // One barrel's full record, for its members only. The service answers a stranger as it does
    // a missing barrel, so the reply tells nothing of what exists.
    const auto detail = [this](const QString& kind) {
        // Builds the GET handler for one kind; the id comes from the route's {id}.
        return [this, kind](HttpCall& call) {
            const QString id = call.parameters.value(QStringLiteral("id"));
            const QByteArray json = m_store->record(kind, id);
            if (json.isEmpty() || !m_store->isMember(kind, id, call.userId))
                return notFound(kind);
            return HttpReply::jsonText(barrelDetails(kind, json));
        };
    };
    m_router.add("GET", QStringLiteral("api/v6/projects/{id}"), Access::Session,
        detail(QStringLiteral("project")));
    m_router.add("GET", QStringLiteral("api/styleguides/{id}"), Access::Session,
        detail(QStringLiteral("styleguide")));

    // The lists: personal barrels carry no "organization"; a workspace's list holds the barrels
    // the caller belongs to (a restricted member sees no others).
    const auto list = [this](const QString& kind, const QString& key) {
        // On the routes without {id} organizationId is empty, which lists personal barrels; a
        // workspace id needs the caller's membership.
        return [this, kind, key](HttpCall& call) {
            const QString organizationId = call.parameters.value(QStringLiteral("id"));
            if (!organizationId.isEmpty()
                && !m_store->isMember(QStringLiteral("organization"), organizationId, call.userId))
                return notFound(QStringLiteral("workspace"));
            // The array is sent under key, "projects" or "styleguides".
            return HttpReply::json(
                QJsonDocument(QJsonObject { { key, barrelsOf(kind, organizationId, call.userId) } }));
        };
    };
    const QString projects = QStringLiteral("projects");
    const QString styleguides = QStringLiteral("styleguides");
    m_router.add("GET", QStringLiteral("api/v3/projects"), Access::Session,
        list(QStringLiteral("project"), projects));
    m_router.add("GET", QStringLiteral("api/v2/organizations/{id}/projects"), Access::Session,
        list(QStringLiteral("project"), projects));
    m_router.add("GET", QStringLiteral("api/styleguides"), Access::Session,
        list(QStringLiteral("styleguide"), styleguides));
    m_router.add("GET", QStringLiteral("api/v2/organizations/{id}/styleguides"), Access::Session,
        list(QStringLiteral("styleguide"), styleguides));

    // A project's component sections, from its record.
    m_router.add("GET", QStringLiteral("api/projects/{id}/componentSections"), Access::Session,
        [this](HttpCall& call) {
            const QString id = call.parameters.value(QStringLiteral("id"));
            const QByteArray json = m_store->record(QStringLiteral("project"), id);
            if (json.isEmpty() || !m_store->isMember(QStringLiteral("project"), id, call.userId))
                return notFound(QStringLiteral("project"));
            // A project without "componentSections" gets an empty array.
            return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("componentSections"),
                object(json).value(QStringLiteral("componentSections")).toArray() } }));
        });

    // Connected components: the seeded styleguides have an empty set; the service keeps no
    // record for projects and answers 404, as it does for a barrel without any.
    m_router.add("GET", QStringLiteral("api/v2/projects/{id}/connectedcomponents"), Access::Session,
        [](HttpCall&) { return notFound(QStringLiteral("connected components record")); });
    m_router.add("GET", QStringLiteral("api/v2/styleguides/{id}/connectedcomponents"),
        Access::Session, [this](HttpCall& call) {
            const QString id = call.parameters.value(QStringLiteral("id"));
            // Only the styleguide's existence is checked here, not the caller's membership, and
            // the reply is always an empty set.
            if (m_store->record(QStringLiteral("styleguide"), id).isEmpty())
                return notFound(QStringLiteral("styleguide"));
            return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("items"), QJsonArray() },
                { QStringLiteral("metadata"), QJsonValue::Null } }));
        });

    // The projects of a styleguide's workspace that the caller belongs to, in short form.
    m_router.add("GET", QStringLiteral("api/styleguides/{id}/projects"), Access::Session,
        [this](HttpCall& call) {
            const QString id = call.parameters.value(QStringLiteral("id"));
            const QByteArray json = m_store->record(QStringLiteral("styleguide"), id);
            if (json.isEmpty() || !m_store->isMember(QStringLiteral("styleguide"), id, call.userId))
                return notFound(QStringLiteral("styleguide"));
            // A personal styleguide has no "organization", so the empty id lists the caller's
            // personal projects.
            const QString organizationId = object(json).value(QStringLiteral("organization")).toString();
            QJsonArray linked;
            for (const QJsonValue& value : barrelsOf(QStringLiteral("project"), organizationId, call.userId)) {
                const QJsonObject project = value.toObject();
                QJsonObject entry;
                // Inserting an undefined value removes the key in Qt, so fields the project lacks
                // are left out of the entry.
                for (const char* key : { "_id", "name", "updated", "type" })
                    entry.insert(QLatin1String(key), project.value(QLatin1String(key)));
                linked.append(entry);
            }
            return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("projects"), linked } }));
        });

    // Property changes: the body must carry the property's own key with a value of its type.
    struct Property
    {
        // The path segment of the route.
        const char* segment;
        // The record key written; it differs from segment only for "densityScale".
        const char* key;
        // The JSON type the body value must have; every JSON number is a Double, so an integer
        // density scale passes.
        QJsonValue::Type type;
    };
    for (const QString& kind : { QStringLiteral("project"), QStringLiteral("styleguide") }) {
        const QString plural = kind + QLatin1Char('s');
        for (const Property& property : { Property { "thumbnail", "thumbnail", QJsonValue::String },
                 Property { "name", "name", QJsonValue::String },
                 Property { "description", "description", QJsonValue::String },
                 Property { "densityscale", "densityScale", QJsonValue::Double } }) {
            m_router.add("PUT", QStringLiteral("api/%1/{id}/%2").arg(plural, QLatin1String(property.segment)),
                Access::Session, [this, kind, property](HttpCall& call) {
                    const QString id = call.parameters.value(QStringLiteral("id"));
                    QJsonObject record = object(m_store->record(kind, id));
                    if (record.isEmpty() || !m_store->isMember(kind, id, call.userId))
                        return notFound(kind);
                    QJsonObject body;
                    const QString key = QLatin1String(property.key);
                    // A missing key reads as Undefined and fails the type check, so it gets 400.
                    if (!call.jsonObject(body) || body.value(key).type() != property.type)
                        return HttpReply::error(400, QStringLiteral("Bad request"),
                            QStringLiteral("Expected {\"%1\"}.").arg(key));
                    // The value replaces the record's key, and the whole updated record is the
                    // reply.
                    record.insert(key, body.value(key));
                    m_store->updateRecord(kind, id, QJsonDocument(record).toJson(QJsonDocument::Compact));
                    return HttpReply::json(QJsonDocument(record));
                });
        }
        // {"<kind>s": [id], "wsid"} sets a workflow status; DELETE with {"<kind>s": [id]} clears it.
        for (const QByteArray& method : { QByteArray("PUT"), QByteArray("DELETE") }) {
            m_router.add(method, QStringLiteral("api/%1/workflowStatus").arg(plural), Access::Session,
                [this, kind, plural, method](HttpCall& call) {
                    QJsonObject body;
                    // An unparsable body yields no ids and falls into the 400 below.
                    const QJsonArray ids = call.jsonObject(body) ? body.value(plural).toArray() : QJsonArray();
                    const bool setting = method == "PUT";
                    // PUT must carry a string "wsid" and DELETE must not, so a DELETE with "wsid"
                    // gets 400. The body is checked before the barrel is looked up, so a bad body
                    // on an unknown id still gets 400.
                    if (ids.size() != 1 || !ids.first().isString()
                        || setting != body.value(QStringLiteral("wsid")).isString())
                        return HttpReply::error(400, QStringLiteral("Bad request"),
                            QStringLiteral("Expected {\"%1\": [id]%2}.")
                                .arg(plural, setting ? QStringLiteral(", \"wsid\"") : QString()));
                    const QString id = ids.first().toString();
                    QJsonObject record = object(m_store->record(kind, id));
                    if (record.isEmpty() || !m_store->isMember(kind, id, call.userId))
                        return notFound(kind);
                    // The status is stored as an object holding only the given id.
                    if (setting)
                        record.insert(QStringLiteral("workflowStatus"),
                            QJsonObject { { QStringLiteral("_id"), body.value(QStringLiteral("wsid")) } });
                    else
                        record.remove(QStringLiteral("workflowStatus"));
                    m_store->updateRecord(kind, id, QJsonDocument(record).toJson(QJsonDocument::Compact));
                    return HttpReply::empty(204);
                });
        }
    }

    // A member's pinned barrels, stored per workspace and member as barrel references.
    m_router.add("GET", QStringLiteral("api/v2/organizations/{id}/members/{userId}/focus"),
        Access::Session, [this](HttpCall& call) {
            const QString organizationId = call.parameters.value(QStringLiteral("id"));
            const QString memberId = call.parameters.value(QStringLiteral("userId"));
            // Only the caller's own list can be read; another member id answers 404.
            if (memberId != call.userId
                || !m_store->isMember(QStringLiteral("organization"), organizationId, call.userId))
                return notFound(QStringLiteral("member"));
            const QJsonObject stored
                = object(m_store->record(QStringLiteral("focus"), organizationId + QLatin1Char(':') + memberId));
            QJsonArray items;
            for (const QJsonValue& entry : stored.value(QStringLiteral("focusedBarrels")).toArray()) {
                const QString type = entry[QStringLiteral("barrelType")].toString();
                // Any type other than "Styleguide" is looked up as a project.
                const QString kind = type == QLatin1String("Styleguide") ? QStringLiteral("styleguide")
                                                                        : QStringLiteral("project");
                const QByteArray barrel
                    = m_store->record(kind, entry[QStringLiteral("barrelId")].toString());
                // Pins whose barrel record no longer exists are skipped rather than reported.
                if (barrel.isEmpty())
                    continue;
                // Each item carries the full stored barrel record, not just its id.
                items.append(QJsonObject { { QStringLiteral("barrelType"), type },
                    { QStringLiteral("barrel"), object(barrel) } });
            }
            return HttpReply::json(
                QJsonDocument(QJsonObject { { QStringLiteral("focusedBarrels"), items } }));
        });
}

} // namespace Moxary::Standin
