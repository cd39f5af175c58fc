/*
 * Serves tag, tag-group and extension routes over the store's project, screen and styleguide
 * records. Tags and tag groups live as arrays inside a project's record, and each group lists its
 * tags' ids, while screen records keep their own tags arrays; the handlers keep these three in
 * step. Handlers load the project through load or locate, edit local JSON copies, and save the
 * project before they touch any screen. A handler that fails a check returns before save, so
 * nothing it changed in memory is written.
 */
#include "StandinCore.h"
#include "StandinStore.h"

#include <QCollator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>

namespace Moxary::Standin {

namespace {

// Store kinds and record keys shared by every handler below.
const QString projectKind = QStringLiteral("project");
const QString screenKind = QStringLiteral("screen");
const QString idKey = QStringLiteral("_id");
const QString tagsKey = QStringLiteral("tags");
const QString tagGroupsKey = QStringLiteral("tagGroups");
const QString extensionsKey = QStringLiteral("extensions");

// Text that is empty or not a JSON object parses to an empty object, which the handlers treat as a
// missing record.
QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

QByteArray compact(const QJsonObject& record)
{
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

HttpReply notFound(const QString& what)
{
    // For example notFound(projectKind) reads "The project does not exist.".
    return HttpReply::error(404, QStringLiteral("Not found"), QStringLiteral("The %1 does not exist.").arg(what));
}

HttpReply badRequest(const QString& expected)
{
    // The argument describes the body shape the caller should send and follows "Expected " in the
    // message.
    return HttpReply::error(400, QStringLiteral("Bad request"), QStringLiteral("Expected %1.").arg(expected));
}

QString newIdentifier()
{
    // Twenty-four hexadecimal digits, as the service's identifiers have.
    return QUuid::createUuid().toString(QUuid::Id128).left(24);
}

// Position of the first object whose _id equals id, or -1; entries that are not objects read as an
// empty _id.
qsizetype indexById(const QJsonArray& array, const QString& id)
{
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (array.at(i)[idKey].toString() == id)
            return i;
    }
    return -1;
}

// Returns a new array with every entry equal to value dropped, so ["t1","t2","t1"] without "t1" is
// ["t2"].
QJsonArray without(const QJsonArray& array, const QString& value)
{
    QJsonArray kept;
    for (const QJsonValue& item : array) {
        if (item.toString() != value)
            kept.append(item);
    }
    return kept;
}

// True for an array whose entries are all strings, including an empty array; false for anything
// that is not an array.
bool isStringArray(const QJsonValue& value)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    return std::all_of(array.begin(), array.end(), [](const QJsonValue& item) { return item.isString(); });
}

// Extra keys are allowed; a missing or non-numeric component, or a value that is not an object,
// fails.
bool isColor(const QJsonValue& value)
{
    static const char* const components[] = { "r", "g", "b", "a" };
    const QJsonObject color = value.toObject();
    return value.isObject() && std::all_of(std::begin(components), std::end(components), [&](const char* key) {
        return color.value(QLatin1String(key)).isDouble();
    });
}

// Keys after one another for a list walked from its start: "a0" ... "az", then "b00" ...
QString sequentialKey(qsizetype index)
{
    // Sixty-two digits in ASCII order, so keys with the same leading letter compare as text in
    // index order, and every "a" key sorts before every "b" key.
    static const QString digits
        = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    if (index < digits.size())
        return QStringLiteral("a") + digits.at(index);
    // Past the first 62, keys get a "b" and two digits: index 62 gives "b00", 63 gives "b01" and
    // 124 gives "b10".
    index -= digits.size();
    return QStringLiteral("b") + digits.at(index / digits.size() % digits.size()) + digits.at(index % digits.size());
}

} // namespace

void StandinCore::installTagRoutes()
{
    using Access = Router::Access;

    // Every route works on a project the caller belongs to; its tags and tag groups live in the
    // project record, and screens list their tags in their own records.
    struct Loaded
    {
        // The project id from the path and its parsed record, which handlers edit in place and
        // save writes back.
        QString id;
        QJsonObject record;
    };
    // A missing project and a project the caller does not belong to both give nullopt, which every
    // route answers with the same project 404.
    const auto load = [this](HttpCall& call) -> std::optional<Loaded> {
        const QString id = call.parameters.value(QStringLiteral("id"));
        QJsonObject record = object(m_store->record(projectKind, id));
        if (record.isEmpty() || !m_store->isMember(projectKind, id, call.userId))
            return std::nullopt;
        return Loaded { id, record };
    };
    // Writes the whole project record, so tags and groups are saved together in one write.
    const auto save = [this](const Loaded& project) {
        m_store->updateRecord(projectKind, project.id, compact(project.record));
    };
    // The project with one entry of its tags or tag groups, named by a path parameter; the index
    // is negative when the project has no such entry.
    struct Located
    {
        Loaded project;
        QString id;
        QJsonArray list;
        qsizetype index = -1;
    };
    // Gives nullopt only when load fails. A missing entry still returns the project, with index
    // -1, so callers can answer a tag 404 that differs from the project 404. list is a copy of the
    // record's array and must be inserted back before saving.
    const auto locate = [load](HttpCall& call, const QString& listKey, const QString& parameter) -> std::optional<Located> {
        auto project = load(call);
        if (!project)
            return std::nullopt;
        Located found { *project, call.parameters.value(parameter), project->record.value(listKey).toArray(), -1 };
        found.index = indexById(found.list, found.id);
        return found;
    };
    // Adds or removes one tag on screens of the project; other screens are left alone.
    const auto tagScreens = [this](const QString& projectId, const QString& tagId, const QJsonArray& screenIds, bool adding) {
        // Screens whose parent is another project are skipped. On each kept screen the tag id is
        // removed first and, when adding, appended once, so tagging twice leaves one entry:
        // ["t1","t2"] after adding "t1" becomes ["t2","t1"].
        for (const QJsonValue& value : screenIds) {
            const QString screenId = value.toString();
            if (m_store->parent(screenKind, screenId) != projectId)
                continue;
            QJsonObject screen = object(m_store->record(screenKind, screenId));
            QJsonArray listed = without(screen.value(tagsKey).toArray(), tagId);
            if (adding)
                listed.append(tagId);
            screen.insert(tagsKey, listed);
            // Each screen is written as soon as it changes, so a request that touches many screens
            // makes many store writes.
            m_store->updateRecord(screenKind, screenId, compact(screen));
        }
    };
    // Ids of the screens the store lists under the project, taken from each screen record's _id.
    const auto allScreenIds = [this](const QString& projectId) {
        QJsonArray ids;
        for (const QByteArray& json : m_store->records(screenKind, projectId))
            ids.append(object(json).value(idKey));
        return ids;
    };
    // Lists a tag in one group (or in none) of the project's groups.
    const auto fileTag = [](QJsonObject& record, const QString& tagId, const QString& groupId) {
        // The tag id is removed from every group and appended to the one whose _id equals groupId,
        // so the tag is listed in that group only. The delete route passes an empty groupId to
        // take it out of all of them.
        QJsonArray groups = record.value(tagGroupsKey).toArray();
        for (qsizetype i = 0; i < groups.size(); ++i) {
            QJsonObject group = groups.at(i).toObject();
            QJsonArray listed = without(group.value(tagsKey).toArray(), tagId);
            if (group.value(idKey).toString() == groupId)
                listed.append(tagId);
            group.insert(tagsKey, listed);
            groups.replace(i, group);
        }
        record.insert(tagGroupsKey, groups);
    };

    // A new tag in an existing group, put on the given screens at once.
    m_router.add("POST", QStringLiteral("api/projects/{id}/tags"), Access::Session,
        [load, save, tagScreens, fileTag](HttpCall& call) {
            auto project = load(call);
            if (!project)
                return notFound(projectKind);
            QJsonObject body;
            // name, order and tagGroup must be strings, screens an array of strings, and color,
            // when present, a colour object.
            if (!call.jsonObject(body) || !body.value(QStringLiteral("name")).isString()
                || !body.value(QStringLiteral("order")).isString() || !body.value(QStringLiteral("tagGroup")).isString()
                || !isStringArray(body.value(QStringLiteral("screens")))
                || (body.contains(QStringLiteral("color")) && !isColor(body.value(QStringLiteral("color")))))
                return badRequest(QStringLiteral("{\"name\", \"order\", \"tagGroup\", \"screens\": [id], \"color\"?}"));
            const QString groupId = body.value(QStringLiteral("tagGroup")).toString();
            // The group must already exist; this 404 comes before anything is added.
            if (indexById(project->record.value(tagGroupsKey).toArray(), groupId) < 0)
                return notFound(QStringLiteral("tag group"));
            // Only name, order and the optional colour are copied from the body; screens and
            // tagGroup are used but not stored on the tag.
            QJsonObject tag { { idKey, newIdentifier() }, { QStringLiteral("name"), body.value(QStringLiteral("name")) },
                { QStringLiteral("order"), body.value(QStringLiteral("order")) } };
            if (body.contains(QStringLiteral("color")))
                tag.insert(QStringLiteral("color"), body.value(QStringLiteral("color")));
            QJsonArray tags = project->record.value(tagsKey).toArray();
            tags.append(tag);
            project->record.insert(tagsKey, tags);
            // The tag is filed in its group before the save, so that one write stores both the new
            // tag and its group entry.
            fileTag(project->record, tag.value(idKey).toString(), groupId);
            save(*project);
            // Screens are tagged after the project is saved, and screens of other projects in the
            // list are ignored.
            tagScreens(project->id, tag.value(idKey).toString(), body.value(QStringLiteral("screens")).toArray(), true);
            // Answers 201 with the created tag, including its new _id.
            return HttpReply::json(QJsonDocument(tag), 201);
        });

    // Name, order, group and colour changes of a tag; only the keys sent change.
    m_router.add("PUT", QStringLiteral("api/v2/projects/{id}/tags/{tagId}"), Access::Session,
        [locate, save, fileTag](HttpCall& call) {
            auto found = locate(call, tagsKey, QStringLiteral("tagId"));
            if (!found)
                return notFound(projectKind);
            if (found->index < 0)
                return notFound(QStringLiteral("tag"));
            auto* project = &found->project;
            const QString& tagId = found->id;
            QJsonArray& tags = found->list;
            const qsizetype index = found->index;
            QJsonObject body;
            // Every value must be a string or an object, color must be a colour when present, and
            // an empty body fails. Keys other than name, order, color and tagGroup pass the check
            // but change nothing.
            const bool valid = call.jsonObject(body) && !body.isEmpty()
                && std::all_of(body.begin(), body.end(), [](const QJsonValueRef& value) { return value.isString() || value.isObject(); })
                && (!body.contains(QStringLiteral("color")) || isColor(body.value(QStringLiteral("color"))));
            if (!valid)
                return badRequest(QStringLiteral("some of {\"name\", \"order\", \"tagGroup\", \"color\"}"));
            QJsonObject tag = tags.at(index).toObject();
            // Only keys that were sent are replaced, so {"name": "Done"} keeps the tag's order and
            // colour.
            for (const char* key : { "name", "order", "color" }) {
                if (body.contains(QLatin1String(key)))
                    tag.insert(QLatin1String(key), body.value(QLatin1String(key)));
            }
            if (body.contains(QStringLiteral("tagGroup"))) {
                const QString groupId = body.value(QStringLiteral("tagGroup")).toString();
                // An unknown group answers 404 before the save, so the name, order or colour
                // changes already made to the local copy are dropped as well.
                if (indexById(project->record.value(tagGroupsKey).toArray(), groupId) < 0)
                    return notFound(QStringLiteral("tag group"));
                // Moves the tag out of its old group and into the new one.
                fileTag(project->record, tagId, groupId);
            }
            tags.replace(index, tag);
            project->record.insert(tagsKey, tags);
            save(*project);
            return HttpReply::json(QJsonDocument(tag));
        });

    m_router.add("DELETE", QStringLiteral("api/projects/{id}/tags/{tagId}"), Access::Session,
        [locate, save, tagScreens, fileTag, allScreenIds](HttpCall& call) {
            auto found = locate(call, tagsKey, QStringLiteral("tagId"));
            if (!found)
                return notFound(projectKind);
            if (found->index < 0)
                return notFound(QStringLiteral("tag"));
            auto* project = &found->project;
            const QString& tagId = found->id;
            QJsonArray& tags = found->list;
            const qsizetype index = found->index;
            // The tag leaves the tag list, then every group's list, and after the save every
            // screen of the project, since the project record does not note which screens carry
            // it.
            tags.removeAt(index);
            project->record.insert(tagsKey, tags);
            fileTag(project->record, tagId, QString());
            save(*project);
            tagScreens(project->id, tagId, allScreenIds(project->id), false);
            // Success is 204 with no body.
            return HttpReply::empty(204);
        });

    // Tagging and untagging screens: {"screens": [id]}, the same body for both.
    for (const QByteArray& method : { QByteArray("PUT"), QByteArray("DELETE") }) {
        // One handler per method with the same checks: PUT adds the tag to the listed screens and
        // DELETE removes it.
        m_router.add(method, QStringLiteral("api/projects/{id}/tags/{tagId}/screens"), Access::Session,
            [locate, tagScreens, method](HttpCall& call) {
                const auto found = locate(call, tagsKey, QStringLiteral("tagId"));
                if (!found)
                    return notFound(projectKind);
                if (found->index < 0)
                    return notFound(QStringLiteral("tag"));
                const QString& tagId = found->id;
                const auto* project = &found->project;
                QJsonObject body;
                if (!call.jsonObject(body) || !isStringArray(body.value(QStringLiteral("screens"))))
                    return badRequest(QStringLiteral("{\"screens\": [id]}"));
                // Screens that are not listed keep their tags, and listed screens of other
                // projects are skipped; the reply is still 204.
                tagScreens(project->id, tagId, body.value(QStringLiteral("screens")).toArray(), method == "PUT");
                return HttpReply::empty(204);
            });
    }

    // A new group after the last one; one group at most shows on thumbnails.
    const auto showOnlyOnThumbnails = [](QJsonObject& record, const QString& groupId) {
        // Clears showOnThumbnails on every group except groupId and leaves that group's own flag
        // as it is.
        QJsonArray groups = record.value(tagGroupsKey).toArray();
        for (qsizetype i = 0; i < groups.size(); ++i) {
            QJsonObject group = groups.at(i).toObject();
            if (group.value(idKey).toString() != groupId && group.value(QStringLiteral("showOnThumbnails")).toBool()) {
                group.insert(QStringLiteral("showOnThumbnails"), false);
                groups.replace(i, group);
            }
        }
        record.insert(tagGroupsKey, groups);
    };
    m_router.add("POST", QStringLiteral("api/projects/{id}/tagGroups"), Access::Session,
        [load, save, showOnlyOnThumbnails](HttpCall& call) {
            auto project = load(call);
            if (!project)
                return notFound(projectKind);
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("name")).isString()
                || (body.contains(QStringLiteral("type"))
                    && !QStringList { QStringLiteral("member"), QStringLiteral("status") }.contains(
                        body.value(QStringLiteral("type")).toString()))
                || (body.contains(QStringLiteral("showOnThumbnails")) && !body.value(QStringLiteral("showOnThumbnails")).isBool()))
                return badRequest(QStringLiteral("{\"name\", \"type\"?, \"showOnThumbnails\"?}"));
            // The new order is the greatest existing order, compared as text, with "V" appended,
            // or "a0" for the first group. For example, "a0" and "a0V" give "a0VV", which sorts
            // after both because a string sorts after its own prefix.
            QJsonArray groups = project->record.value(tagGroupsKey).toArray();
            QString last;
            for (const QJsonValue& group : groups)
                last = std::max(last, group[QStringLiteral("order")].toString());
            // A new group starts with no tags and tagsOrderBy "none"; type and showOnThumbnails
            // are copied only when sent.
            QJsonObject group { { idKey, newIdentifier() }, { QStringLiteral("name"), body.value(QStringLiteral("name")) },
                { QStringLiteral("order"), last.isEmpty() ? QStringLiteral("a0") : last + QLatin1Char('V') },
                { tagsKey, QJsonArray() }, { QStringLiteral("tagsOrderBy"), QStringLiteral("none") } };
            for (const char* key : { "type", "showOnThumbnails" }) {
                if (body.contains(QLatin1String(key)))
                    group.insert(QLatin1String(key), body.value(QLatin1String(key)));
            }
            groups.append(group);
            project->record.insert(tagGroupsKey, groups);
            // Creating a group that shows on thumbnails turns the flag off on every other group.
            if (group.value(QStringLiteral("showOnThumbnails")).toBool())
                showOnlyOnThumbnails(project->record, group.value(idKey).toString());
            save(*project);
            return HttpReply::json(QJsonDocument(group), 201);
        });

    m_router.add("PUT", QStringLiteral("api/projects/{id}/tagGroups/{groupId}"), Access::Session,
        [locate, save, showOnlyOnThumbnails](HttpCall& call) {
            auto found = locate(call, tagGroupsKey, QStringLiteral("groupId"));
            if (!found)
                return notFound(projectKind);
            if (found->index < 0)
                return notFound(QStringLiteral("tag group"));
            auto* project = &found->project;
            const QString& groupId = found->id;
            QJsonArray& groups = found->list;
            const qsizetype index = found->index;
            QJsonObject body;
            // If the body does not parse, keys is empty and valid is false anyway.
            const bool parsed = call.jsonObject(body);
            const QStringList keys = body.keys();
            // Only name, order and showOnThumbnails are accepted, each with its type, and at least
            // one must be sent. {"type": "member"} is rejected here even though creation accepts
            // it.
            const bool valid = parsed && !body.isEmpty()
                && (!body.contains(QStringLiteral("name")) || body.value(QStringLiteral("name")).isString())
                && (!body.contains(QStringLiteral("order")) || body.value(QStringLiteral("order")).isString())
                && (!body.contains(QStringLiteral("showOnThumbnails")) || body.value(QStringLiteral("showOnThumbnails")).isBool())
                && std::all_of(keys.begin(), keys.end(), [](const QString& key) {
                       return key == QLatin1String("name") || key == QLatin1String("order") || key == QLatin1String("showOnThumbnails");
                   });
            if (!valid)
                return badRequest(QStringLiteral("some of {\"name\", \"order\", \"showOnThumbnails\"}"));
            QJsonObject group = groups.at(index).toObject();
            // Sent keys replace the stored ones and the other keys stay.
            for (auto it = body.begin(); it != body.end(); ++it)
                group.insert(it.key(), it.value());
            groups.replace(index, group);
            project->record.insert(tagGroupsKey, groups);
            // The flag is checked on the merged group, so any change to a group that already shows
            // on thumbnails also clears the flag on the others.
            if (group.value(QStringLiteral("showOnThumbnails")).toBool())
                showOnlyOnThumbnails(project->record, groupId);
            save(*project);
            return HttpReply::json(QJsonDocument(group));
        });

    // Deleting a group deletes its tags, from the project and from its screens.
    m_router.add("DELETE", QStringLiteral("api/projects/{id}/tagGroups/{groupId}"), Access::Session,
        [locate, save, tagScreens, allScreenIds](HttpCall& call) {
            auto found = locate(call, tagGroupsKey, QStringLiteral("groupId"));
            if (!found)
                return notFound(projectKind);
            if (found->index < 0)
                return notFound(QStringLiteral("tag group"));
            auto* project = &found->project;
            QJsonArray& groups = found->list;
            const qsizetype index = found->index;
            // The group's tag ids are read before the group is removed, so they can then be
            // dropped from the project's tags and from the screens.
            const QJsonArray groupTags = groups.at(index)[tagsKey].toArray();
            groups.removeAt(index);
            project->record.insert(tagGroupsKey, groups);
            QJsonArray tags = project->record.value(tagsKey).toArray();
            // Ids that the tag list no longer holds are skipped.
            for (const QJsonValue& tagId : groupTags) {
                const qsizetype at = indexById(tags, tagId.toString());
                if (at >= 0)
                    tags.removeAt(at);
            }
            project->record.insert(tagsKey, tags);
            save(*project);
            // Each of the group's tags is stripped from every screen of the project, and
            // allScreenIds is read again for each tag, so n tags mean n passes over the screens.
            for (const QJsonValue& tagId : groupTags)
                tagScreens(project->id, tagId.toString(), allScreenIds(project->id), false);
            return HttpReply::empty(204);
        });

    // The order mode of a group's tags; name order gives the tags keys that follow their names.
    m_router.add("PUT", QStringLiteral("api/projects/{id}/tagGroups/{groupId}/tags/order"), Access::Session,
        [locate, save](HttpCall& call) {
            auto found = locate(call, tagGroupsKey, QStringLiteral("groupId"));
            if (!found)
                return notFound(projectKind);
            if (found->index < 0)
                return notFound(QStringLiteral("tag group"));
            auto* project = &found->project;
            const QString& groupId = found->id;
            QJsonArray& groups = found->list;
            const qsizetype index = found->index;
            QJsonObject body;
            // A body that does not parse gives an empty orderBy, which is rejected like any other
            // unknown value.
            const QString orderBy = call.jsonObject(body) ? body.value(QStringLiteral("orderBy")).toString() : QString();
            if (orderBy != QLatin1String("none") && orderBy != QLatin1String("asc-alpha"))
                return badRequest(QStringLiteral("{\"orderBy\": \"none\" or \"asc-alpha\"}"));
            QJsonObject group = groups.at(index).toObject();
            group.insert(QStringLiteral("tagsOrderBy"), orderBy);
            groups.replace(index, group);
            project->record.insert(tagGroupsKey, groups);
            // The reply always holds the group id and the mode; it lists tags only for asc-alpha.
            QJsonObject reply { { idKey, groupId }, { QStringLiteral("tagsOrderBy"), orderBy } };
            // For "none" only the mode is stored and the tags keep their order keys.
            if (orderBy == QLatin1String("asc-alpha")) {
                QJsonArray tags = project->record.value(tagsKey).toArray();
                QList<qsizetype> members;
                // Collects the positions in the project's tag list of the group's tags; ids the
                // project does not hold are skipped.
                for (const QJsonValue& tagId : group.value(tagsKey).toArray()) {
                    const qsizetype at = indexById(tags, tagId.toString());
                    if (at >= 0)
                        members.append(at);
                }
                // English (US) collation, numeric and case-insensitive, so "tag 2" sorts before
                // "Tag 10"; the sort is stable, so equal names keep the group's listing order.
                QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
                collator.setNumericMode(true);
                collator.setCaseSensitivity(Qt::CaseInsensitive);
                std::stable_sort(members.begin(), members.end(), [&](qsizetype a, qsizetype b) {
                    return collator.compare(tags.at(a)[QStringLiteral("name")].toString(),
                               tags.at(b)[QStringLiteral("name")].toString())
                        < 0;
                });
                QJsonArray reordered;
                // The i-th tag in sorted order gets sequentialKey(i), so three tags get "a0", "a1"
                // and "a2" and their order keys follow their names; tags outside the group keep
                // their keys.
                for (qsizetype i = 0; i < members.size(); ++i) {
                    QJsonObject tag = tags.at(members.at(i)).toObject();
                    tag.insert(QStringLiteral("order"), sequentialKey(i));
                    tags.replace(members.at(i), tag);
                    reordered.append(QJsonObject { { idKey, tag.value(idKey) }, { QStringLiteral("order"), tag.value(QStringLiteral("order")) } });
                }
                project->record.insert(tagsKey, tags);
                reply.insert(tagsKey, reordered);
            }
            save(*project);
            return HttpReply::json(QJsonDocument(reply));
        });

    // A barrel's extensions, from its record; a barrel without them has an empty list.
    for (const QString& kind : { projectKind, QStringLiteral("styleguide") }) {
        // Builds the same two routes for project and styleguide records by adding an "s", giving
        // api/projects/{id}/extensions and api/styleguides/{id}/extensions.
        const QString plural = kind + QLatin1Char('s');
        m_router.add("GET", QStringLiteral("api/%1/{id}/extensions").arg(plural), Access::Session,
            [this, kind](HttpCall& call) {
                const QString id = call.parameters.value(QStringLiteral("id"));
                const QJsonObject record = object(m_store->record(kind, id));
                // A missing record and a caller who is not a member both get the kind's 404.
                if (record.isEmpty() || !m_store->isMember(kind, id, call.userId))
                    return notFound(kind);
                // toArray() on a missing key gives an empty array, so a barrel without extensions
                // answers {"extensions": []}.
                return HttpReply::json(QJsonDocument(QJsonObject { { extensionsKey, record.value(extensionsKey).toArray() } }));
            });
        m_router.add("DELETE", QStringLiteral("api/%1/{id}/extensions/{extensionId}").arg(plural), Access::Session,
            [this, kind](HttpCall& call) {
                const QString id = call.parameters.value(QStringLiteral("id"));
                QJsonObject record = object(m_store->record(kind, id));
                if (record.isEmpty() || !m_store->isMember(kind, id, call.userId))
                    return notFound(kind);
                QJsonArray extensions = record.value(extensionsKey).toArray();
                // Only the first extension with that _id is removed; a missing one answers 404 and
                // the record is not written.
                const qsizetype index = indexById(extensions, call.parameters.value(QStringLiteral("extensionId")));
                if (index < 0)
                    return notFound(QStringLiteral("extension"));
                extensions.removeAt(index);
                record.insert(extensionsKey, extensions);
                m_store->updateRecord(kind, id, compact(record));
                return HttpReply::empty(204);
            });
    }
}

} // namespace Moxary::Standin
