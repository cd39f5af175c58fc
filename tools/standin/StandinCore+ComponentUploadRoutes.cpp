/*
 * Adds the routes that let a project or styleguide member upload components into nested component
 * sections, record new component versions, keep a project's list of virtual components, and report
 * usage counts for both kinds. Each route first reads the record for the route's {id} through the
 * shared load helper and edits a copy of its JSON. Routes that change something then write it back
 * with save and announce the change with push on that record's private channel. Writes go through
 * ComponentSectionTree, while the stats route reads sections with forEachComponent; the section
 * path comes from the {s} and optional {g} route segments.
 */
#include "StandinComponentSectionTree.h"
#include "StandinCore.h"
#include "StandinRecordHelpers.h"
#include "StandinReplies.h"
#include "StandinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <limits>

namespace Moxary::Standin {

namespace {

using namespace RecordHelpers;
using ComponentSectionTreeKeys::componentsKey;
using ComponentSectionTreeKeys::idKey;
using ComponentSectionTreeKeys::sectionsKey;

// Record kinds as the store names them; projectKind also serves the project-only routes further
// down.
const QString projectKind = QStringLiteral("project");
const QString screenKind = QStringLiteral("screen");
const QString virtualComponentsKey = QStringLiteral("virtualComponents");
const QString sourceIdKey = QStringLiteral("sourceId");
// A fixed value written as the "created" field of every accepted version, so repeated runs store
// identical text.
const QString createdAt = QStringLiteral("2024-03-01T12:00:00.000Z");

using Replies::badRequest;
using Replies::notFound;

// A version as the service stores it: its own identifiers and date, the snapshot the client sent.
QJsonObject acceptedVersion(QJsonObject version)
{
    // Any id or created value the client sent is overwritten; every other field of the version
    // passes through unchanged.
    version.insert(idKey, newIdentifier());
    version.insert(QStringLiteral("created"), createdAt);
    // A missing or non-object snapshot reads as an empty object, so the stored version then gets a
    // snapshot holding only a fresh id.
    QJsonObject snapshot = version.value(QStringLiteral("snapshot")).toObject();
    snapshot.insert(idKey, newIdentifier());
    version.insert(QStringLiteral("snapshot"), snapshot);
    return version;
}

// True only for an array whose every element is a string; an empty array passes, while a missing
// value or an object fails.
bool allStrings(const QJsonValue& value)
{
    if (!value.isArray())
        return false;
    for (const QJsonValue& each : value.toArray()) {
        if (!each.isString())
            return false;
    }
    return true;
}

// Counts the service would work out from its screens; the stand-in knows each used once.
QJsonObject usedOnce()
{
    return QJsonObject { { QStringLiteral("projectCount"), 1 },
        { QStringLiteral("screenCount"), 1 } };
}

// Visits components depth first: each section's own components in order, then those of its
// subsections under sectionsKey, to any depth. A section lacking either key adds nothing, because
// toArray on a missing value gives an empty array.
void forEachComponent(
    const QJsonArray& sections, const std::function<void(const QJsonObject&)>& visit)
{
    for (const QJsonValue& section : sections) {
        for (const QJsonValue& component : section[componentsKey].toArray())
            visit(component.toObject());
        forEachComponent(section[sectionsKey].toArray(), visit);
    }
}

} // namespace

void StandinCore::installComponentUploadRoutes()
{
    using Access = Router::Access;

    // The barrel of the route's "{id}", when the caller belongs to it.
    const auto load = [this](HttpCall& call, const QString& kind) -> std::optional<QJsonObject> {
        const QString id = call.parameters.value(QStringLiteral("id"));
        QJsonObject record = object(m_store->record(kind, id));
        // A missing record and a record the caller is not a member of look the same: both give
        // nullopt, which every route turns into not found.
        if (record.isEmpty() || !m_store->isMember(kind, id, call.userId))
            return std::nullopt;
        return record;
    };
    const auto save = [this](HttpCall& call, const QString& kind, const QJsonObject& record) {
        // Writes under the route's {id}, so it must be given the same call that load read from.
        m_store->updateRecord(kind, call.parameters.value(QStringLiteral("id")), compact(record));
    };
    // Builds the section path the tree takes: {s} alone, or "{s}/{g}" when the route has the
    // second segment; for example s=a1 and g=b2 give "a1/b2".
    const auto chainOf = [](HttpCall& call) {
        QString chain = call.parameters.value(QStringLiteral("s"));
        if (call.parameters.contains(QStringLiteral("g")))
            chain += QLatin1Char('/') + call.parameters.value(QStringLiteral("g"));
        return chain;
    };
    const auto push = [this](HttpCall& call, const QString& kind, const QString& event,
                          const QJsonValue& body) {
        QJsonObject parameters;
        // Every route parameter goes into the event's parameters, plus the caller as uid. The
        // channel is "private-<kind>@<id>", for example "private-project@abc" for project abc.
        for (auto it = call.parameters.cbegin(); it != call.parameters.cend(); ++it)
            parameters.insert(it.key(), it.value());
        parameters.insert(QStringLiteral("uid"), call.userId);
        pushWrite(call,
            QStringLiteral("private-") + kind + QLatin1Char('@')
                + call.parameters.value(QStringLiteral("id")),
            event, parameters, body);
    };

    // Both kinds get the same two handlers; base is "api/projects/{id}/" or
    // "api/styleguides/{id}/".
    for (const QString& kind : { projectKind, QStringLiteral("styleguide") }) {
        const QString base = QStringLiteral("api/") + kind + QStringLiteral("s/{id}/");

        // A component uploaded into a section: it goes after the section's components.
        const auto create = [load, save, chainOf, push, kind](HttpCall& call) {
            auto record = load(call, kind);
            if (!record)
                return notFound(kind);
            QJsonObject component;
            // Only a string "name" is required; any other fields the client sends are kept on the
            // component.
            if (!call.jsonObject(component) || !component.value(QStringLiteral("name")).isString())
                return badRequest(QStringLiteral("a component with a \"name\""));
            ComponentSectionTree tree(record->value(sectionsKey).toArray());
            // The section path is checked before anything changes, so an unknown section leaves
            // the record untouched.
            if (!tree.has(chainOf(call)))
                return notFound(QStringLiteral("component section"));
            // The new id replaces any id the client put in the body.
            component.insert(idKey, newIdentifier());
            if (component.value(QStringLiteral("latestVersion")).isObject())
                component.insert(QStringLiteral("latestVersion"),
                    acceptedVersion(component.value(QStringLiteral("latestVersion")).toObject()));
            // The upload's place is the client's business; the service keeps the arrival order.
            component.remove(QStringLiteral("index"));
            tree.insertComponent(chainOf(call), component, std::numeric_limits<qsizetype>::max());
            // The edited sections are put back into the record before save; without this step the
            // insert would not be stored.
            record->insert(sectionsKey, tree.sections());
            save(call, kind, *record);
            push(call, kind, QStringLiteral("CreateComponent"), component);
            // Replies 201 with the component as stored, including its new id and the accepted
            // latestVersion.
            return HttpReply::json(QJsonDocument(component), 201);
        };

        // A new version of a component, with the variant values it brings.
        const auto createVersion = [load, save, chainOf, push, kind](HttpCall& call) {
            auto record = load(call, kind);
            if (!record)
                return notFound(kind);
            QJsonObject body;
            // Rejects a body without an object "snapshot", or one whose "variant" is present but
            // not an object; variant may be left out.
            if (!call.jsonObject(body) || !body.value(QStringLiteral("snapshot")).isObject()
                || (body.contains(QStringLiteral("variant"))
                    && !body.value(QStringLiteral("variant")).isObject()))
                return badRequest(QStringLiteral("a version with a \"snapshot\""));
            QJsonObject version = body;
            // variant, sourceId and name are removed so the stored version keeps only version
            // fields; a given variant is set on the component below.
            for (const char* key : { "variant", "sourceId", "name" })
                version.remove(QLatin1String(key));
            version = acceptedVersion(version);
            ComponentSectionTree tree(record->value(sectionsKey).toArray());
            const QString componentId = call.parameters.value(QStringLiteral("c"));
            bool found = false;
            // Only the section that the path names is searched, not its subsections. Every
            // component there whose id equals {c} gets the same new version, because the loop does
            // not stop at the first match.
            tree.editSection(chainOf(call), [&](QJsonObject& section) {
                QJsonArray components = section.value(componentsKey).toArray();
                for (qsizetype i = 0; i < components.size(); ++i) {
                    QJsonObject component = components.at(i).toObject();
                    if (component.value(idKey).toString() != componentId)
                        continue;
                    component.insert(QStringLiteral("latestVersion"), version);
                    // A given variant replaces the component's whole variant; without one the old
                    // variant stays.
                    if (body.contains(QStringLiteral("variant")))
                        component.insert(
                            QStringLiteral("variant"), body.value(QStringLiteral("variant")));
                    components.replace(i, component);
                    found = true;
                }
                section.insert(componentsKey, components);
            });
            // When nothing matched, the route replies not found before save and push, so nothing
            // is written.
            if (!found)
                return notFound(QStringLiteral("component"));
            record->insert(sectionsKey, tree.sections());
            save(call, kind, *record);
            push(call, kind, QStringLiteral("CreateComponentVersion"), version);
            return HttpReply::json(QJsonDocument(version), 201);
        };

        // Each handler is registered for a one-segment and a two-segment section path; create sits
        // under "api/v2/", while createVersion uses base without it.
        for (const QString& chain : { QStringLiteral("componentSections/{s}/"),
                 QStringLiteral("componentSections/{s}/{g}/") }) {
            m_router.add("POST",
                QStringLiteral("api/v2/") + kind + QStringLiteral("s/{id}/") + chain
                    + QStringLiteral("components"),
                Access::Session, create);
            m_router.add("POST", base + chain + QStringLiteral("components/{c}/versions"),
                Access::Session, createVersion);
        }
    }

    const QString project = QStringLiteral("api/projects/{id}/");

    // The components a design uses without uploading them; a later push replaces those with the
    // same source identifier.
    m_router.add(
        "PUT", project + virtualComponentsKey, Access::Session, [load, save, push](HttpCall& call) {
            auto record = load(call, projectKind);
            if (!record)
                return notFound(projectKind);
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(virtualComponentsKey).isArray())
                return badRequest(QStringLiteral("{\"virtualComponents\": [...]}"));
            // Works on a copy of the stored list, and the record is written only after every entry
            // has passed the check, so one invalid entry rejects the whole body with nothing
            // saved.
            QJsonArray stored = record->value(virtualComponentsKey).toArray();
            for (const QJsonValue& value : body.value(virtualComponentsKey).toArray()) {
                const QJsonObject component = value.toObject();
                if (!component.value(sourceIdKey).isString()
                    || !component.value(QStringLiteral("name")).isString())
                    return badRequest(
                        QStringLiteral("virtual components with \"sourceId\" and \"name\""));
                // Walks backwards so that removeAt does not shift entries still to be checked;
                // every stored entry with this sourceId goes, not only the first. Example: stored
                // [A(s1), B(s2)] with body [C(s1)] gives [B, C]. Two body entries with one
                // sourceId leave only the later one.
                for (qsizetype i = stored.size() - 1; i >= 0; --i) {
                    if (stored.at(i)[sourceIdKey] == component.value(sourceIdKey))
                        stored.removeAt(i);
                }
                stored.append(component);
            }
            record->insert(virtualComponentsKey, stored);
            save(call, projectKind, *record);
            // The event carries the request body as sent, not the merged list.
            push(call, projectKind, QStringLiteral("UpdateVirtualComponents"), body);
            return HttpReply::empty(204);
        });

    // The virtual components a screen version uses: here, every one the project was told of.
    m_router.add("GET", project + QStringLiteral("screens/{sid}/versions/{vid}/virtualComponents"),
        Access::Session, [this, load](HttpCall& call) {
            const auto record = load(call, projectKind);
            if (!record)
                return notFound(projectKind);
            const QString screenId = call.parameters.value(QStringLiteral("sid"));
            // A screen of another project gets the same not-found reply as a missing one.
            if (m_store->record(screenKind, screenId).isEmpty()
                || m_store->parent(screenKind, screenId)
                    != call.parameters.value(QStringLiteral("id")))
                return notFound(screenKind);
            return HttpReply::json(QJsonDocument(QJsonObject {
                { virtualComponentsKey, record->value(virtualComponentsKey).toArray() } }));
        });

    m_router.add("POST", project + QStringLiteral("components/stats"), Access::Session,
        [load](HttpCall& call) {
            const auto record = load(call, projectKind);
            if (!record)
                return notFound(projectKind);
            QJsonObject body;
            // An empty componentIds array is accepted and yields an empty list.
            if (!call.jsonObject(body) || !allStrings(body.value(QStringLiteral("componentIds"))))
                return badRequest(QStringLiteral("{\"componentIds\": [strings]}"));
            const QJsonArray asked = body.value(QStringLiteral("componentIds")).toArray();
            QJsonArray statistics;
            // The output follows the section tree's order, not the request's. An id asked twice
            // still appears once per matching component, and components without a string sourceId
            // are left out.
            forEachComponent(
                record->value(sectionsKey).toArray(), [&](const QJsonObject& component) {
                    // QJsonArray::contains compares whole JSON values, so an id must match the
                    // asked string exactly.
                    if (asked.contains(component.value(idKey))
                        && component.value(sourceIdKey).isString())
                        statistics.append(QJsonObject { { idKey, component.value(idKey) },
                            { sourceIdKey, component.value(sourceIdKey) },
                            { QStringLiteral("usedIn"), usedOnce() } });
                });
            return HttpReply::json(QJsonDocument(QJsonObject { { componentsKey, statistics } }));
        });

    m_router.add("POST", project + QStringLiteral("virtualComponents/stats"), Access::Session,
        [load](HttpCall& call) {
            const auto record = load(call, projectKind);
            if (!record)
                return notFound(projectKind);
            QJsonObject body;
            if (!call.jsonObject(body) || !allStrings(body.value(QStringLiteral("sourceIds"))))
                return badRequest(QStringLiteral("{\"sourceIds\": [strings]}"));
            const QJsonArray asked = body.value(QStringLiteral("sourceIds")).toArray();
            QJsonArray statistics;
            // The same rule applies to the project's stored virtual list, in stored order; the
            // answer carries only the sourceId and the counts.
            for (const QJsonValue& component : record->value(virtualComponentsKey).toArray()) {
                if (asked.contains(component[sourceIdKey]))
                    statistics.append(QJsonObject { { sourceIdKey, component[sourceIdKey] },
                        { QStringLiteral("usedIn"), usedOnce() } });
            }
            return HttpReply::json(
                QJsonDocument(QJsonObject { { virtualComponentsKey, statistics } }));
        });
}

} // namespace Moxary::Standin
