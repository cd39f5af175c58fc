/*
 * Registers the write routes for projects and styleguides on m_router: creating, deleting,
 * archiving and activating, removing members, transferring ownership, copying and pinning. Most
 * handlers load the barrel's JSON record from m_store through memberRecord, which answers a
 * missing barrel and a non-member with the same 404. They then read the caller's role from the
 * record's "users" array, edit the object and write it back compact through store. Membership is
 * kept twice, in the record's "users" and in the store's own member table, so creation and removal
 * update both.
 */
#include "StandinCore.h"
#include "StandinStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>

namespace Moxary::Standin {

namespace {

HttpReply notFound(const QString& kind)
{
    return HttpReply::error(404, QStringLiteral("Not found"),
        QStringLiteral("The %1 does not exist or you are not one of its members.").arg(kind));
}

HttpReply badRequest(const QString& expected)
{
    return HttpReply::error(400, QStringLiteral("Bad request"), QStringLiteral("Expected %1.").arg(expected));
}

HttpReply forbidden(const QString& message)
{
    return HttpReply::error(403, QStringLiteral("Forbidden"), message);
}

QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

QByteArray compact(const QJsonObject& record)
{
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

// Identifiers in the service's form: 24 hexadecimal digits.
QString newIdentifier()
{
    QString text;
    // Each round keeps the low 32 bits of a random 64-bit value and pads them to 8 hex digits, so
    // three rounds give exactly 24.
    for (int i = 0; i < 3; ++i)
        text += QStringLiteral("%1").arg(QRandomGenerator::global()->generate64() & 0xffffffffULL, 8, 16, QLatin1Char('0'));
    return text;
}

QString now()
{
    // UTC with milliseconds, the form written to "created" and "updated".
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QString roleOf(const QJsonObject& record, const QString& userId)
{
    // Returns the role of the first "users" entry whose user "_id" matches, or an empty string
    // when the user is not listed; callers treat empty as not listed in the record.
    for (const QJsonValue& entry : record.value(QStringLiteral("users")).toArray()) {
        if (entry[QStringLiteral("user")][QStringLiteral("_id")].toString() == userId)
            return entry[QStringLiteral("role")].toString();
    }
    return {};
}

QJsonArray withRole(const QJsonArray& users, const QString& userId, const QString& role)
{
    QJsonArray changed;
    // Copies every entry in order, changing the role only in entries for userId.
    for (const QJsonValue& value : users) {
        QJsonObject entry = value.toObject();
        if (entry[QStringLiteral("user")][QStringLiteral("_id")].toString() == userId)
            entry.insert(QStringLiteral("role"), role);
        changed.append(entry);
    }
    return changed;
}

} // namespace

void StandinCore::installBarrelActionRoutes()
{
    using Access = Router::Access;
    const QString kinds[] = { QStringLiteral("project"), QStringLiteral("styleguide") };

    // The caller's barrel record, or the reply that refuses it.
    const auto memberRecord = [this](const QString& kind, const HttpCall& call, QJsonObject& record) -> std::optional<HttpReply> {
        // The record is filled through the reference for the caller to edit; an empty record and a
        // caller without store membership both get the same 404.
        const QString id = call.parameters.value(QStringLiteral("id"));
        record = object(m_store->record(kind, id));
        if (record.isEmpty() || !m_store->isMember(kind, id, call.userId))
            return notFound(kind);
        return std::nullopt;
    };
    const auto store = [this](const QString& kind, const QJsonObject& record) {
        // Writes back under the record's own "_id", so the edited object must still carry it.
        m_store->updateRecord(kind, record.value(QStringLiteral("_id")).toString(), compact(record));
    };
    // A new barrel record owned by the caller alone.
    const auto created = [this](const QString& kind, QJsonObject record, const QString& organizationId,
                             const QString& userId) {
        // A fresh id, timestamps and an active status override whatever the body or a copied
        // record held.
        const QString id = newIdentifier();
        record.insert(QStringLiteral("_id"), id);
        record.insert(QStringLiteral("created"), now());
        record.insert(QStringLiteral("updated"), now());
        record.insert(QStringLiteral("status"), QStringLiteral("active"));
        // Personal barrels carry no "organization" key, which is what lets barrelsOf find them
        // with an empty workspace id.
        if (organizationId.isEmpty())
            record.remove(QStringLiteral("organization"));
        else
            record.insert(QStringLiteral("organization"), organizationId);
        // The caller becomes the only user, as owner, with their stored user record embedded.
        record.insert(QStringLiteral("users"),
            QJsonArray { QJsonObject { { QStringLiteral("user"), object(m_store->record(QStringLiteral("user"), userId)) },
                { QStringLiteral("role"), QStringLiteral("owner") } } });
        // The record is stored before the caller is made a member, and the record is returned for
        // the reply.
        m_store->insertRecord(kind, id, {}, compact(record));
        m_store->setMember(kind, id, userId, true);
        return record;
    };

    for (const QString& kind : kinds) {
        const QString plural = kind + QLatin1Char('s');

        // Creating: the body is the new barrel with at least its name; a workspace barrel needs a
        // workspace the caller belongs to.
        const auto create = [this, kind, created](HttpCall& call) {
            // Only the workspace route has {id}; on "api/<kind>s" it is empty and the barrel is
            // personal.
            const QString organizationId = call.parameters.value(QStringLiteral("id"));
            if (!organizationId.isEmpty()
                && !m_store->isMember(QStringLiteral("organization"), organizationId, call.userId))
                return notFound(QStringLiteral("workspace"));
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("name")).isString())
                return badRequest(QStringLiteral("{\"name\"}"));
            body.remove(QStringLiteral("_id"));
            // A workspace project may be created in one of the workspace's sections ("oseid"); a
            // section the workspace does not have places it nowhere.
            QString sectionId;
            QJsonObject workspace;
            if (kind == QLatin1String("project") && body.contains(QStringLiteral("oseid"))) {
                // "oseid" is taken out of the body so it is not stored in the new record.
                const QString wanted = body.take(QStringLiteral("oseid")).toString();
                workspace = object(m_store->record(QStringLiteral("organization"), organizationId));
                const QJsonArray sections = workspace.value(QStringLiteral("sections")).toArray();
                // Besides the section being listed, the workspace id and the requested id must
                // both be non-empty; otherwise sectionId stays empty and the workspace record is
                // not rewritten.
                if (!organizationId.isEmpty() && !wanted.isEmpty()
                    && std::any_of(sections.begin(), sections.end(),
                        [&](const QJsonValue& section) { return section[QStringLiteral("_id")].toString() == wanted; }))
                    sectionId = wanted;
            }
            if (kind == QLatin1String("styleguide") && body.value(QStringLiteral("parent")).isString()) {
                const QString parentId = body.value(QStringLiteral("parent")).toString();
                const QJsonObject parent = object(m_store->record(kind, parentId));
                if (parent.isEmpty())
                    return notFound(QStringLiteral("parent styleguide"));
                // The new styleguide's ancestors are the parent's plus the parent itself: a parent
                // "b" with ancestors ["a"] gives ["a", "b"].
                QJsonArray ancestors = parent.value(QStringLiteral("ancestors")).toArray();
                ancestors.append(parentId);
                body.insert(QStringLiteral("ancestors"), ancestors);
            }
            const QJsonObject made = created(kind, body, organizationId, call.userId);
            // The workspace loaded above is reused, and the new id is appended to the end of the
            // chosen section's "projects" after the barrel is stored.
            if (!sectionId.isEmpty()) {
                QJsonArray sections = workspace.value(QStringLiteral("sections")).toArray();
                for (qsizetype i = 0; i < sections.size(); ++i) {
                    QJsonObject section = sections.at(i).toObject();
                    if (section.value(QStringLiteral("_id")).toString() != sectionId)
                        continue;
                    QJsonArray projects = section.value(QStringLiteral("projects")).toArray();
                    projects.append(made.value(QStringLiteral("_id")));
                    section.insert(QStringLiteral("projects"), projects);
                    sections.replace(i, section);
                }
                workspace.insert(QStringLiteral("sections"), sections);
                m_store->updateRecord(QStringLiteral("organization"), organizationId, compact(workspace));
            }
            return HttpReply::json(QJsonDocument(made));
        };
        // The same handler serves both routes; only the second supplies a workspace id.
        m_router.add("POST", QStringLiteral("api/%1").arg(plural), Access::Session, create);
        m_router.add("POST", QStringLiteral("api/organizations/{id}/%1").arg(plural), Access::Session, create);

        m_router.add("DELETE", QStringLiteral("api/%1/{id}").arg(plural), Access::Session,
            [this, kind, memberRecord](HttpCall& call) {
                QJsonObject record;
                if (auto refused = memberRecord(kind, call, record))
                    return *refused;
                // Only the owner may delete; other members get 403, strangers the 404 above.
                if (roleOf(record, call.userId) != QLatin1String("owner"))
                    return forbidden(QStringLiteral("Only the owner can delete it."));
                m_store->removeRecord(kind, call.parameters.value(QStringLiteral("id")));
                return HttpReply::empty(204);
            });

        // Archiving and activation set the status; the reply has no body.
        for (const QString& action : { QStringLiteral("archive"), QStringLiteral("activate") }) {
            m_router.add("POST", QStringLiteral("api/%1/{id}/%2").arg(plural, action), Access::Session,
                [kind, action, memberRecord, store](HttpCall& call) {
                    QJsonObject record;
                    if (auto refused = memberRecord(kind, call, record))
                        return *refused;
                    // Any member may archive or activate; only "status" changes and "updated" is
                    // left as it was.
                    record.insert(QStringLiteral("status"),
                        action == QLatin1String("archive") ? QStringLiteral("archived") : QStringLiteral("active"));
                    store(kind, record);
                    return HttpReply::empty(204);
                });
        }

        // Leaving (the caller's own membership, never by the owner) or removing another member
        // (only by the owner or an admin, and never the owner).
        m_router.add("DELETE", QStringLiteral("api/%1/{id}/users/{userId}").arg(plural), Access::Session,
            [this, kind, memberRecord, store](HttpCall& call) {
                QJsonObject record;
                if (auto refused = memberRecord(kind, call, record))
                    return *refused;
                const QString leaving = call.parameters.value(QStringLiteral("userId"));
                // Removing someone else needs an owner or admin role and a target listed in
                // "users"; leaving oneself skips both checks.
                if (leaving != call.userId) {
                    const QString role = roleOf(record, call.userId);
                    if (role != QLatin1String("owner") && role != QLatin1String("admin"))
                        return forbidden(QStringLiteral("Only the owner or an admin can remove members."));
                    if (roleOf(record, leaving).isEmpty())
                        return notFound(QStringLiteral("member"));
                }
                // This check covers both cases: the owner can neither leave nor be removed, so an
                // owner calling with their own id gets 403.
                if (roleOf(record, leaving) == QLatin1String("owner"))
                    return forbidden(QStringLiteral("The owner cannot leave."));
                QJsonArray users;
                // Drops every entry of the leaving user and keeps the rest in order.
                for (const QJsonValue& entry : record.value(QStringLiteral("users")).toArray()) {
                    if (entry[QStringLiteral("user")][QStringLiteral("_id")].toString() != leaving)
                        users.append(entry);
                }
                record.insert(QStringLiteral("users"), users);
                store(kind, record);
                // The store's membership is cleared too, since memberRecord checks it rather than
                // "users".
                m_store->setMember(kind, record.value(QStringLiteral("_id")).toString(), leaving, false);
                return HttpReply::empty(204);
            });

        // Ownership goes to another member (the barrel becomes personal) or to one of the
        // caller's workspaces; the former owner stays as an admin. The reply is the record.
        m_router.add("POST", QStringLiteral("api/%1/{id}/users/{userId}/ownership").arg(plural), Access::Session,
            [kind, memberRecord, store](HttpCall& call) {
                QJsonObject record;
                if (auto refused = memberRecord(kind, call, record))
                    return *refused;
                const QString newOwner = call.parameters.value(QStringLiteral("userId"));
                if (roleOf(record, call.userId) != QLatin1String("owner"))
                    return forbidden(QStringLiteral("Only the owner can transfer it."));
                if (roleOf(record, newOwner).isEmpty())
                    return notFound(QStringLiteral("member"));
                // The caller is demoted before the new owner is promoted; if the caller names
                // themselves, the second step makes them owner again and the only effect is that
                // the barrel becomes personal.
                QJsonArray users = withRole(record.value(QStringLiteral("users")).toArray(), call.userId, QStringLiteral("admin"));
                record.insert(QStringLiteral("users"), withRole(users, newOwner, QStringLiteral("owner")));
                // Dropping "organization" makes the barrel personal, so barrelsOf lists it with an
                // empty workspace id.
                record.remove(QStringLiteral("organization"));
                store(kind, record);
                return HttpReply::json(QJsonDocument(record));
            });
        m_router.add("POST", QStringLiteral("api/%1/{id}/organizations/{organizationId}/ownership").arg(plural),
            Access::Session, [this, kind, memberRecord, store](HttpCall& call) {
                QJsonObject record;
                if (auto refused = memberRecord(kind, call, record))
                    return *refused;
                const QString organizationId = call.parameters.value(QStringLiteral("organizationId"));
                // The caller must belong to the target workspace and own the barrel; "users" is
                // left unchanged.
                if (!m_store->isMember(QStringLiteral("organization"), organizationId, call.userId))
                    return notFound(QStringLiteral("workspace"));
                if (roleOf(record, call.userId) != QLatin1String("owner"))
                    return forbidden(QStringLiteral("Only the owner can transfer it."));
                record.insert(QStringLiteral("organization"), organizationId);
                store(kind, record);
                return HttpReply::json(QJsonDocument(record));
            });
    }

    // Copies: the body holds only Boolean options. A workspace project's copy goes right after
    // the original in the section holding it.
    const auto copy = [this, memberRecord, created](const QString& kind, const QStringList& options) {
        // Builds the handler for one kind; options lists the body keys allowed for it.
        return [this, kind, options, memberRecord, created](HttpCall& call) {
            QJsonObject record;
            if (auto refused = memberRecord(kind, call, record))
                return *refused;
            QJsonObject body;
            if (!call.jsonObject(body))
                return badRequest(QStringLiteral("a JSON object"));
            // Every key must be one of the options and hold a Boolean; an empty object passes.
            for (auto it = body.begin(); it != body.end(); ++it) {
                if (!options.contains(it.key()) || !it.value().isBool())
                    return badRequest(QStringLiteral("only the Boolean options ") + options.join(QStringLiteral(", ")));
            }
            const QString originalId = record.value(QStringLiteral("_id")).toString();
            const QString organizationId = record.value(QStringLiteral("organization")).toString();
            // The copy starts from the whole original record, and created then replaces its id,
            // dates, status and users, so the caller is its sole owner. A name "Home" becomes
            // "Home Copy".
            QJsonObject copied = record;
            copied.insert(QStringLiteral("name"), record.value(QStringLiteral("name")).toString() + QStringLiteral(" Copy"));
            // The copy keeps the original's workspace, or none for a personal barrel.
            copied = created(kind, copied, organizationId, call.userId);
            // The reply wraps the copy under its kind, such as {"project": {...}}.
            QJsonObject reply { { kind, copied } };
            const QJsonObject workspace = object(m_store->record(QStringLiteral("organization"), organizationId));
            for (const QJsonValue& section : workspace.value(QStringLiteral("sections")).toArray()) {
                const QJsonArray projects = section[QStringLiteral("projects")].toArray();
                // The reply's "order" names the section holding the original and the position
                // right after it: an original at index 2 gives index 3. The copy itself is not
                // added to the section here.
                const auto at = std::find(projects.begin(), projects.end(), QJsonValue(originalId));
                if (at != projects.end()) {
                    reply.insert(QStringLiteral("order"),
                        QJsonObject { { QStringLiteral("sectionId"), section[QStringLiteral("_id")] },
                            { QStringLiteral("index"), static_cast<int>(at - projects.begin()) + 1 } });
                    break;
                }
            }
            return HttpReply::json(QJsonDocument(reply));
        };
    };
    // Projects accept four copy options, styleguides only "withUsers".
    m_router.add("POST", QStringLiteral("api/v2/projects/{id}/copy"), Access::Session,
        copy(QStringLiteral("project"),
            { QStringLiteral("withUsers"), QStringLiteral("withDots"), QStringLiteral("withVersions"),
                QStringLiteral("withFlows") }));
    m_router.add("POST", QStringLiteral("api/styleguides/{id}/copy"), Access::Session,
        copy(QStringLiteral("styleguide"), { QStringLiteral("withUsers") }));

    // Pinning: the caller's own pinned list in a workspace, one barrel per call named by "pid"
    // (a project) or "stid" (a styleguide).
    for (const QByteArray& method : { QByteArray("POST"), QByteArray("DELETE") }) {
        m_router.add(method, QStringLiteral("api/organizations/{id}/members/{userId}/focus"), Access::Session,
            [this, method](HttpCall& call) {
                const QString organizationId = call.parameters.value(QStringLiteral("id"));
                const QString memberId = call.parameters.value(QStringLiteral("userId"));
                // A member may only pin for themselves; another user id answers 404 like a
                // stranger.
                if (memberId != call.userId
                    || !m_store->isMember(QStringLiteral("organization"), organizationId, call.userId))
                    return notFound(QStringLiteral("member"));
                QJsonObject body;
                const bool hasProject = call.jsonObject(body) && body.value(QStringLiteral("pid")).isString();
                // This reads the body even when parsing failed, in which case body is empty and
                // both flags are false.
                const bool hasStyleguide = body.value(QStringLiteral("stid")).isString();
                // Exactly one key, and it must be one of the two: {"pid":"x","stid":"y"} sets both
                // flags and {"pid":"x","extra":1} has two keys, so both get 400.
                if (hasProject == hasStyleguide || body.size() != 1)
                    return badRequest(QStringLiteral("{\"pid\"} or {\"stid\"}"));
                const QString barrelId = body.value(hasProject ? QStringLiteral("pid") : QStringLiteral("stid")).toString();
                const QString type = hasProject ? QStringLiteral("Project") : QStringLiteral("Styleguide");
                // One record per workspace and member, keyed "<workspace>:<member>", the same key
                // the GET route reads.
                const QString key = organizationId + QLatin1Char(':') + memberId;
                QJsonObject stored = object(m_store->record(QStringLiteral("focus"), key));
                const bool existed = !stored.isEmpty();
                QJsonArray items;
                // Any existing entry for this barrel is dropped first, so POST never duplicates it
                // but moves it to the end, and DELETE of an unpinned barrel still succeeds.
                for (const QJsonValue& entry : stored.value(QStringLiteral("focusedBarrels")).toArray()) {
                    if (entry[QStringLiteral("barrelId")].toString() != barrelId)
                        items.append(entry);
                }
                if (method == "POST")
                    items.append(QJsonObject { { QStringLiteral("barrelType"), type }, { QStringLiteral("barrelId"), barrelId } });
                stored.insert(QStringLiteral("_id"), key);
                stored.insert(QStringLiteral("focusedBarrels"), items);
                // The first call for a member inserts the record, even a DELETE, which stores an
                // empty list.
                if (existed)
                    m_store->updateRecord(QStringLiteral("focus"), key, compact(stored));
                else
                    m_store->insertRecord(QStringLiteral("focus"), key, {}, compact(stored));
                return HttpReply::empty(204);
            });
    }
}

} // namespace Moxary::Standin
