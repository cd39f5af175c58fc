#include "StandinCore.h"
#include "StandinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <functional>

namespace Moxary::Standin {

namespace {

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
    return std::clamp(value.toInt(), 0, count);
}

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

QJsonArray without(const QJsonArray& list, const QStringList& ids)
{
    QJsonArray result;
    for (const QJsonValue& value : list) {
        if (!ids.contains(value.isObject() ? value[QStringLiteral("_id")].toString() : value.toString()))
            result.append(value);
    }
    return result;
}

QStringList strings(const QJsonValue& value)
{
    QStringList result;
    for (const QJsonValue& item : value.toArray())
        result.append(item.toString());
    return result;
}

} // namespace

void StandinCore::installSectionRoutes()
{
    using Access = Router::Access;

    // Runs `change` on a workspace record the caller belongs to and stores what it leaves.
    using OrganizationChange = std::function<HttpReply(QJsonObject&, HttpCall&)>;
    const auto onOrganization = [this](OrganizationChange change) {
        return [this, change](HttpCall& call) {
            const QString id = call.parameters.value(QStringLiteral("id"));
            const QByteArray json = m_store->record(organizationKind, id);
            if (json.isEmpty() || !m_store->isMember(organizationKind, id, call.userId))
                return missing(QStringLiteral("workspace"));
            QJsonObject record = object(json);
            HttpReply reply = change(record, call);
            if (reply.status < 300)
                m_store->updateRecord(organizationKind, id, compact(record));
            return reply;
        };
    };
    // The same for a project's record, with the section named in the path when there is one.
    using ProjectChange = std::function<HttpReply(QJsonObject&, HttpCall&)>;
    const auto onProject = [this](ProjectChange change) {
        return [this, change](HttpCall& call) {
            const QString id = call.parameters.value(QStringLiteral("id"));
            const QByteArray json = m_store->record(projectKind, id);
            if (json.isEmpty() || !m_store->isMember(projectKind, id, call.userId))
                return missing(QStringLiteral("project"));
            QJsonObject record = object(json);
            HttpReply reply = change(record, call);
            if (reply.status < 300)
                m_store->updateRecord(projectKind, id, compact(record));
            return reply;
        };
    };
    const auto sectionAt = [](const QJsonObject& record, const HttpCall& call) {
        return indexOfId(record.value(QStringLiteral("sections")).toArray(), call.parameters.value(QStringLiteral("sid")));
    };
    // Changes one workspace section in place.
    const auto onWorkspaceSection = [onOrganization, sectionAt](std::function<HttpReply(QJsonObject&, HttpCall&)> change) {
        return onOrganization([sectionAt, change](QJsonObject& record, HttpCall& call) {
            QJsonArray sections = record.value(QStringLiteral("sections")).toArray();
            const int at = sectionAt(record, call);
            if (at < 0)
                return missing(QStringLiteral("section"));
            QJsonObject section = sections.at(at).toObject();
            HttpReply reply = change(section, call);
            sections.replace(at, section);
            record.insert(QStringLiteral("sections"), sections);
            return reply;
        });
    };

    // Workspace sections. "order" comes before "{sid}": the router takes the first match.
    m_router.add("PUT", QStringLiteral("api/organizations/{id}/sections/order"), Access::Session,
        onOrganization([](QJsonObject& record, HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("sections")).isArray())
                return badRequest(QStringLiteral("\"sections\" is missing."));
            const QStringList moving = strings(body.value(QStringLiteral("sections")));
            QJsonArray order = without(record.value(QStringLiteral("sectionIds")).toArray(), moving);
            const auto index = position(body, QStringLiteral("index"), order.size());
            if (!index)
                return badRequest(QStringLiteral("\"index\" is missing."));
            for (int i = static_cast<int>(moving.size()) - 1; i >= 0; --i)
                order = insertAt(order, *index, moving.at(i));
            record.insert(QStringLiteral("sectionIds"), order);
            record.insert(QStringLiteral("sections"), ordered(record.value(QStringLiteral("sections")).toArray(), order));
            return HttpReply::empty(204);
        }));
    m_router.add("GET", QStringLiteral("api/organizations/{id}/sections/{sid}"), Access::Session,
        onOrganization([sectionAt](QJsonObject& record, HttpCall& call) {
            const int at = sectionAt(record, call);
            if (at < 0)
                return missing(QStringLiteral("section"));
            const QString sid = call.parameters.value(QStringLiteral("sid"));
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
            QJsonObject section { { QStringLiteral("_id"), newIdentifier() }, { QStringLiteral("name"), body.value(QStringLiteral("name")) },
                { QStringLiteral("links"), body.value(QStringLiteral("links")).toArray() },
                { QStringLiteral("projects"), body.value(QStringLiteral("projects")).toArray() } };
            if (body.value(QStringLiteral("description")).isString())
                section.insert(QStringLiteral("description"), body.value(QStringLiteral("description")));
            // A project stands in one section only.
            const QStringList projects = strings(section.value(QStringLiteral("projects")));
            QJsonArray sections;
            for (const QJsonValue& value : record.value(QStringLiteral("sections")).toArray()) {
                QJsonObject other = value.toObject();
                other.insert(QStringLiteral("projects"), without(other.value(QStringLiteral("projects")).toArray(), projects));
                sections.append(other);
            }
            sections.append(section);
            order = insertAt(order, index.value_or(order.size()), section.value(QStringLiteral("_id")));
            record.insert(QStringLiteral("sectionIds"), order);
            record.insert(QStringLiteral("sections"), ordered(sections, order));
            return HttpReply::json(QJsonDocument(section), 201);
        }));
    m_router.add("PUT", QStringLiteral("api/organizations/{id}/sections/{sid}"), Access::Session,
        onWorkspaceSection([](QJsonObject& section, HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body))
                return badRequest(QStringLiteral("The body is not a JSON object."));
            for (const QString& key : { QStringLiteral("name"), QStringLiteral("description") }) {
                if (body.value(key).isString())
                    section.insert(key, body.value(key));
            }
            return HttpReply::empty(204);
        }));
    m_router.add("DELETE", QStringLiteral("api/organizations/{id}/sections/{sid}"), Access::Session,
        onOrganization([sectionAt](QJsonObject& record, HttpCall& call) {
            QJsonArray sections = record.value(QStringLiteral("sections")).toArray();
            const int at = sectionAt(record, call);
            if (at < 0)
                return missing(QStringLiteral("section"));
            // The deleted section's projects join the first section.
            const QJsonArray projects = sections.at(at)[QStringLiteral("projects")].toArray();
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
            QJsonArray sections;
            for (const QJsonValue& value : record.value(QStringLiteral("sections")).toArray()) {
                QJsonObject other = value.toObject();
                other.insert(QStringLiteral("projects"), without(other.value(QStringLiteral("projects")).toArray(), projects));
                sections.append(other);
            }
            QJsonObject target = sections.at(at).toObject();
            QJsonArray list = target.value(QStringLiteral("projects")).toArray();
            const int index = position(body, QStringLiteral("index"), list.size()).value_or(list.size());
            for (int i = static_cast<int>(projects.size()) - 1; i >= 0; --i)
                list = insertAt(list, index, projects.at(i));
            target.insert(QStringLiteral("projects"), list);
            sections.replace(at, target);
            record.insert(QStringLiteral("sections"), sections);
            return HttpReply::empty(204);
        }));
    m_router.add("POST", QStringLiteral("api/organizations/{id}/sections/{sid}/links"), Access::Session,
        onWorkspaceSection([](QJsonObject& section, HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("url")).isString())
                return badRequest(QStringLiteral("\"url\" is missing."));
            const QJsonObject link { { QStringLiteral("_id"), newIdentifier() },
                { QStringLiteral("title"), body.value(QStringLiteral("title")) }, { QStringLiteral("url"), body.value(QStringLiteral("url")) } };
            QJsonArray links = section.value(QStringLiteral("links")).toArray();
            links.append(link);
            section.insert(QStringLiteral("links"), links);
            return HttpReply::json(QJsonDocument(link), 201);
        }));
    m_router.add("PUT", QStringLiteral("api/organizations/{id}/sections/{sid}/links/{lid}"), Access::Session,
        onWorkspaceSection([](QJsonObject& section, HttpCall& call) {
            QJsonObject body;
            QJsonArray links = section.value(QStringLiteral("links")).toArray();
            const int at = indexOfId(links, call.parameters.value(QStringLiteral("lid")));
            if (at < 0)
                return missing(QStringLiteral("link"));
            if (!call.jsonObject(body))
                return badRequest(QStringLiteral("The body is not a JSON object."));
            QJsonObject link = links.at(at).toObject();
            for (const QString& key : { QStringLiteral("title"), QStringLiteral("url") }) {
                if (body.value(key).isString())
                    link.insert(key, body.value(key));
            }
            links.replace(at, link);
            section.insert(QStringLiteral("links"), links);
            return HttpReply::empty(204);
        }));
    m_router.add("DELETE", QStringLiteral("api/organizations/{id}/sections/{sid}/links/{lid}"), Access::Session,
        onWorkspaceSection([](QJsonObject& section, HttpCall& call) {
            const QJsonArray links = section.value(QStringLiteral("links")).toArray();
            const QString lid = call.parameters.value(QStringLiteral("lid"));
            if (indexOfId(links, lid) < 0)
                return missing(QStringLiteral("link"));
            section.insert(QStringLiteral("links"), without(links, { lid }));
            return HttpReply::empty(204);
        }));

    // Workflow statuses of a workspace.
    m_router.add("POST", QStringLiteral("api/organizations/{id}/workflowStatuses"), Access::Session,
        onOrganization([](QJsonObject& record, HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("name")).isString())
                return badRequest(QStringLiteral("\"name\" is missing."));
            const QJsonObject status { { QStringLiteral("_id"), newIdentifier() },
                { QStringLiteral("name"), body.value(QStringLiteral("name")) }, { QStringLiteral("color"), body.value(QStringLiteral("color")) } };
            QJsonArray statuses = record.value(QStringLiteral("workflowStatuses")).toArray();
            statuses.append(status);
            record.insert(QStringLiteral("workflowStatuses"), statuses);
            return HttpReply::json(QJsonDocument(status), 201);
        }));
    m_router.add("PUT", QStringLiteral("api/organizations/{id}/workflowStatuses/{wid}"), Access::Session,
        onOrganization([](QJsonObject& record, HttpCall& call) {
            QJsonObject body;
            QJsonArray statuses = record.value(QStringLiteral("workflowStatuses")).toArray();
            const int at = indexOfId(statuses, call.parameters.value(QStringLiteral("wid")));
            if (at < 0)
                return missing(QStringLiteral("workflow status"));
            if (!call.jsonObject(body))
                return badRequest(QStringLiteral("The body is not a JSON object."));
            QJsonObject status = statuses.at(at).toObject();
            if (body.value(QStringLiteral("name")).isString())
                status.insert(QStringLiteral("name"), body.value(QStringLiteral("name")));
            if (body.value(QStringLiteral("color")).isObject())
                status.insert(QStringLiteral("color"), body.value(QStringLiteral("color")));
            statuses.replace(at, status);
            record.insert(QStringLiteral("workflowStatuses"), statuses);
            return HttpReply::empty(204);
        }));
    m_router.add("DELETE", QStringLiteral("api/organizations/{id}/workflowStatuses/{wid}"), Access::Session,
        onOrganization([](QJsonObject& record, HttpCall& call) {
            const QJsonArray statuses = record.value(QStringLiteral("workflowStatuses")).toArray();
            const QString wid = call.parameters.value(QStringLiteral("wid"));
            if (indexOfId(statuses, wid) < 0)
                return missing(QStringLiteral("workflow status"));
            record.insert(QStringLiteral("workflowStatuses"), without(statuses, { wid }));
            return HttpReply::empty(204);
        }));

    // Project sections, kept in the project's record; siblings keep their array order.
    const auto onProjectSection = [onProject, sectionAt](std::function<HttpReply(QJsonObject&, HttpCall&)> change) {
        return onProject([sectionAt, change](QJsonObject& record, HttpCall& call) {
            QJsonArray sections = record.value(QStringLiteral("sections")).toArray();
            const int at = sectionAt(record, call);
            if (at < 0)
                return missing(QStringLiteral("section"));
            QJsonObject section = sections.at(at).toObject();
            HttpReply reply = change(section, call);
            sections.replace(at, section);
            record.insert(QStringLiteral("sections"), sections);
            return reply;
        });
    };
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
                if (parent.isEmpty())
                    section.remove(QStringLiteral("parent"));
                else
                    section.insert(QStringLiteral("parent"), parent);
                moved.append(section);
            }
            sections = without(sections, moving);
            // "to" counts among the siblings under the new parent.
            QList<int> siblings;
            for (int i = 0; i < sections.size(); ++i) {
                if (sections.at(i)[QStringLiteral("parent")].toString() == parent)
                    siblings.append(i);
            }
            const int to = position(body, QStringLiteral("to"), siblings.size()).value_or(siblings.size());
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
            QJsonObject section = body;
            section.remove(QStringLiteral("index"));
            section.insert(QStringLiteral("_id"), newIdentifier());
            const QStringList screens = strings(body.value(QStringLiteral("screens")));
            QJsonArray sections;
            for (const QJsonValue& value : record.value(QStringLiteral("sections")).toArray()) {
                QJsonObject other = value.toObject();
                other.insert(QStringLiteral("screens"), without(other.value(QStringLiteral("screens")).toArray(), screens));
                sections.append(other);
            }
            sections.append(section);
            record.insert(QStringLiteral("sections"), sections);
            return HttpReply::json(QJsonDocument(section), 201);
        }));
    m_router.add("PUT", QStringLiteral("api/projects/{id}/sections/{sid}"), Access::Session,
        onProjectSection([](QJsonObject& section, HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body))
                return badRequest(QStringLiteral("The body is not a JSON object."));
            for (const QString& key : { QStringLiteral("name"), QStringLiteral("description") }) {
                if (body.value(key).isString())
                    section.insert(key, body.value(key));
            }
            return HttpReply::empty(204);
        }));
    m_router.add("PUT", QStringLiteral("api/v3/projects/{id}/sections/{sid}/screens"), Access::Session,
        onProject([sectionAt](QJsonObject& record, HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("items")).isArray())
                return badRequest(QStringLiteral("\"items\" is missing."));
            const int at = sectionAt(record, call);
            if (at < 0)
                return missing(QStringLiteral("section"));
            QStringList screens;
            for (const QJsonValue& item : body.value(QStringLiteral("items")).toArray()) {
                if (item[QStringLiteral("type")].toString() == QLatin1String("screen"))
                    screens.append(item[QStringLiteral("_id")].toString());
            }
            QJsonArray sections;
            for (const QJsonValue& value : record.value(QStringLiteral("sections")).toArray()) {
                QJsonObject other = value.toObject();
                other.insert(QStringLiteral("screens"), without(other.value(QStringLiteral("screens")).toArray(), screens));
                sections.append(other);
            }
            QJsonObject target = sections.at(at).toObject();
            QJsonArray list = target.value(QStringLiteral("screens")).toArray();
            const int index = position(body, QStringLiteral("index"), list.size()).value_or(list.size());
            for (int i = static_cast<int>(screens.size()) - 1; i >= 0; --i)
                list = insertAt(list, index, screens.at(i));
            target.insert(QStringLiteral("screens"), list);
            sections.replace(at, target);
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
            if (targetJson.isEmpty() || !m_store->isMember(projectKind, targetId, call.userId))
                return missing(QStringLiteral("target project"));
            if (sectionAt(record, call) < 0)
                return missing(QStringLiteral("section"));
            QJsonArray sections = record.value(QStringLiteral("sections")).toArray();
            const QStringList moving = subtree(sections, call.parameters.value(QStringLiteral("sid")));
            QJsonObject target = object(targetJson);
            QJsonArray targetSections = target.value(QStringLiteral("sections")).toArray();
            for (const QJsonValue& section : sections) {
                if (moving.contains(section[QStringLiteral("_id")].toString()))
                    targetSections.append(section);
            }
            target.insert(QStringLiteral("sections"), targetSections);
            m_store->updateRecord(projectKind, targetId, compact(target));
            record.insert(QStringLiteral("sections"), without(sections, moving));
            return HttpReply::empty(204);
        }));
    m_router.add("DELETE", QStringLiteral("api/v2/projects/{id}/sections/{sid}"), Access::Session,
        onProject([sectionAt, subtree](QJsonObject& record, HttpCall& call) {
            if (sectionAt(record, call) < 0)
                return missing(QStringLiteral("section"));
            const QJsonArray sections = record.value(QStringLiteral("sections")).toArray();
            record.insert(QStringLiteral("sections"),
                without(sections, subtree(sections, call.parameters.value(QStringLiteral("sid")))));
            return HttpReply::empty(204);
        }));

    // Connected components and their settings, kept in the barrel's record.
    for (const QString& kind : { QStringLiteral("project"), QStringLiteral("styleguide") }) {
        const QString base = QStringLiteral("api/v3/%1s/{id}/connectedcomponents").arg(kind);
        const auto onBarrel = [this, kind](std::function<HttpReply(QJsonObject&, HttpCall&)> change) {
            return [this, kind, change](HttpCall& call) {
                const QString id = call.parameters.value(QStringLiteral("id"));
                const QByteArray json = m_store->record(kind, id);
                if (json.isEmpty() || !m_store->isMember(kind, id, call.userId))
                    return missing(kind);
                QJsonObject record = object(json);
                HttpReply reply = change(record, call);
                if (reply.status < 300)
                    m_store->updateRecord(kind, id, compact(record));
                return reply;
            };
        };
        m_router.add("PUT", base, Access::Session, onBarrel([](QJsonObject& record, HttpCall& call) {
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(QStringLiteral("metadata")).isObject())
                return badRequest(QStringLiteral("\"metadata\" is missing."));
            record.insert(QStringLiteral("connectedComponentsMetadata"), body.value(QStringLiteral("metadata")));
            return HttpReply::empty(204);
        }));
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
                        return badRequest(QStringLiteral("Unknown operation."));
                    }
                }
                record.insert(QStringLiteral("connectedComponentItems"), stored);
                return HttpReply::json(QJsonDocument(QJsonObject {
                    { QStringLiteral("createdItems"), created }, { QStringLiteral("deletedItemIds"), deleted } }));
            }));
    }
}

} // namespace Moxary::Standin
