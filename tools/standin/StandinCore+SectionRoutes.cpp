/*
 * Keeps workspace (organization) sections, project sections, their child lists and connected
 * components as arrays inside the owning organization or project record. onRecord loads that
 * record for a member, lets a change function edit the parsed object, and stores it again only
 * when the reply succeeds. onSection narrows such a change to the one section named in the path.
 * Workspace sections also have a "sectionIds" list that fixes their order; ordered() rebuilds
 * "sections" from it. Project sections form a tree through their "parent" fields, and subtree
 * collects a section with everything below it. A listed project or screen sits in one section
 * only: takenOut removes it everywhere before placeInto puts it in one place.
 */
#include "StandinCore.h"
#include "StandinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <functional>
#include <utility>
#include <vector>

namespace Moxary::Standin {

namespace {

// The kind strings under which the store files organization and project records.
const QString organizationKind = QStringLiteral("organization");
const QString projectKind = QStringLiteral("project");

QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

QByteArray compact(const QJsonObject& value)
{
    return QJsonDocument(value).toJson(QJsonDocument::Compact);
}

QString newIdentifier()
{
    // Each pass formats one random 32-bit value as 8 hexadecimal digits padded with zeros (0x1a
    // becomes "0000001a"). Three passes give 24 digits.
    QString id;
    for (int i = 0; i < 3; ++i)
        id += QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    return id;
}

HttpReply missing(const QString& what)
{
    // Strangers are answered as if the thing did not exist.
    return HttpReply::error(404, QStringLiteral("Not found"), QStringLiteral("The %1 does not exist.").arg(what));
}

HttpReply badRequest(const QString& message)
{
    return HttpReply::error(400, QStringLiteral("Bad request"), message);
}

// Entries may be objects matched on "_id" or bare identifier strings. The first match wins, and
// the result is -1 when nothing matches.
int indexOfId(const QJsonArray& list, const QString& id)
{
    for (int i = 0; i < list.size(); ++i) {
        const QJsonValue value = list.at(i);
        if ((value.isObject() ? value[QStringLiteral("_id")].toString() : value.toString()) == id)
            return i;
    }
    return -1;
}

// An index from a body: an integer clamped to [0, count]; nothing when absent or not a number.
std::optional<int> position(const QJsonObject& body, const QString& key, int count)
{
    const QJsonValue value = body.value(key);
    if (!value.isDouble())
        return std::nullopt;
    // QJsonValue::toInt returns 0 for a number that is not whole. With a count of 3, for example,
    // 7 gives 3, -2 gives 0 and 1.5 gives 0.
    return std::clamp(value.toInt(), 0, count);
}

// The list is taken by value and returned changed. The clamp turns an index out of range into a
// prepend or an append.
QJsonArray insertAt(QJsonArray list, int index, const QJsonValue& value)
{
    list.insert(std::clamp(index, 0, static_cast<int>(list.size())), value);
    return list;
}

// The workspace's sections in the order of its identifier list.
QJsonArray ordered(const QJsonArray& sections, const QJsonArray& order)
{
    QJsonArray result;
    for (const QJsonValue& id : order) {
        const int at = indexOfId(sections, id.toString());
        if (at >= 0)
            result.append(sections.at(at));
    }
    return result;
}

// Keeps the entries whose identifier, from "_id" or the bare string, is not in the list. The
// original order is kept.
QJsonArray without(const QJsonArray& list, const QStringList& ids)
{
    QJsonArray result;
    for (const QJsonValue& value : list) {
        if (!ids.contains(value.isObject() ? value[QStringLiteral("_id")].toString() : value.toString()))
            result.append(value);
    }
    return result;
}

// Entries that are not strings become empty strings.
QStringList strings(const QJsonValue& value)
{
    QStringList result;
    for (const QJsonValue& item : value.toArray())
        result.append(item.toString());
    return result;
}

// Takes the identifiers out of the list under `key` of every section: an item stands in one only.
QJsonArray takenOut(const QJsonArray& sections, const QString& key, const QStringList& ids)
{
    QJsonArray result;
    for (const QJsonValue& value : sections) {
        QJsonObject section = value.toObject();
        section.insert(key, without(section.value(key).toArray(), ids));
        result.append(section);
    }
    return result;
}

// Puts the identifiers, in their order, into the list under `key` of one section at the body's
// "index" (the end when absent).
void placeInto(QJsonArray& sections, int at, const QString& key, const QStringList& ids, const QJsonObject& body,
    const QString& indexKey)
{
    QJsonObject target = sections.at(at).toObject();
    QJsonArray list = target.value(key).toArray();
    const int index = position(body, indexKey, list.size()).value_or(list.size());
    for (int i = static_cast<int>(ids.size()) - 1; i >= 0; --i)
        list = insertAt(list, index, ids.at(i));
    target.insert(key, list);
    sections.replace(at, target);
}

// The body's values of these keys that have the expected type replace the record's.
void copyFields(const QJsonObject& body, QJsonObject& record, const std::vector<std::pair<const char*, QJsonValue::Type>>& fields)
{
    // A key that is absent or of another type is skipped without error, so a null never clears a
    // field.
    for (const auto& [key, type] : fields) {
        const QString name = QLatin1String(key);
        if (body.value(name).type() == type)
            record.insert(name, body.value(name));
    }
}

// The reply is 204 even when neither field was sent with the right type and nothing changed.
HttpReply renameSection(QJsonObject& section, const HttpCall& call)
{
    QJsonObject body;
    if (!call.jsonObject(body))
        return badRequest(QStringLiteral("The body is not a JSON object."));
    copyFields(body, section, { { "name", QJsonValue::String }, { "description", QJsonValue::String } });
    return HttpReply::empty(204);
}

// The child records kept in a list under `key` of their owner (links, workflow statuses).
HttpReply appendChild(QJsonObject& owner, const QString& key, QJsonObject child)
{
    child.insert(QStringLiteral("_id"), newIdentifier());
    QJsonArray list = owner.value(key).toArray();
    list.append(child);
    owner.insert(key, list);
    return HttpReply::json(QJsonDocument(child), 201);
}

HttpReply updateChild(QJsonObject& owner, const QString& key, const QString& id, const HttpCall& call,
    const std::vector<std::pair<const char*, QJsonValue::Type>>& fields, const QString& what)
{
    QJsonArray list = owner.value(key).toArray();
    const int at = indexOfId(list, id);
    // An unknown child is reported before the body is read, so a bad body for a missing child
    // still gets 404.
    if (at < 0)
        return missing(what);
    QJsonObject body;
    if (!call.jsonObject(body))
        return badRequest(QStringLiteral("The body is not a JSON object."));
    QJsonObject child = list.at(at).toObject();
    copyFields(body, child, fields);
    list.replace(at, child);
    owner.insert(key, list);
    return HttpReply::empty(204);
}

HttpReply removeChild(QJsonObject& owner, const QString& key, const QString& id, const QString& what)
{
    // The child is found by identifier first, so that an unknown one gets 404 rather than an
    // unchanged store.
    const QJsonArray list = owner.value(key).toArray();
    if (indexOfId(list, id) < 0)
        return missing(what);
    owner.insert(key, without(list, { id }));
    return HttpReply::empty(204);
}

} // namespace

void StandinCore::installSectionRoutes()
{
    using Access = Router::Access;

    // Runs `change` on a record of `kind` that the caller belongs to and stores what it leaves
    // when it succeeds; strangers are told the record does not exist.
    using Change = std::function<HttpReply(QJsonObject&, HttpCall&)>;
    // Built in three steps: kind and wording, then the change, then the handler. Membership is
    // checked on the record's own kind and identifier from the path's "id".
    const auto onRecord = [this](const QString& kind, const QString& what) {
        return [this, kind, what](Change change) {
            return [this, kind, what, change](HttpCall& call) {
                const QString id = call.parameters.value(QStringLiteral("id"));
                const QByteArray json = m_store->record(kind, id);
                if (json.isEmpty() || !m_store->isMember(kind, id, call.userId))
                    return missing(what);
                QJsonObject record = object(json);
                HttpReply reply = change(record, call);
                // The change has already edited the parsed copy. Storing it only below status 300
                // means a 400 or 404 part-way through leaves the stored record as it was.
                if (reply.status < 300)
                    m_store->updateRecord(kind, id, compact(record));
                return reply;
            };
        };
    };
    const auto onOrganization = onRecord(organizationKind, QStringLiteral("workspace"));
    const auto onProject = onRecord(projectKind, QStringLiteral("project"));
    // Finds the path's "sid" in the record's "sections" array, or returns -1.
    const auto sectionAt = [](const QJsonObject& record, const HttpCall& call) {
        return indexOfId(record.value(QStringLiteral("sections")).toArray(), call.parameters.value(QStringLiteral("sid")));
    };
    // Changes the one section named in the path, in place, inside a record that `wrap` opens.
    const auto onSection = [sectionAt](const auto& wrap) {
        return [wrap, sectionAt](Change change) {
            return wrap([sectionAt, change](QJsonObject& record, HttpCall& call) {
                QJsonArray sections = record.value(QStringLiteral("sections")).toArray();
                const int at = sectionAt(record, call);
                if (at < 0)
                    return missing(QStringLiteral("section"));
                QJsonObject section = sections.at(at).toObject();
                HttpReply reply = change(section, call);
                // The edited section is written back even when the change failed. The outer status
                // check then keeps a failed change out of the store.
                sections.replace(at, section);
                record.insert(QStringLiteral("sections"), sections);
                return reply;
            });
        };
    };
    const auto onWorkspaceSection = onSection(onOrganization);
    const auto onProjectSection = onSection(onProject);

    // Workspace sections. "order" comes before "{sid}": the router takes the first match.
    m_router.add("PUT", QStringLiteral("api/organizations/{id}/sections/order"), Access::Session,
        onOrganization([](QJsonObject& record, HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("sections")).isArray())
                return badRequest(QStringLiteral("\"sections\" is missing."));
            // The moving identifiers are first taken out of the order, and the index then counts
            // within what remains. For example, [A,B,C] with [C] moved to 0 gives [C,A,B].
            const QStringList moving = strings(body.value(QStringLiteral("sections")));
            QJsonArray order = without(record.value(QStringLiteral("sectionIds")).toArray(), moving);
            const auto index = position(body, QStringLiteral("index"), order.size());
            if (!index)
                return badRequest(QStringLiteral("\"index\" is missing."));
            for (int i = static_cast<int>(moving.size()) - 1; i >= 0; --i)
                order = insertAt(order, *index, moving.at(i));
            record.insert(QStringLiteral("sectionIds"), order);
            // Sections are put in the new order, and a section whose identifier is not in
            // "sectionIds" is left out of the record.
            record.insert(QStringLiteral("sections"), ordered(record.value(QStringLiteral("sections")).toArray(), order));
            return HttpReply::empty(204);
        }));
    m_router.add("GET", QStringLiteral("api/organizations/{id}/sections/{sid}"), Access::Session,
        onOrganization([sectionAt](QJsonObject& record, HttpCall& call) {
            const int at = sectionAt(record, call);
            if (at < 0)
                return missing(QStringLiteral("section"));
            const QString sid = call.parameters.value(QStringLiteral("sid"));
            // A section that is in "sections" but not in "sectionIds" is reported at index 0.
            const int index = indexOfId(record.value(QStringLiteral("sectionIds")).toArray(), sid);
            return HttpReply::json(QJsonDocument(
                QJsonObject { { QStringLiteral("section"), record.value(QStringLiteral("sections")).toArray().at(at) },
                    { QStringLiteral("index"), std::max(index, 0) } }));
        }));
    m_router.add("POST", QStringLiteral("api/organizations/{id}/sections"), Access::Session,
        onOrganization([](QJsonObject& record, HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("name")).isString())
                return badRequest(QStringLiteral("\"name\" is missing."));
            QJsonArray order = record.value(QStringLiteral("sectionIds")).toArray();
            const auto index = position(body, QStringLiteral("index"), order.size());
            // Links and projects are taken as sent. A missing or non-array value becomes an empty
            // list.
            QJsonObject section { { QStringLiteral("_id"), newIdentifier() }, { QStringLiteral("name"), body.value(QStringLiteral("name")) },
                { QStringLiteral("links"), body.value(QStringLiteral("links")).toArray() },
                { QStringLiteral("projects"), body.value(QStringLiteral("projects")).toArray() } };
            if (body.value(QStringLiteral("description")).isString())
                section.insert(QStringLiteral("description"), body.value(QStringLiteral("description")));
            // The new section's projects are first removed from every other section, so each
            // project stays in one section.
            QJsonArray sections = takenOut(record.value(QStringLiteral("sections")).toArray(), QStringLiteral("projects"),
                strings(section.value(QStringLiteral("projects"))));
            sections.append(section);
            // Without an "index" the new section goes last in the order.
            order = insertAt(order, index.value_or(order.size()), section.value(QStringLiteral("_id")));
            record.insert(QStringLiteral("sectionIds"), order);
            record.insert(QStringLiteral("sections"), ordered(sections, order));
            return HttpReply::json(QJsonDocument(section), 201);
        }));
    m_router.add("PUT", QStringLiteral("api/organizations/{id}/sections/{sid}"), Access::Session,
        onWorkspaceSection([](QJsonObject& section, HttpCall& call) { return renameSection(section, call); }));
    m_router.add("DELETE", QStringLiteral("api/organizations/{id}/sections/{sid}"), Access::Session,
        onOrganization([sectionAt](QJsonObject& record, HttpCall& call) {
            QJsonArray sections = record.value(QStringLiteral("sections")).toArray();
            const int at = sectionAt(record, call);
            if (at < 0)
                return missing(QStringLiteral("section"));
            // The deleted section's projects join the first section.
            const QJsonArray projects = sections.at(at)[QStringLiteral("projects")].toArray();
            // When the last section is deleted there is no first section left, so its projects are
            // not kept in any section.
            sections.removeAt(at);
            if (!sections.isEmpty()) {
                QJsonObject first = sections.at(0).toObject();
                QJsonArray list = first.value(QStringLiteral("projects")).toArray();
                for (const QJsonValue& project : projects)
                    list.append(project);
                first.insert(QStringLiteral("projects"), list);
                sections.replace(0, first);
            }
            record.insert(QStringLiteral("sections"), sections);
            // The identifier is also removed from the order, so "sectionIds" keeps matching
            // "sections".
            record.insert(QStringLiteral("sectionIds"),
                without(record.value(QStringLiteral("sectionIds")).toArray(), { call.parameters.value(QStringLiteral("sid")) }));
            return HttpReply::empty(204);
        }));
    m_router.add("PUT", QStringLiteral("api/organizations/{id}/sections/{sid}/projects"), Access::Session,
        onOrganization([sectionAt](QJsonObject& record, HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("projects")).isArray())
                return badRequest(QStringLiteral("\"projects\" is missing."));
            const int at = sectionAt(record, call);
            if (at < 0)
                return missing(QStringLiteral("section"));
            const QStringList projects = strings(body.value(QStringLiteral("projects")));
            // The target section is cleared of the listed projects too. Projects already there
            // therefore move to the new index instead of appearing twice.
            QJsonArray sections = takenOut(record.value(QStringLiteral("sections")).toArray(), QStringLiteral("projects"), projects);
            placeInto(sections, at, QStringLiteral("projects"), projects, body, QStringLiteral("index"));
            record.insert(QStringLiteral("sections"), sections);
            return HttpReply::empty(204);
        }));
    // Child lists with their own identifiers: a section's links, a workspace's workflow statuses.
    // Creating needs the first field; the fields of the right type replace the stored ones.
    using Fields = std::vector<std::pair<const char*, QJsonValue::Type>>;
    // Registers POST on the path and PUT and DELETE on path/{child}, all through `wrap`. On create
    // only the first field must be text; the others are copied whatever their type. An absent
    // field is an undefined value, which QJsonObject::insert does not store.
    const auto addChildRoutes = [this](const QString& path, const auto& wrap, const QString& key, const QString& what,
                                    const Fields& fields) {
        m_router.add("POST", path, Access::Session, wrap([key, fields](QJsonObject& owner, HttpCall& call) {
            QJsonObject body;
            const QString required = QLatin1String(fields.front().first);
            if (!call.jsonObject(body) || !body.value(required).isString())
                return badRequest(QStringLiteral("\"%1\" is missing.").arg(required));
            QJsonObject child;
            for (const auto& [field, type] : fields)
                child.insert(QLatin1String(field), body.value(QLatin1String(field)));
            return appendChild(owner, key, child);
        }));
        const QString one = path + QStringLiteral("/{child}");
        m_router.add("PUT", one, Access::Session, wrap([key, what, fields](QJsonObject& owner, HttpCall& call) {
            return updateChild(owner, key, call.parameters.value(QStringLiteral("child")), call, fields, what);
        }));
        m_router.add("DELETE", one, Access::Session, wrap([key, what](QJsonObject& owner, HttpCall& call) {
            return removeChild(owner, key, call.parameters.value(QStringLiteral("child")), what);
        }));
    };
    // A section's links are edited inside a workspace section. Creating one needs "url" as text.
    addChildRoutes(QStringLiteral("api/organizations/{id}/sections/{sid}/links"), onWorkspaceSection, QStringLiteral("links"),
        QStringLiteral("link"), { { "url", QJsonValue::String }, { "title", QJsonValue::String } });
    // Workflow statuses sit directly on the organization record. Creating one needs "name"; on
    // update, "color" is replaced only by an object.
    addChildRoutes(QStringLiteral("api/organizations/{id}/workflowStatuses"), onOrganization,
        QStringLiteral("workflowStatuses"), QStringLiteral("workflow status"),
        { { "name", QJsonValue::String }, { "color", QJsonValue::Object } });

    // Project sections, kept in the project's record; siblings keep their array order.
    // The section and everything below it, by identifier.
    const auto subtree = [](const QJsonArray& sections, const QString& root) {
        QStringList ids { root };
        for (int i = 0; i < ids.size(); ++i) {
            for (const QJsonValue& value : sections) {
                const QString id = value[QStringLiteral("_id")].toString();
                if (value[QStringLiteral("parent")].toString() == ids.at(i) && !ids.contains(id))
                    ids.append(id);
            }
        }
        return ids;
    };

    m_router.add("PUT", QStringLiteral("api/v2/projects/{id}/sections/order"), Access::Session,
        onProject([subtree](QJsonObject& record, HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("sections")).isArray())
                return badRequest(QStringLiteral("\"sections\" is missing."));
            QJsonArray sections = record.value(QStringLiteral("sections")).toArray();
            const QStringList moving = strings(body.value(QStringLiteral("sections")));
            const QString parent = body.value(QStringLiteral("parent")).toString();
            // A section may not move under itself or under anything below it. An empty parent
            // means the top level and is always allowed.
            for (const QString& id : moving) {
                if (!parent.isEmpty() && subtree(sections, id).contains(parent))
                    return badRequest(QStringLiteral("A section cannot move below itself."));
            }
            QJsonArray moved;
            for (const QString& id : moving) {
                const int at = indexOfId(sections, id);
                if (at < 0)
                    return missing(QStringLiteral("section"));
                QJsonObject section = sections.at(at).toObject();
                // Top-level sections carry no "parent" field. Their missing parent reads as an
                // empty string, which matches an empty requested parent in the sibling scan below.
                if (parent.isEmpty())
                    section.remove(QStringLiteral("parent"));
                else
                    section.insert(QStringLiteral("parent"), parent);
                moved.append(section);
            }
            sections = without(sections, moving);
            // "to" counts among the siblings under the new parent.
            QList<int> siblings;
            // Records the array positions of the remaining sections that have the new parent.
            for (int i = 0; i < sections.size(); ++i) {
                if (sections.at(i)[QStringLiteral("parent")].toString() == parent)
                    siblings.append(i);
            }
            const int to = position(body, QStringLiteral("to"), siblings.size()).value_or(siblings.size());
            // "to" names the sibling to insert before. For example, with siblings at array
            // positions [0,3], to=1 inserts at 3, while to=2 or an absent "to" appends at the end
            // of the array. The moved sections keep the order they were sent in.
            int at = to < siblings.size() ? siblings.at(to) : sections.size();
            for (const QJsonValue& section : moved)
                sections.insert(at++, section);
            record.insert(QStringLiteral("sections"), sections);
            return HttpReply::empty(204);
        }));
    m_router.add("POST", QStringLiteral("api/v2/projects/{id}/sections"), Access::Session,
        onProject([](QJsonObject& record, HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("name")).isString())
                return badRequest(QStringLiteral("\"name\" is missing."));
            // The whole body becomes the section, except "index"; the new section is always
            // appended at the end of the array.
            QJsonObject section = body;
            section.remove(QStringLiteral("index"));
            section.insert(QStringLiteral("_id"), newIdentifier());
            // The new section's screens are first removed from every other section.
            QJsonArray sections = takenOut(record.value(QStringLiteral("sections")).toArray(), QStringLiteral("screens"),
                strings(body.value(QStringLiteral("screens"))));
            sections.append(section);
            record.insert(QStringLiteral("sections"), sections);
            return HttpReply::json(QJsonDocument(section), 201);
        }));
    m_router.add("PUT", QStringLiteral("api/projects/{id}/sections/{sid}"), Access::Session,
        onProjectSection([](QJsonObject& section, HttpCall& call) { return renameSection(section, call); }));
    m_router.add("PUT", QStringLiteral("api/v3/projects/{id}/sections/{sid}/screens"), Access::Session,
        onProject([sectionAt](QJsonObject& record, HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("items")).isArray())
                return badRequest(QStringLiteral("\"items\" is missing."));
            const int at = sectionAt(record, call);
            if (at < 0)
                return missing(QStringLiteral("section"));
            QStringList screens;
            // Only items of type "screen" are placed; variant groups in the list are ignored.
            for (const QJsonValue& item : body.value(QStringLiteral("items")).toArray()) {
                if (item[QStringLiteral("type")].toString() == QLatin1String("screen"))
                    screens.append(item[QStringLiteral("_id")].toString());
            }
            // As with workspace projects, the target section is cleared too, so screens already
            // there move to the new index.
            QJsonArray sections = takenOut(record.value(QStringLiteral("sections")).toArray(), QStringLiteral("screens"), screens);
            placeInto(sections, at, QStringLiteral("screens"), screens, body, QStringLiteral("index"));
            record.insert(QStringLiteral("sections"), sections);
            return HttpReply::empty(204);
        }));
    m_router.add("POST", QStringLiteral("api/v2/projects/{id}/sections/{sid}/transfer"), Access::Session,
        onProject([this, sectionAt, subtree](QJsonObject& record, HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("targetPid")).isString())
                return badRequest(QStringLiteral("\"targetPid\" is missing."));
            const QString targetId = body.value(QStringLiteral("targetPid")).toString();
            const QByteArray targetJson = m_store->record(projectKind, targetId);
            // The target project must exist and have the caller as a member, just like the source
            // project that onProject checks.
            if (targetJson.isEmpty() || !m_store->isMember(projectKind, targetId, call.userId))
                return missing(QStringLiteral("target project"));
            if (sectionAt(record, call) < 0)
                return missing(QStringLiteral("section"));
            QJsonArray sections = record.value(QStringLiteral("sections")).toArray();
            // The path's section and all sections below it move, in the order they had in the
            // source array.
            const QStringList moving = subtree(sections, call.parameters.value(QStringLiteral("sid")));
            QJsonObject target = object(targetJson);
            QJsonArray targetSections = target.value(QStringLiteral("sections")).toArray();
            for (const QJsonValue& section : sections) {
                if (moving.contains(section[QStringLiteral("_id")].toString()))
                    targetSections.append(section);
            }
            target.insert(QStringLiteral("sections"), targetSections);
            // The target is stored at once, while the source record is stored by onProject only
            // after this 204.
            m_store->updateRecord(projectKind, targetId, compact(target));
            record.insert(QStringLiteral("sections"), without(sections, moving));
            return HttpReply::empty(204);
        }));
    m_router.add("DELETE", QStringLiteral("api/v2/projects/{id}/sections/{sid}"), Access::Session,
        onProject([sectionAt, subtree](QJsonObject& record, HttpCall& call) {
            if (sectionAt(record, call) < 0)
                return missing(QStringLiteral("section"));
            const QJsonArray sections = record.value(QStringLiteral("sections")).toArray();
            // Deleting removes the section and every section below it, together with the screen
            // lists they held.
            record.insert(QStringLiteral("sections"),
                without(sections, subtree(sections, call.parameters.value(QStringLiteral("sid")))));
            return HttpReply::empty(204);
        }));

    // Connected components and their settings, kept in the barrel's record.
    for (const QString& kind : { QStringLiteral("project"), QStringLiteral("styleguide") }) {
        const QString base = QStringLiteral("api/v3/%1s/{id}/connectedcomponents").arg(kind);
        // The kind serves as both the store kind and the word in the 404 text, and membership is
        // checked on that kind.
        const auto onBarrel = onRecord(kind, kind);
        m_router.add("PUT", base, Access::Session, onBarrel([](QJsonObject& record, HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("metadata")).isObject())
                return badRequest(QStringLiteral("\"metadata\" is missing."));
            record.insert(QStringLiteral("connectedComponentsMetadata"), body.value(QStringLiteral("metadata")));
            return HttpReply::empty(204);
        }));
        // Clearing removes both the metadata and the stored component items.
        m_router.add("DELETE", base, Access::Session, onBarrel([](QJsonObject& record, HttpCall&) {
            record.remove(QStringLiteral("connectedComponentsMetadata"));
            record.remove(QStringLiteral("connectedComponentItems"));
            return HttpReply::empty(204);
        }));
        m_router.add("POST", base + QStringLiteral("/items/bulk"), Access::Session,
            onBarrel([](QJsonObject& record, HttpCall& call) {
                QJsonObject body;
                if (!call.jsonObject(body) || !body.value(QStringLiteral("items")).isArray())
                    return badRequest(QStringLiteral("\"items\" is missing."));
                QJsonArray stored = record.value(QStringLiteral("connectedComponentItems")).toArray();
                QJsonArray created;
                QJsonArray deleted;
                // Operations run in order. A create gets a fresh identifier, and a delete of an
                // unknown identifier is skipped without error.
                for (const QJsonValue& item : body.value(QStringLiteral("items")).toArray()) {
                    const QString operation = item[QStringLiteral("operation")].toString();
                    if (operation == QLatin1String("create") && item[QStringLiteral("item")].isObject()) {
                        QJsonObject component = item[QStringLiteral("item")].toObject();
                        component.insert(QStringLiteral("_id"), newIdentifier());
                        stored.append(component);
                        created.append(component);
                    } else if (operation == QLatin1String("delete")) {
                        const QString id = item[QStringLiteral("_id")].toString();
                        if (indexOfId(stored, id) >= 0) {
                            stored = without(stored, { id });
                            deleted.append(id);
                        }
                    } else {
                        // Any other operation, and a create without an object "item", ends with
                        // 400. Creates and deletes earlier in the list are then not stored either.
                        return badRequest(QStringLiteral("Unknown operation."));
                    }
                }
                record.insert(QStringLiteral("connectedComponentItems"), stored);
                // The reply lists the created items with their new identifiers and the identifiers
                // that were actually deleted.
                return HttpReply::json(QJsonDocument(QJsonObject {
                    { QStringLiteral("createdItems"), created }, { QStringLiteral("deletedItemIds"), deleted } }));
            }));
    }
}

} // namespace Moxary::Standin
