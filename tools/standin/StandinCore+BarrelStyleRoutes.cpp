/*
 * Registers the session-only HTTP routes that read or change projects and styleguides ("barrels")
 * held in m_store, plus the related members, workspaces, screen versions, flows and export
 * credentials. Each handler that changes data reads the stored record as JSON bytes, parses it
 * into a QJsonObject copy, edits that copy and writes the whole record back with updateRecord; no
 * state is kept between calls. Most handlers first require that the record exists and that the
 * caller is a member, and answer 404 otherwise. The local lambdas changing and memberChange hold
 * that shared load, check, change and store sequence, and each route passes in only its own edit.
 */
#include "StandinCore.h"
#include "StandinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>
#include <vector>

namespace Moxary::Standin {

namespace {

// Anything that is not a JSON object, including empty or malformed bytes, parses to an empty
// object, which the handlers below treat as a missing record.
QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// Whitespace-free form in which every changed record is written back to the store.
QByteArray compact(const QJsonObject& record)
{
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

// One 404 serves both a missing record and a record the caller does not belong to, so the reply
// never tells the two apart.
HttpReply notFound(const QString& kind)
{
    return HttpReply::error(404, QStringLiteral("Not found"),
        QStringLiteral("The %1 does not exist or you are not one of its members.").arg(kind));
}

// The message quotes the expected body shape; for example badRequest("no body") gives "Expected no
// body.".
HttpReply badRequest(const QString& expected)
{
    return HttpReply::error(400, QStringLiteral("Bad request"), QStringLiteral("Expected %1.").arg(expected));
}

// Store kinds; route paths append 's' to them, giving "projects" and "styleguides".
const QString project = QStringLiteral("project");
const QString styleguide = QStringLiteral("styleguide");
// The only values accepted as a member role; both the invitation route and the role-change route
// check against this list.
const QString roles[] = { QStringLiteral("user"), QStringLiteral("admin"), QStringLiteral("owner"),
    QStringLiteral("pawn"), QStringLiteral("knight"), QStringLiteral("rook"), QStringLiteral("queen"),
    QStringLiteral("king") };

// Only a JSON string equal to one of the roles passes, so a missing value, which reads as
// Undefined, fails.
bool isRole(const QJsonValue& value)
{
    return value.isString() && std::find(std::begin(roles), std::end(roles), value.toString()) != std::end(roles);
}

// The "users" entry of a barrel record whose user has this identifier; -1 when there is none.
qsizetype memberIndex(const QJsonArray& users, const QString& userId)
{
    // Linear scan in member order; the first matching entry's index is returned.
    for (qsizetype i = 0; i < users.size(); ++i) {
        if (users[i][QStringLiteral("user")][QStringLiteral("_id")].toString() == userId)
            return i;
    }
    return -1;
}

// What a barrel's member list shows of a user; never the stored credentials.
QJsonObject listedUser(const QJsonObject& user)
{
    QJsonObject listed;
    // Only these four keys are copied, and only when present, so a user without an e-mail gets no
    // email key rather than a null one.
    for (const char* key : { "_id", "username", "email", "fullName" }) {
        if (user.contains(QLatin1String(key)))
            listed.insert(QLatin1String(key), user.value(QLatin1String(key)));
    }
    return listed;
}

} // namespace

// Every handler captures this and reaches the store through m_store when it runs, so the core has
// to stay alive while the router can still call them.
void StandinCore::installBarrelStyleRoutes()
{
    using Access = Router::Access;

    // A barrel record the caller is a member of, changed by `change` and stored; `change` answers
    // with an error reply to refuse, or nothing to store and answer `done`.
    using Change = std::function<std::optional<HttpReply>(QJsonObject& record, HttpCall& call)>;
    // On top of the flow described above, a refusal from change returns before updateRecord, so a
    // rejected body leaves the stored record untouched, and the 404 for a missing record or
    // non-member comes before change sees the body.
    const auto changing = [this](const QString& kind, Change change, std::function<HttpReply(const QJsonObject&)> done) {
        // change and done are moved into the returned handler, and kind is copied by value,
        // because the caller's kind may be a loop variable that ends before the route runs.
        return [this, kind, change = std::move(change), done = std::move(done)](HttpCall& call) {
            const QString id = call.parameters.value(QStringLiteral("id"));
            QJsonObject record = object(m_store->record(kind, id));
            if (record.isEmpty() || !m_store->isMember(kind, id, call.userId))
                return notFound(kind);
            if (auto refused = change(record, call))
                return *refused;
            // The whole edited record replaces the stored one, not just the changed key.
            m_store->updateRecord(kind, id, compact(record));
            return done(record);
        };
    };
    // Shared done for routes whose success answer is 204 with no body.
    const auto noContent = [](const QJsonObject&) { return HttpReply::empty(204); };

    // {"public": Boolean}.
    m_router.add("PUT", QStringLiteral("api/projects/{id}/public"), Access::Session,
        changing(project, [](QJsonObject& record, HttpCall& call) -> std::optional<HttpReply> {
            // The flag has to be a JSON boolean; the string "true" or the number 1 is refused with
            // 400.
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("public")).isBool())
                return badRequest(QStringLiteral("{\"public\": Boolean}"));
            record.insert(QStringLiteral("public"), body.value(QStringLiteral("public")));
            return std::nullopt;
        }, noContent));

    // A link names an existing styleguide of the caller's; its ancestors come along.
    m_router.add("PUT", QStringLiteral("api/projects/{id}/styleguidelink"), Access::Session,
        changing(project, [this](QJsonObject& record, HttpCall& call) -> std::optional<HttpReply> {
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("styleguide")).isString())
                return badRequest(QStringLiteral("{\"styleguide\": id}"));
            const QString target = body.value(QStringLiteral("styleguide")).toString();
            const QJsonObject linked = object(m_store->record(styleguide, target));
            // The caller must belong to the linked styleguide as well as to the project; otherwise
            // the reply is a 404 naming a styleguide.
            if (linked.isEmpty() || !m_store->isMember(styleguide, target, call.userId))
                return notFound(styleguide);
            // The link holds the styleguide id with a copy of that styleguide's ancestors as read
            // now, and is marked active.
            record.insert(QStringLiteral("styleguideLink"),
                QJsonObject { { QStringLiteral("styleguide"),
                                  QJsonObject { { QStringLiteral("_id"), target },
                                      { QStringLiteral("ancestors"), linked.value(QStringLiteral("ancestors")) } } },
                    { QStringLiteral("status"), QStringLiteral("active") } });
            return std::nullopt;
        }, noContent));
    m_router.add("DELETE", QStringLiteral("api/projects/{id}/styleguidelink"), Access::Session,
        changing(project, [](QJsonObject& record, HttpCall& call) -> std::optional<HttpReply> {
            // Any request body is refused, so this DELETE is accepted only when empty.
            if (!call.body.isEmpty())
                return badRequest(QStringLiteral("no body"));
            // Removing a link that is not there still stores the record and answers 204.
            record.remove(QStringLiteral("styleguideLink"));
            return std::nullopt;
        }, noContent));

    // A parent is another styleguide, never the styleguide itself or one below it.
    m_router.add("PUT", QStringLiteral("api/styleguides/{id}/parent"), Access::Session,
        changing(styleguide, [this](QJsonObject& record, HttpCall& call) -> std::optional<HttpReply> {
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("parent")).isString())
                return badRequest(QStringLiteral("{\"parent\": id}"));
            const QString parentId = body.value(QStringLiteral("parent")).toString();
            const QJsonObject parent = object(m_store->record(styleguide, parentId));
            if (parent.isEmpty() || !m_store->isMember(styleguide, parentId, call.userId))
                return notFound(styleguide);
            // The new chain is the parent's ancestors plus the parent itself, nearest ancestor
            // last.
            QJsonArray ancestors = parent.value(QStringLiteral("ancestors")).toArray();
            ancestors.append(parentId);
            // Example: parent P has ancestors [A, B], so the chain becomes [A, B, P]; if the
            // record being changed is A, B or P the reply is 409. This refuses both a styleguide
            // as its own parent and a parent that already lists it as an ancestor.
            if (ancestors.contains(record.value(QStringLiteral("_id"))))
                return HttpReply::error(
                    409, QStringLiteral("Conflict"), QStringLiteral("A styleguide cannot be its own ancestor."));
            // Only this record's parent and ancestors change; styleguides below it are not
            // rewritten here.
            record.insert(QStringLiteral("parent"), parentId);
            record.insert(QStringLiteral("ancestors"), ancestors);
            return std::nullopt;
        }, noContent));
    m_router.add("DELETE", QStringLiteral("api/styleguides/{id}/parent"), Access::Session,
        changing(styleguide, [](QJsonObject& record, HttpCall&) -> std::optional<HttpReply> {
            // Unlike removing a styleguide link, removing a parent that is not set is a 409, not a
            // silent 204.
            if (!record.contains(QStringLiteral("parent")))
                return HttpReply::error(409, QStringLiteral("Conflict"), QStringLiteral("The styleguide has no parent."));
            record.remove(QStringLiteral("parent"));
            // Both keys are removed together so a record never keeps an ancestors list without a
            // parent.
            record.remove(QStringLiteral("ancestors"));
            return std::nullopt;
        }, noContent));

    // Each route in this loop is registered twice, once under projects and once under styleguides,
    // with kind captured by value in each handler.
    for (const QString& kind : { project, styleguide }) {
        const QString plural = kind + QLatin1Char('s');

        // Moves into a styleguide: the whole colour or text-style list, or the named sections.
        struct Move
        {
            // Path segment after the barrel id, e.g. "textstyles".
            const char* segment;
            // Record key holding the list that moves, e.g. "textStyles".
            const char* key;
            bool named; // the body names what moves under "componentSections"
        };
        // Three moves for each kind give six routes, such as PUT
        // api/projects/{id}/colors/styleguides/{target}.
        for (const Move& move : { Move { "colors", "colors", false }, Move { "textstyles", "textStyles", false },
                 Move { "componentsections", "componentSections", true } }) {
            m_router.add("PUT", QStringLiteral("api/%1/{id}/%2/styleguides/{target}").arg(plural, QLatin1String(move.segment)),
                Access::Session, [this, kind, move](HttpCall& call) {
                    const QString id = call.parameters.value(QStringLiteral("id"));
                    const QString target = call.parameters.value(QStringLiteral("target"));
                    QJsonObject source = object(m_store->record(kind, id));
                    QJsonObject into = object(m_store->record(styleguide, target));
                    if (source.isEmpty() || !m_store->isMember(kind, id, call.userId))
                        return notFound(kind);
                    // The target must be a styleguide the caller belongs to and not the source
                    // itself; with source and target the same, the second write below would store
                    // the list with the moved items appended to it again.
                    if (into.isEmpty() || !m_store->isMember(styleguide, target, call.userId) || (kind == styleguide && id == target))
                        return notFound(styleguide);
                    const QString key = QLatin1String(move.key);
                    QJsonArray kept;
                    QJsonArray moved;
                    if (move.named) {
                        QJsonObject body;
                        // A missing or non-object body, or a missing key, gives an empty names
                        // array and a 400, so an empty list of sections is refused too.
                        const QJsonArray names = call.jsonObject(body) ? body.value(key).toArray() : QJsonArray();
                        if (names.isEmpty())
                            return badRequest(QStringLiteral("{\"componentSections\": [id]}"));
                        // Each source section goes to moved when its _id is named and to kept
                        // otherwise, and both keep the source order.
                        for (const QJsonValue& section : source.value(key).toArray())
                            (names.contains(section[QStringLiteral("_id")]) ? moved : kept).append(section);
                        // Every named id must match a section. Example: names [s1, s9] where only
                        // s1 exists gives one moved against two names, so 404 and nothing is
                        // stored; a name listed twice also makes the counts differ.
                        if (moved.size() != names.size())
                            return notFound(QStringLiteral("component section"));
                    } else {
                        if (!call.body.isEmpty())
                            return badRequest(QStringLiteral("no body"));
                        // The unnamed moves take the whole list and leave kept empty, so the
                        // source ends with an empty array under the key.
                        moved = source.value(key).toArray();
                    }
                    // Moved items go after what the target already holds; nothing here
                    // deduplicates them by _id.
                    QJsonArray received = into.value(key).toArray();
                    for (const QJsonValue& item : moved)
                        received.append(item);
                    source.insert(key, kept);
                    into.insert(key, received);
                    // Both records are rewritten whole, the source first and then the target.
                    m_store->updateRecord(kind, id, compact(source));
                    m_store->updateRecord(styleguide, target, compact(into));
                    return HttpReply::empty(204);
                });
        }

        // Members. An invitation names a registered user by user name or e-mail address; without
        // a handle the caller joins.
        m_router.add("POST", QStringLiteral("api/%1/{id}/users/").arg(plural), Access::Session, [this, kind](HttpCall& call) {
            const QString id = call.parameters.value(QStringLiteral("id"));
            QJsonObject record = object(m_store->record(kind, id));
            QJsonObject body;
            // A missing record is a 404 before the body is checked.
            if (record.isEmpty())
                return notFound(kind);
            // handle, role and restricted are each optional, but when present must be a string,
            // one of the roles and a boolean; a body that is not a JSON object is refused.
            if (!call.jsonObject(body) || (body.contains(QStringLiteral("handle")) && !body.value(QStringLiteral("handle")).isString())
                || (body.contains(QStringLiteral("role")) && !isRole(body.value(QStringLiteral("role"))))
                || (body.contains(QStringLiteral("restricted")) && !body.value(QStringLiteral("restricted")).isBool()))
                return badRequest(QStringLiteral("{\"handle\"?, \"role\"?, \"restricted\"?}"));
            QJsonObject user;
            if (const QJsonValue handle = body.value(QStringLiteral("handle")); handle.isString()) {
                // Only an invitation needs the caller to be a member already; without a handle the
                // caller is added to any record that exists.
                if (!m_store->isMember(kind, id, call.userId))
                    return notFound(kind);
                // Every user record is scanned, and both user name and e-mail are compared without
                // regard to case, so "ANA" matches the user name "ana"; when several users match,
                // the last one scanned is kept.
                for (const QByteArray& json : m_store->records(QStringLiteral("user"))) {
                    const QJsonObject candidate = object(json);
                    for (const char* key : { "username", "email" }) {
                        if (candidate.value(QLatin1String(key)).toString().compare(handle.toString(), Qt::CaseInsensitive) == 0)
                            user = listedUser(candidate);
                    }
                }
                if (user.isEmpty())
                    return notFound(QStringLiteral("user"));
            } else {
                // Joining lists the caller's own user record; when none is stored, the entry
                // carries only the caller's _id.
                user = listedUser(object(m_store->record(QStringLiteral("user"), call.userId)));
                if (user.isEmpty())
                    user = QJsonObject { { QStringLiteral("_id"), call.userId } };
            }
            // The role defaults to "user" when absent, and restricted is copied only when the body
            // sends it.
            QJsonObject member { { QStringLiteral("user"), user },
                { QStringLiteral("role"), body.value(QStringLiteral("role")).toString(QStringLiteral("user")) } };
            if (body.contains(QStringLiteral("restricted")))
                member.insert(QStringLiteral("restricted"), body.value(QStringLiteral("restricted")));
            QJsonArray users = record.value(QStringLiteral("users")).toArray();
            const qsizetype at = memberIndex(users, user.value(QStringLiteral("_id")).toString());
            // An existing member is answered 200 with the stored entry as it is, so repeating an
            // invitation changes neither role nor restricted and stores nothing.
            if (at >= 0)
                return HttpReply::json(QJsonDocument(users[at].toObject()));
            users.append(member);
            record.insert(QStringLiteral("users"), users);
            m_store->updateRecord(kind, id, compact(record));
            // A new member answers 201 with the entry that was just stored.
            return HttpReply::json(QJsonDocument(member), 201);
        });
        // Every member of the workspace carrying the tag.
        m_router.add("POST", QStringLiteral("api/organizations/{organization}/%1/{id}/users").arg(plural),
            Access::Session, [this, kind](HttpCall& call) {
                const QString organizationId = call.parameters.value(QStringLiteral("organization"));
                const QString id = call.parameters.value(QStringLiteral("id"));
                QJsonObject record = object(m_store->record(kind, id));
                // The barrel must also belong to the workspace named in the path; a mismatch gets
                // the same 404 as a non-member.
                if (record.isEmpty() || !m_store->isMember(kind, id, call.userId)
                    || record.value(QStringLiteral("organization")).toString() != organizationId)
                    return notFound(kind);
                QJsonObject body;
                if (!call.jsonObject(body) || !body.value(QStringLiteral("tag")).isString())
                    return badRequest(QStringLiteral("{\"tag\": text}"));
                const QString tag = body.value(QStringLiteral("tag")).toString();
                QJsonArray users = record.value(QStringLiteral("users")).toArray();
                QJsonArray added;
                // Only workspace members whose tags array holds exactly this tag string are taken.
                for (const QByteArray& json : m_store->records(QStringLiteral("organizationMember"), organizationId)) {
                    const QJsonObject member = object(json);
                    if (!member.value(QStringLiteral("tags")).toArray().contains(tag))
                        continue;
                    const QJsonObject user = listedUser(
                        object(m_store->record(QStringLiteral("user"), member.value(QStringLiteral("user")).toString())));
                    // Users already in the list are skipped, so a second call with the same tag
                    // adds nobody and answers an empty list.
                    if (memberIndex(users, user.value(QStringLiteral("_id")).toString()) >= 0)
                        continue;
                    // Everyone added through a tag gets the role "user".
                    const QJsonObject entry { { QStringLiteral("user"), user }, { QStringLiteral("role"), QStringLiteral("user") } };
                    users.append(entry);
                    added.append(entry);
                }
                // The record is stored even when nobody was added.
                record.insert(QStringLiteral("users"), users);
                m_store->updateRecord(kind, id, compact(record));
                // Only the entries added by this call are returned, not the whole member list.
                return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("users"), added } }));
            });
        // Like changing, but for one member: the {userId} path parameter must name an existing
        // entry of users (404 "member" otherwise), change edits the array at that index, and the
        // array is stored back into the record before the 204.
        const auto memberChange = [this, kind](std::function<std::optional<HttpReply>(QJsonArray&, qsizetype, HttpCall&)> change) {
            return [this, kind, change = std::move(change)](HttpCall& call) {
                const QString id = call.parameters.value(QStringLiteral("id"));
                QJsonObject record = object(m_store->record(kind, id));
                if (record.isEmpty() || !m_store->isMember(kind, id, call.userId))
                    return notFound(kind);
                QJsonArray users = record.value(QStringLiteral("users")).toArray();
                const qsizetype at = memberIndex(users, call.parameters.value(QStringLiteral("userId")));
                if (at < 0)
                    return notFound(QStringLiteral("member"));
                if (auto refused = change(users, at, call))
                    return *refused;
                record.insert(QStringLiteral("users"), users);
                m_store->updateRecord(kind, id, compact(record));
                return HttpReply::empty(204);
            };
        };
        // Removing a member is the leave route's (the barrel action routes).
        m_router.add("PUT", QStringLiteral("api/%1/{id}/users/{userId}/role").arg(plural), Access::Session,
            memberChange([](QJsonArray& users, qsizetype at, HttpCall& call) -> std::optional<HttpReply> {
                QJsonObject body;
                if (!call.jsonObject(body) || !isRole(body.value(QStringLiteral("role"))))
                    return badRequest(QStringLiteral("{\"role\": role}"));
                // Array elements are values, so the member is copied out, changed and written back
                // at the same index.
                QJsonObject member = users[at].toObject();
                member.insert(QStringLiteral("role"), body.value(QStringLiteral("role")));
                users[at] = member;
                return std::nullopt;
            }));
        // A reinvite changes nothing; it still passes memberChange's checks, rewrites the record
        // and answers 204.
        m_router.add("POST", QStringLiteral("api/%1/{id}/users/{userId}/reinvite").arg(plural), Access::Session,
            memberChange([](QJsonArray&, qsizetype, HttpCall&) -> std::optional<HttpReply> { return std::nullopt; }));

        // The whole record, with a status and both flags and a root font size.
        m_router.add("PUT", QStringLiteral("api/%1/{id}/rempreferences/").arg(plural), Access::Session,
            changing(kind, [](QJsonObject& record, HttpCall& call) -> std::optional<HttpReply> {
                QJsonObject body;
                // useForFontSizes, useForMeasurements and remRootFontSize are required with these
                // JSON types; status is optional but, when sent, must be one of these three names.
                if (!call.jsonObject(body) || !body.value(QStringLiteral("useForFontSizes")).isBool()
                    || !body.value(QStringLiteral("useForMeasurements")).isBool()
                    || !body.value(QStringLiteral("remRootFontSize")).isDouble()
                    || (body.contains(QStringLiteral("status"))
                        && !QStringList { QStringLiteral("disabled"), QStringLiteral("enabled"), QStringLiteral("linked") }
                                .contains(body.value(QStringLiteral("status")).toString())))
                    return badRequest(QStringLiteral("a REM preferences record"));
                // The checked body replaces remPreferences whole, including any extra keys it
                // carries.
                record.insert(QStringLiteral("remPreferences"), body);
                return std::nullopt;
            }, noContent));

        // Design tokens: the colours as a small token document, the linked styleguides' only
        // when asked; the download is the same document as an attachment.
        const auto tokens = [this, kind](HttpCall& call) -> std::optional<QByteArray> {
            const QString id = call.parameters.value(QStringLiteral("id"));
            const QJsonObject record = object(m_store->record(kind, id));
            if (record.isEmpty() || !m_store->isMember(kind, id, call.userId))
                return std::nullopt;
            QJsonObject colors;
            // Colours are keyed by name, so of two colours with the same name only the later one
            // remains.
            for (const QJsonValue& color : record.value(QStringLiteral("colors")).toArray())
                colors.insert(color[QStringLiteral("name")].toString(), color.toObject());
            QJsonObject document { { QStringLiteral("color"), colors } };
            // Only the exact query value "true" adds the includesLinkedStyleguides flag.
            if (call.query.queryItemValue(QStringLiteral("includeLinkedStyleguides")) == QLatin1String("true"))
                document.insert(QStringLiteral("includesLinkedStyleguides"), true);
            return QJsonDocument(document).toJson(QJsonDocument::Compact);
        };
        m_router.add("GET", QStringLiteral("api/%1/{id}/designTokens").arg(plural), Access::Session,
            [kind, tokens](HttpCall& call) {
                const auto document = tokens(call);
                return document ? HttpReply::jsonText(*document) : notFound(kind);
            });
        m_router.add("GET", QStringLiteral("api/%1/{id}/designTokens/download").arg(plural), Access::Session,
            [kind, tokens](HttpCall& call) {
                const auto document = tokens(call);
                if (!document)
                    return notFound(kind);
                // The body is the same compact JSON as the plain GET; only the content type and
                // the Content-Disposition header differ.
                HttpReply reply = HttpReply::jsonText(*document);
                reply.contentType = QByteArrayLiteral("application/zip");
                reply.headers.append({ QByteArrayLiteral("Content-Disposition"),
                    QByteArrayLiteral("attachment; filename=\"design-tokens.zip\"") });
                return reply;
            });

        // The workspace a barrel belongs to, as a partial record.
        m_router.add("GET", QStringLiteral("api/%1/{id}/organization").arg(plural), Access::Session,
            [this, kind](HttpCall& call) {
                const QString id = call.parameters.value(QStringLiteral("id"));
                const QJsonObject record = object(m_store->record(kind, id));
                if (record.isEmpty() || !m_store->isMember(kind, id, call.userId))
                    return notFound(kind);
                const QByteArray organization
                    = m_store->record(QStringLiteral("organization"), record.value(QStringLiteral("organization")).toString());
                // A workspace that is not stored gives a 404 naming the workspace rather than the
                // barrel; otherwise its stored bytes are returned as they are.
                if (organization.isEmpty())
                    return notFound(QStringLiteral("workspace"));
                return HttpReply::jsonText(organization);
            });
    }

    // The screens' versions, newest first, with their number.
    const auto versions = [this](const QString& kind) {
        // One handler is built per kind; the screen's stored parent must be this barrel, so a
        // member cannot read a screen of another barrel through it.
        return [this, kind](HttpCall& call) {
            const QString id = call.parameters.value(QStringLiteral("id"));
            const QString screenId = call.parameters.value(QStringLiteral("screen"));
            if (!m_store->isMember(kind, id, call.userId) || m_store->parent(QStringLiteral("screen"), screenId) != id)
                return notFound(QStringLiteral("screen"));
            std::vector<QJsonObject> stored;
            for (const QByteArray& json : m_store->records(QStringLiteral("version"), screenId))
                stored.push_back(object(json));
            // created values are compared as strings in descending order, which puts timestamps in
            // one fixed-width format such as ISO 8601 newest first.
            std::sort(stored.begin(), stored.end(), [](const QJsonObject& a, const QJsonObject& b) {
                return a.value(QStringLiteral("created")).toString() > b.value(QStringLiteral("created")).toString();
            });
            QJsonArray list;
            for (const QJsonObject& version : stored)
                list.append(version);
            // totalVersionCount equals the length of the returned list, since nothing is paged.
            return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("versions"), list },
                { QStringLiteral("totalVersionCount"), list.size() } }));
        };
    };
    m_router.add("GET", QStringLiteral("api/v2/projects/{id}/screens/{screen}/versions"), Access::Session, versions(project));
    m_router.add("GET", QStringLiteral("api/styleguides/{id}/screens/{screen}/versions"), Access::Session,
        versions(styleguide));

    // Flows: the list, and one flow in full.
    m_router.add("GET", QStringLiteral("api/projects/{id}/flows"), Access::Session, [this](HttpCall& call) {
        const QString id = call.parameters.value(QStringLiteral("id"));
        if (!m_store->isMember(project, id, call.userId))
            return notFound(project);
        QJsonArray flows;
        for (const QByteArray& json : m_store->records(QStringLiteral("flow"), id)) {
            QJsonObject flow = object(json);
            // The list leaves out nodes, connectors and groups; the single-flow route below
            // returns them.
            flow.remove(QStringLiteral("nodes"));
            flow.remove(QStringLiteral("connectors"));
            flow.remove(QStringLiteral("groups"));
            flows.append(flow);
        }
        return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("flows"), flows } }));
    });
    m_router.add("GET", QStringLiteral("api/v3/projects/{id}/flows/{flow}"), Access::Session, [this](HttpCall& call) {
        const QString id = call.parameters.value(QStringLiteral("id"));
        const QString flowId = call.parameters.value(QStringLiteral("flow"));
        // The flow's stored parent must be this project, so a member cannot read another project's
        // flow through it.
        if (!m_store->isMember(project, id, call.userId) || m_store->parent(QStringLiteral("flow"), flowId) != id)
            return notFound(QStringLiteral("flow"));
        return HttpReply::jsonText(m_store->record(QStringLiteral("flow"), flowId));
    });

    // A full copy of a barrel for its preview: members of its workspace may look before joining.
    m_router.add("GET", QStringLiteral("api/v2/projects/{id}"), Access::Session, [this](HttpCall& call) {
        const QString id = call.parameters.value(QStringLiteral("id"));
        const QByteArray json = m_store->record(project, id);
        const QString organizationId = object(json).value(QStringLiteral("organization")).toString();
        // Members of the project's workspace get the full record too, even before they join; a
        // project without a workspace id is open only to its own members.
        if (json.isEmpty()
            || !(m_store->isMember(project, id, call.userId)
                || (!organizationId.isEmpty() && m_store->isMember(QStringLiteral("organization"), organizationId, call.userId))))
            return notFound(project);
        return HttpReply::jsonText(json);
    });

    // Upload credentials for exports: both actions, and at least one barrel the caller belongs to.
    m_router.add("POST", QStringLiteral("api/export/credentials"), Access::Session, [this](HttpCall& call) {
        QJsonObject body;
        // actions must equal this two-item array exactly and in this order; ["PutObject",
        // "GetObject"] or any extra action is refused.
        if (!call.jsonObject(body)
            || body.value(QStringLiteral("actions")).toArray()
                != QJsonArray { QStringLiteral("GetObject"), QStringLiteral("PutObject") })
            return badRequest(QStringLiteral("{\"actions\": [\"GetObject\", \"PutObject\"], ...}"));
        // Every id listed under "projects" and "styleguides" must name a barrel the caller belongs
        // to; the first that does not gives 404.
        for (const QString& kind : { project, styleguide }) {
            for (const QJsonValue& id : body.value(kind + QLatin1Char('s')).toArray()) {
                if (!m_store->isMember(kind, id.toString(), call.userId))
                    return notFound(kind);
            }
        }
        // Each successful call returns the same fixed values; nothing is stored or tied to the
        // listed barrels.
        return HttpReply::json(QJsonDocument(QJsonObject { { QStringLiteral("accessKeyId"), QStringLiteral("STANDINKEY") },
            { QStringLiteral("secretAccessKey"), QStringLiteral("standin-secret") },
            { QStringLiteral("sessionToken"), QStringLiteral("standin-session") },
            { QStringLiteral("expiration"), QStringLiteral("2030-01-01T00:00:00.000Z") } }));
    });
}

} // namespace Moxary::Standin
