/*
 * Registers the routes that edit the component section tree of a project or a styleguide, one set
 * per kind. Each handler uses load to read the barrel record the caller belongs to and build a
 * ComponentSectionTree from its sections array. It then edits the tree, or one section through
 * editSection, and calls save last to write the tree back into the record and update the store.
 * Because save comes last, a request that fails partway through a list returns its error with
 * nothing stored. A section is addressed by a chain: the id from {s}, optionally followed by "/"
 * and the group id from {g}.
 */
#include "StandinComponentSectionTree.h"
#include "StandinCore.h"
#include "StandinReplies.h"
#include "StandinStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <functional>

namespace Moxary::Standin {

namespace {

using ComponentSectionTreeKeys::componentsKey;
using ComponentSectionTreeKeys::idKey;
using ComponentSectionTreeKeys::sectionsKey;

// Malformed or non-object JSON gives an empty object, which load treats as a missing record.
QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

using Replies::badRequest;
using Replies::notFound;

// Id128 gives 32 hex digits without braces or dashes, and the first 24 are kept, so every id made
// here has 24 hex characters.
QString newIdentifier()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(24);
}

// Reply of the tree-editing routes: an empty variantSections array, plus the new section's id when
// create passes one.
QJsonObject variantSectionsReply(const std::optional<QString>& identifier = std::nullopt)
{
    QJsonObject reply { { QStringLiteral("variantSections"), QJsonArray {} } };
    if (identifier)
        reply.insert(idKey, *identifier);
    return reply;
}

} // namespace

void StandinCore::installComponentSectionRoutes()
{
    using Access = Router::Access;

    // One loaded barrel: kind and id for saving, the parsed record, and the tree that handlers
    // edit in memory before save.
    struct Loaded
    {
        QString kind;
        QString id;
        QJsonObject record;
        ComponentSectionTree tree;
    };
    // The barrel the caller belongs to, with its section tree.
    const auto load = [this](HttpCall& call, const QString& kind) -> std::optional<Loaded> {
        const QString id = call.parameters.value(QStringLiteral("id"));
        QJsonObject record = object(m_store->record(kind, id));
        // An absent record and a barrel the caller is not a member of both give nullopt, which
        // every handler turns into the same 404.
        if (record.isEmpty() || !m_store->isMember(kind, id, call.userId))
            return std::nullopt;
        return Loaded { kind, id, record,
            ComponentSectionTree(record.value(sectionsKey).toArray()) };
    };
    const auto save = [this](Loaded& barrel) {
        // Replaces the record's sections with the edited tree and writes the whole record as
        // compact JSON.
        barrel.record.insert(sectionsKey, barrel.tree.sections());
        m_store->updateRecord(
            barrel.kind, barrel.id, QJsonDocument(barrel.record).toJson(QJsonDocument::Compact));
    };
    // Example: s = "a1" and g = "b2" give "a1/b2"; on a route without {g} the chain is just "a1".
    const auto chainOf = [](HttpCall& call) {
        QString chain = call.parameters.value(QStringLiteral("s"));
        if (call.parameters.contains(QStringLiteral("g")))
            chain += QLatin1Char('/') + call.parameters.value(QStringLiteral("g"));
        return chain;
    };

    // Every route below is registered once per kind, and each handler captures kind so that load
    // reads and checks that kind's record.
    for (const QString& kind : { QStringLiteral("project"), QStringLiteral("styleguide") }) {
        const QString base = QStringLiteral("api/") + kind + QStringLiteral("s/{id}/");

        // Merges sections into targets; the order of the literal routes before "{s}" matters.
        m_router.add("PUT", base + QStringLiteral("componentSections/merge"), Access::Session,
            [load, save, kind](HttpCall& call) {
                auto barrel = load(call, kind);
                if (!barrel)
                    return notFound(kind);
                QJsonObject body;
                if (!call.jsonObject(body) || !body.value(sectionsKey).isArray())
                    return badRequest(QStringLiteral(
                        "{\"componentSections\": [{\"csid\", \"tcsid\", \"flatten\"}]}"));
                // Entries apply in order to the tree as already changed by earlier entries, so a
                // section merged away cannot be named again later in the same list.
                for (const QJsonValue& value : body.value(sectionsKey).toArray()) {
                    const QJsonObject merge = value.toObject();
                    const QString from = merge.value(QStringLiteral("csid")).toString();
                    const QString into = merge.value(QStringLiteral("tcsid")).toString();
                    if (from.isEmpty() || into.isEmpty() || from == into || !barrel->tree.has(from)
                        || !barrel->tree.has(into)
                        || !merge.value(QStringLiteral("flatten")).isBool())
                        return badRequest(QStringLiteral("two different sections of the barrel"));
                    // take removes the section and everything under it from the tree; the
                    // has(from) test above guarantees a value to dereference.
                    const QJsonObject removed = *barrel->tree.take(from);
                    // Flattened: every component of the tree; else the groups follow too.
                    QJsonArray components;
                    // Depth first: a section's own components come first, then those of each
                    // group, recursively.
                    std::function<void(const QJsonObject&)> collect
                        = [&](const QJsonObject& section) {
                              for (const QJsonValue& component :
                                  section.value(componentsKey).toArray())
                                  components.append(component);
                              for (const QJsonValue& group : section.value(sectionsKey).toArray())
                                  collect(group.toObject());
                          };
                    const bool flatten = merge.value(QStringLiteral("flatten")).toBool();
                    if (flatten)
                        collect(removed);
                    else
                        components = removed.value(componentsKey).toArray();
                    // Components are appended after the target's own; without flatten, the removed
                    // section's groups are also appended to the target's groups.
                    barrel->tree.editSection(into, [&](QJsonObject& target) {
                        QJsonArray own = target.value(componentsKey).toArray();
                        for (const QJsonValue& component : components)
                            own.append(component);
                        target.insert(componentsKey, own);
                        if (!flatten) {
                            QJsonArray groups = target.value(sectionsKey).toArray();
                            for (const QJsonValue& group : removed.value(sectionsKey).toArray())
                                groups.append(group);
                            target.insert(sectionsKey, groups);
                        }
                    });
                }
                // Saved once, after all entries; any 400 above returns before this point and
                // leaves the store unchanged.
                save(*barrel);
                return HttpReply::json(QJsonDocument(variantSectionsReply()));
            });

        // Moves sections to new places and parents.
        m_router.add("PUT", base + QStringLiteral("componentSections/order"), Access::Session,
            [load, save, kind](HttpCall& call) {
                auto barrel = load(call, kind);
                if (!barrel)
                    return notFound(kind);
                QJsonObject body;
                if (!call.jsonObject(body) || !body.value(sectionsKey).isArray())
                    return badRequest(QStringLiteral(
                        "{\"componentSections\": [{\"csid\", \"to\", \"tcsid\"?}]}"));
                for (const QJsonValue& value : body.value(sectionsKey).toArray()) {
                    const QJsonObject move = value.toObject();
                    const QString chain = move.value(QStringLiteral("csid")).toString();
                    const QString parent = move.value(QStringLiteral("tcsid")).toString();
                    // Rejects a parent that is the moved section or lies inside it: with chain
                    // "a", the parents "a" and "a/b" both fail, because taking "a" also takes its
                    // descendants. Without tcsid, parent is empty, as create passes for a
                    // top-level section.
                    if (!barrel->tree.has(chain) || !move.value(QStringLiteral("to")).isDouble()
                        || (move.contains(QStringLiteral("tcsid")) && !barrel->tree.has(parent))
                        || parent == chain || parent.startsWith(chain + QLatin1Char('/')))
                        return badRequest(
                            QStringLiteral("a section of the barrel and a place outside it"));
                    // The section is taken out first and then inserted at position to under the
                    // parent, so to counts positions among the remaining siblings.
                    const QJsonObject section = *barrel->tree.take(chain);
                    barrel->tree.insert(
                        parent, section, move.value(QStringLiteral("to")).toInteger());
                }
                save(*barrel);
                return HttpReply::json(QJsonDocument(variantSectionsReply()));
            });

        // Moves components between sections ("componentsections" in lower case here).
        m_router.add("PUT", base + QStringLiteral("componentsections/components/order"),
            Access::Session, [load, save, kind](HttpCall& call) {
                auto barrel = load(call, kind);
                if (!barrel)
                    return notFound(kind);
                QJsonObject body;
                if (!call.jsonObject(body) || !body.value(componentsKey).isArray())
                    return badRequest(QStringLiteral(
                        "{\"components\": [{\"coid\", \"csid\", \"tcsid\", \"to\"}]}"));
                for (const QJsonValue& value : body.value(componentsKey).toArray()) {
                    const QJsonObject move = value.toObject();
                    const QString into = move.value(QStringLiteral("tcsid")).toString();
                    // Only the target section and position are checked up front; a component
                    // missing from its named source section stops the request with 404.
                    if (!barrel->tree.has(into) || !move.value(QStringLiteral("to")).isDouble())
                        return badRequest(QStringLiteral("a target section of the barrel"));
                    const auto component
                        = barrel->tree.takeComponent(move.value(QStringLiteral("csid")).toString(),
                            move.value(QStringLiteral("coid")).toString());
                    if (!component)
                        return notFound(QStringLiteral("component"));
                    barrel->tree.insertComponent(
                        into, *component, move.value(QStringLiteral("to")).toInteger());
                }
                save(*barrel);
                return HttpReply::json(QJsonDocument(variantSectionsReply()));
            });

        // Deletes components named per section (a group's under its parent section).
        m_router.add("DELETE", base + QStringLiteral("componentsections/components"),
            Access::Session, [load, save, kind](HttpCall& call) {
                auto barrel = load(call, kind);
                if (!barrel)
                    return notFound(kind);
                QJsonObject body;
                if (!call.jsonObject(body) || !body.value(componentsKey).isArray())
                    return badRequest(
                        QStringLiteral("{\"components\": [{\"csid\", \"coids\": [id]}]}"));
                for (const QJsonValue& value : body.value(componentsKey).toArray()) {
                    // Indexing a non-object entry yields an undefined value, so its chain and ids
                    // come out empty.
                    const QString chain = value[QStringLiteral("csid")].toString();
                    QStringList coids;
                    for (const QJsonValue& id : value[QStringLiteral("coids")].toArray())
                        coids << id.toString();
                    // Recursive: removes the listed ids from the section's components and from
                    // every nested group at any depth; for example, coids [c1] removes c1 from
                    // section a and from its group a/b.
                    std::function<void(QJsonObject&)> drop = [&](QJsonObject& section) {
                        QJsonArray kept;
                        for (const QJsonValue& component : section.value(componentsKey).toArray()) {
                            if (!coids.contains(component[idKey].toString()))
                                kept.append(component);
                        }
                        section.insert(componentsKey, kept);
                        QJsonArray groups = section.value(sectionsKey).toArray();
                        for (qsizetype i = 0; i < groups.size(); ++i) {
                            QJsonObject group = groups.at(i).toObject();
                            drop(group);
                            groups.replace(i, group);
                        }
                        section.insert(sectionsKey, groups);
                    };
                    // A chain the tree lacks ends the request with 404, and earlier entries are
                    // not saved.
                    if (!barrel->tree.editSection(chain, drop))
                        return notFound(QStringLiteral("component section"));
                }
                save(*barrel);
                return HttpReply::json(QJsonDocument(variantSectionsReply()));
            });

        // A new section, at the top level or as a group, taking the listed components along.
        const auto create = [load, save, kind, chainOf](HttpCall& call, bool group) {
            auto barrel = load(call, kind);
            if (!barrel)
                return notFound(kind);
            // The group route uses {s} as parent, while the top-level route passes an empty
            // parent.
            const QString parent = group ? chainOf(call) : QString();
            if (group && !barrel->tree.has(parent))
                return notFound(QStringLiteral("component section"));
            QJsonObject body;
            // The body may not carry the id key, because the id is always assigned here.
            if (!call.jsonObject(body) || !body.value(QStringLiteral("name")).isString()
                || !body.value(componentsKey).isArray()
                || !body.value(QStringLiteral("index")).isDouble() || body.contains(idKey))
                return badRequest(QStringLiteral("{\"name\", \"components\": [{\"csid\", "
                                                 "\"coid\"}], \"index\"} without \"_id\""));
            const QString id = newIdentifier();
            QJsonArray components;
            // Listed components are moved out of their current sections; a pair the tree cannot
            // find is skipped without an error.
            for (const QJsonValue& value : body.value(componentsKey).toArray()) {
                const QJsonObject listed = value.toObject();
                const auto component
                    = barrel->tree.takeComponent(listed.value(QStringLiteral("csid")).toString(),
                        listed.value(QStringLiteral("coid")).toString());
                if (component)
                    components.append(*component);
            }
            QJsonObject section { { idKey, id },
                { QStringLiteral("name"), body.value(QStringLiteral("name")) },
                { componentsKey, components }, { sectionsKey, QJsonArray {} } };
            if (body.value(QStringLiteral("description")).isString())
                section.insert(
                    QStringLiteral("description"), body.value(QStringLiteral("description")));
            barrel->tree.insert(parent, section, body.value(QStringLiteral("index")).toInteger());
            save(*barrel);
            // 201 with the new section's id in the reply.
            return HttpReply::json(QJsonDocument(variantSectionsReply(id)), 201);
        };
        m_router.add("POST", base + QStringLiteral("componentSections"), Access::Session,
            [create](HttpCall& call) { return create(call, false); });
        m_router.add("POST", base + QStringLiteral("componentSections/{s}/componentSections"),
            Access::Session, [create](HttpCall& call) { return create(call, true); });

        // Variant sections: the service works out one property whose values are the components'
        // names, takes it away again, or groups the section by a property's values.
        m_router.add("POST", base + QStringLiteral("componentSections/{s}/variant"),
            Access::Session, [load, save, kind](HttpCall& call) {
                auto barrel = load(call, kind);
                if (!barrel)
                    return notFound(kind);
                const QString chain = call.parameters.value(QStringLiteral("s"));
                QJsonObject reply;
                // One property id per request, shared by the section's property and every
                // component's value.
                const QString propertyId = newIdentifier();
                const bool found = barrel->tree.editSection(chain, [&](QJsonObject& section) {
                    QJsonArray values;
                    QJsonArray components = section.value(componentsKey).toArray();
                    // Covers only the section's own components, not its groups, and replaces any
                    // variant a component had. Example: components named Small and Large give the
                    // values [Small, Large], and each component holds its own name for the new
                    // property.
                    for (qsizetype i = 0; i < components.size(); ++i) {
                        QJsonObject component = components.at(i).toObject();
                        const QString name = component.value(QStringLiteral("name")).toString();
                        values.append(name);
                        component.insert(QStringLiteral("variant"),
                            QJsonObject { { QStringLiteral("values"),
                                QJsonArray {
                                    QJsonObject { { QStringLiteral("propertyId"), propertyId },
                                        { QStringLiteral("value"), name } } } } });
                        components.replace(i, component);
                    }
                    section.insert(componentsKey, components);
                    // The section's variant is replaced by one property named Variant, whose
                    // values are the component names in order, duplicates included.
                    section.insert(QStringLiteral("variant"),
                        QJsonObject { { QStringLiteral("properties"),
                            QJsonArray { QJsonObject { { idKey, propertyId },
                                { QStringLiteral("name"), QStringLiteral("Variant") },
                                { QStringLiteral("values"), values } } } } });
                    reply = section;
                });
                if (!found)
                    return notFound(QStringLiteral("component section"));
                save(*barrel);
                // Returns the edited section itself, not the variantSections reply.
                return HttpReply::json(QJsonDocument(reply));
            });
        m_router.add("DELETE", base + QStringLiteral("componentSections/{s}/variant"),
            Access::Session, [load, save, kind](HttpCall& call) {
                auto barrel = load(call, kind);
                if (!barrel)
                    return notFound(kind);
                const bool found = barrel->tree.editSection(
                    call.parameters.value(QStringLiteral("s")), [](QJsonObject& section) {
                        // Clears the variant from the section and its own components only; groups
                        // and their components keep theirs.
                        section.remove(QStringLiteral("variant"));
                        QJsonArray components = section.value(componentsKey).toArray();
                        for (qsizetype i = 0; i < components.size(); ++i) {
                            QJsonObject component = components.at(i).toObject();
                            component.remove(QStringLiteral("variant"));
                            components.replace(i, component);
                        }
                        section.insert(componentsKey, components);
                    });
                if (!found)
                    return notFound(QStringLiteral("component section"));
                save(*barrel);
                return HttpReply::json(QJsonDocument(QJsonObject {}));
            });
        m_router.add("POST", base + QStringLiteral("componentSections/{s}/variant/groups"),
            Access::Session, [load, save, kind](HttpCall& call) {
                auto barrel = load(call, kind);
                if (!barrel)
                    return notFound(kind);
                QJsonObject body;
                if (!call.jsonObject(body) || !body.value(QStringLiteral("propertyId")).isString())
                    return badRequest(QStringLiteral("{\"propertyId\"}"));
                const QString propertyId = body.value(QStringLiteral("propertyId")).toString();
                QJsonObject reply;
                bool known = false;
                const bool found = barrel->tree.editSection(
                    call.parameters.value(QStringLiteral("s")), [&](QJsonObject& section) {
                        // known becomes true if any property of the section's variant has the
                        // requested id; a section without a variant leaves it false and the
                        // section untouched.
                        for (const QJsonValue& property :
                            section.value(QStringLiteral("variant"))[QStringLiteral("properties")]
                                .toArray())
                            known = known || property[idKey].toString() == propertyId;
                        if (!known)
                            return;
                        QJsonArray own;
                        QJsonArray groups;
                        for (const QJsonValue& value : section.value(componentsKey).toArray()) {
                            QString group;
                            for (const QJsonValue& entry :
                                value[QStringLiteral("variant")][QStringLiteral("values")]
                                    .toArray()) {
                                // When a component carries several entries for the property, the
                                // last one wins.
                                if (entry[QStringLiteral("propertyId")].toString() == propertyId)
                                    group = entry[QStringLiteral("value")].toString();
                            }
                            // Components with no value, or an empty one, stay directly in the
                            // section.
                            if (group.isEmpty()) {
                                own.append(value);
                                continue;
                            }
                            // Groups are matched by name and created in the order in which values
                            // first appear. Example: A=Red, B=Blue, C=Red and D with no value give
                            // groups Red [A, C] and Blue [B], with D kept in the section.
                            qsizetype index = 0;
                            while (index < groups.size()
                                && groups.at(index)[QStringLiteral("name")].toString() != group)
                                ++index;
                            if (index == groups.size())
                                groups.append(QJsonObject { { idKey, newIdentifier() },
                                    { QStringLiteral("name"), group },
                                    { componentsKey, QJsonArray {} },
                                    { sectionsKey, QJsonArray {} } });
                            QJsonObject entry = groups.at(index).toObject();
                            QJsonArray members = entry.value(componentsKey).toArray();
                            members.append(value);
                            entry.insert(componentsKey, members);
                            groups.replace(index, entry);
                        }
                        section.insert(componentsKey, own);
                        // The groups built here replace any groups the section had before.
                        section.insert(sectionsKey, groups);
                        reply = section;
                    });
                if (!found)
                    return notFound(QStringLiteral("component section"));
                // Checked after found, so an unknown section gives 404 before an unknown property
                // gives 400, and neither saves.
                if (!known)
                    return badRequest(QStringLiteral("a property of the section's variant"));
                save(*barrel);
                return HttpReply::json(QJsonDocument(reply), 201);
            });

        // A component's name or description, its usage details, and one variant value set on
        // several components of a section at once.
        const auto findComponent = [](const QJsonObject& section, const QString& componentId) {
            for (const QJsonValue& value : section.value(componentsKey).toArray()) {
                if (value[idKey].toString() == componentId)
                    return true;
            }
            return false;
        };
        const auto updateComponent = [load, save, kind, chainOf](HttpCall& call) {
            auto barrel = load(call, kind);
            if (!barrel)
                return notFound(kind);
            QJsonObject body;
            // Other keys are allowed but ignored, so a body holding only such keys passes and
            // changes nothing in the component.
            if (!call.jsonObject(body) || body.isEmpty()
                || (body.contains(QStringLiteral("name"))
                    && !body.value(QStringLiteral("name")).isString())
                || (body.contains(QStringLiteral("description"))
                    && !body.value(QStringLiteral("description")).isString()))
                return badRequest(QStringLiteral("{\"name\"} or {\"description\"}"));
            const QString componentId = call.parameters.value(QStringLiteral("c"));
            bool changed = false;
            // editSection's result is not checked: a missing section leaves changed false, and the
            // reply reports the component as not found.
            barrel->tree.editSection(chainOf(call), [&](QJsonObject& section) {
                QJsonArray components = section.value(componentsKey).toArray();
                for (qsizetype i = 0; i < components.size(); ++i) {
                    QJsonObject component = components.at(i).toObject();
                    // Every entry with the matching id in the section's own list is updated;
                    // groups are not searched.
                    if (component.value(idKey).toString() != componentId)
                        continue;
                    for (const QString& key :
                        { QStringLiteral("name"), QStringLiteral("description") }) {
                        if (body.contains(key))
                            component.insert(key, body.value(key));
                    }
                    components.replace(i, component);
                    changed = true;
                }
                section.insert(componentsKey, components);
            });
            if (!changed)
                return notFound(QStringLiteral("component"));
            save(*barrel);
            return HttpReply::json(QJsonDocument(QJsonObject {}));
        };
        // Read-only: editSection is used only to reach the section, and save is never called; the
        // variant and similar lists in the reply are always empty.
        const auto usage = [load, kind, chainOf, findComponent](HttpCall& call) {
            auto barrel = load(call, kind);
            if (!barrel)
                return notFound(kind);
            const QString componentId = call.parameters.value(QStringLiteral("c"));
            bool found = false;
            barrel->tree.editSection(chainOf(call),
                [&](QJsonObject& section) { found = findComponent(section, componentId); });
            if (!found)
                return notFound(QStringLiteral("component"));
            return HttpReply::json(QJsonDocument(QJsonObject { { idKey, componentId },
                { QStringLiteral("variantComponents"), QJsonArray {} },
                { QStringLiteral("similarComponents"), QJsonArray {} } }));
        };
        const auto setVariantValue = [load, save, kind, chainOf](HttpCall& call) {
            auto barrel = load(call, kind);
            if (!barrel)
                return notFound(kind);
            QJsonObject body;
            if (!call.jsonObject(body) || !body.value(componentsKey).isArray()
                || !body.value(QStringLiteral("value")).isString())
                return badRequest(QStringLiteral("{\"components\": [id], \"value\"}"));
            // {p} is the property id whose value is set on each listed component.
            const QString propertyId = call.parameters.value(QStringLiteral("p"));
            QStringList wanted;
            for (const QJsonValue& value : body.value(componentsKey).toArray())
                wanted << value.toString();
            // Recursive over the section and every nested group. For each listed component, the
            // old entry for this property is dropped and the new one appended at the end; for
            // example, [{p1, S}, {p2, X}] with p1 set to L becomes [{p2, X}, {p1, L}].
            std::function<void(QJsonObject&)> apply = [&](QJsonObject& section) {
                QJsonArray components = section.value(componentsKey).toArray();
                for (qsizetype i = 0; i < components.size(); ++i) {
                    QJsonObject component = components.at(i).toObject();
                    if (!wanted.contains(component.value(idKey).toString()))
                        continue;
                    QJsonObject variant = component.value(QStringLiteral("variant")).toObject();
                    QJsonArray values;
                    for (const QJsonValue& entry :
                        variant.value(QStringLiteral("values")).toArray()) {
                        if (entry[QStringLiteral("propertyId")].toString() != propertyId)
                            values.append(entry);
                    }
                    values.append(QJsonObject { { QStringLiteral("propertyId"), propertyId },
                        { QStringLiteral("value"), body.value(QStringLiteral("value")) } });
                    variant.insert(QStringLiteral("values"), values);
                    component.insert(QStringLiteral("variant"), variant);
                    components.replace(i, component);
                }
                section.insert(componentsKey, components);
                QJsonArray groups = section.value(sectionsKey).toArray();
                for (qsizetype i = 0; i < groups.size(); ++i) {
                    QJsonObject group = groups.at(i).toObject();
                    apply(group);
                    groups.replace(i, group);
                }
                section.insert(sectionsKey, groups);
            };
            if (!barrel->tree.editSection(chainOf(call), apply))
                return notFound(QStringLiteral("component section"));
            save(*barrel);
            return HttpReply::json(QJsonDocument(QJsonObject {}));
        };
        // Each component route is registered for a top-level section and for a group; the group
        // form reaches chain s/g through chainOf.
        for (const QString& chain : { QStringLiteral("componentSections/{s}/"),
                 QStringLiteral("componentSections/{s}/{g}/") }) {
            m_router.add("PUT", base + chain + QStringLiteral("components/variant/properties/{p}"),
                Access::Session, setVariantValue);
            m_router.add("PUT", base + chain + QStringLiteral("components/{c}"), Access::Session,
                updateComponent);
            m_router.add(
                "GET", base + chain + QStringLiteral("components/{c}"), Access::Session, usage);
        }

        // The properties of a variant section: added, renamed, given new values, removed and
        // reordered in the section's "variant".
        const auto editProperties
            = [load, save, kind](HttpCall& call,
                  const std::function<std::optional<HttpReply>(QJsonArray&)>& change) {
                  auto barrel = load(call, kind);
                  if (!barrel)
                      return notFound(kind);
                  std::optional<HttpReply> reply;
                  bool variantFound = false;
                  const bool found = barrel->tree.editSection(
                      call.parameters.value(QStringLiteral("s")), [&](QJsonObject& section) {
                          QJsonObject variant = section.value(QStringLiteral("variant")).toObject();
                          // A section without a variant object gives 404 "variant section", and
                          // change is not run.
                          if (!section.value(QStringLiteral("variant")).isObject())
                              return;
                          variantFound = true;
                          QJsonArray properties
                              = variant.value(QStringLiteral("properties")).toArray();
                          // change edits properties in place, and the reply it returns, if any,
                          // becomes the response.
                          reply = change(properties);
                          variant.insert(QStringLiteral("properties"), properties);
                          section.insert(QStringLiteral("variant"), variant);
                      });
                  if (!found || !variantFound)
                      return notFound(QStringLiteral("variant section"));
                  // An error reply skips save, so the edit made in memory is dropped.
                  if (reply && reply->status >= 400)
                      return *reply;
                  save(*barrel);
                  // When change returns no reply, the response is an empty object with status 200.
                  return reply.value_or(HttpReply::json(QJsonDocument(QJsonObject {})));
              };
        // Returns the first position holding the id, or -1 when none does.
        const auto indexOf = [](const QJsonArray& properties, const QString& id) {
            for (qsizetype i = 0; i < properties.size(); ++i) {
                if (properties.at(i)[idKey].toString() == id)
                    return i;
            }
            return qsizetype(-1);
        };
        m_router.add("POST", base + QStringLiteral("componentSections/{s}/variant/properties"),
            Access::Session, [editProperties](HttpCall& call) {
                QJsonObject body;
                // Property ids are always made here, so a body carrying the id key is refused.
                if (!call.jsonObject(body) || !body.value(QStringLiteral("name")).isString()
                    || !body.value(QStringLiteral("values")).isArray() || body.contains(idKey))
                    return badRequest(QStringLiteral("{\"name\", \"values\"} without \"_id\""));
                return editProperties(
                    call, [&body](QJsonArray& properties) -> std::optional<HttpReply> {
                        QJsonObject property { { idKey, newIdentifier() },
                            { QStringLiteral("name"), body.value(QStringLiteral("name")) },
                            { QStringLiteral("values"), body.value(QStringLiteral("values")) } };
                        properties.append(property);
                        // 201 with the new property, including its generated id.
                        return HttpReply::json(QJsonDocument(property), 201);
                    });
            });
        m_router.add("POST",
            base + QStringLiteral("componentSections/{s}/variant/properties/order"),
            Access::Session, [editProperties, indexOf](HttpCall& call) {
                QJsonObject body;
                if (!call.jsonObject(body) || !body.value(QStringLiteral("properties")).isArray())
                    return badRequest(QStringLiteral("{\"properties\": [{\"_id\", \"to\"}]}"));
                return editProperties(
                    call, [&](QJsonArray& properties) -> std::optional<HttpReply> {
                        QList<QPair<QJsonValue, qsizetype>> moved;
                        for (const QJsonValue& item :
                            body.value(QStringLiteral("properties")).toArray()) {
                            // Each id is looked up in the array already shortened by earlier
                            // takes, so naming the same id twice fails the second lookup with 400.
                            const qsizetype at = indexOf(properties, item[idKey].toString());
                            if (at < 0 || !item[QStringLiteral("to")].isDouble())
                                return badRequest(QStringLiteral("properties of the variant"));
                            moved.append(
                                { properties.takeAt(at), item[QStringLiteral("to")].toInteger() });
                        }
                        // Properties are reinserted in listed order, with to clamped to the
                        // current size. Example: [A, B, C] with A to 5 and B to 0 leaves [C] after
                        // both takes; A goes to min(5, 1) = 1, giving [C, A], then B at 0 gives
                        // [B, C, A].
                        for (const auto& [property, to] : moved)
                            properties.insert(
                                std::clamp<qsizetype>(to, 0, properties.size()), property);
                        return std::nullopt;
                    });
            });
        const auto propertyChange = [editProperties, indexOf](HttpCall& call, bool removing) {
            QJsonObject body;
            // DELETE skips the body entirely; PUT needs a non-empty object in which name, when
            // present, is text and values, when present, is an array.
            if (!removing
                && (!call.jsonObject(body) || body.isEmpty()
                    || (body.contains(QStringLiteral("name"))
                        && !body.value(QStringLiteral("name")).isString())
                    || (body.contains(QStringLiteral("values"))
                        && !body.value(QStringLiteral("values")).isArray())))
                return badRequest(QStringLiteral("{\"name\"} or {\"values\"}"));
            const QString id = call.parameters.value(QStringLiteral("p"));
            return editProperties(call, [&](QJsonArray& properties) -> std::optional<HttpReply> {
                const qsizetype at = indexOf(properties, id);
                if (at < 0)
                    return notFound(QStringLiteral("variant property"));
                if (removing) {
                    // Removes the property from the section's list and returns no reply, so
                    // editProperties saves and answers with an empty object.
                    properties.removeAt(at);
                    return std::nullopt;
                }
                QJsonObject property = properties.at(at).toObject();
                // Only name and values are copied onto the property; its id is never changed.
                for (const QString& key : { QStringLiteral("name"), QStringLiteral("values") }) {
                    if (body.contains(key))
                        property.insert(key, body.value(key));
                }
                properties.replace(at, property);
                return std::nullopt;
            });
        };
        m_router.add("PUT", base + QStringLiteral("componentSections/{s}/variant/properties/{p}"),
            Access::Session,
            [propertyChange](HttpCall& call) { return propertyChange(call, false); });
        m_router.add("DELETE",
            base + QStringLiteral("componentSections/{s}/variant/properties/{p}"), Access::Session,
            [propertyChange](HttpCall& call) { return propertyChange(call, true); });

        // A section's name or description, for a top-level section or a group.
        const auto update = [load, save, kind, chainOf](HttpCall& call) {
            auto barrel = load(call, kind);
            if (!barrel)
                return notFound(kind);
            QJsonObject body;
            if (!call.jsonObject(body) || body.isEmpty()
                || (body.contains(QStringLiteral("name"))
                    && !body.value(QStringLiteral("name")).isString())
                || (body.contains(QStringLiteral("description"))
                    && !body.value(QStringLiteral("description")).isString()))
                return badRequest(QStringLiteral("{\"name\"} or {\"description\"}"));
            // Only name and description are copied; other keys in the body are ignored.
            const bool found = barrel->tree.editSection(chainOf(call), [&](QJsonObject& section) {
                for (const QString& key :
                    { QStringLiteral("name"), QStringLiteral("description") }) {
                    if (body.contains(key))
                        section.insert(key, body.value(key));
                }
            });
            if (!found)
                return notFound(QStringLiteral("component section"));
            save(*barrel);
            return HttpReply::json(QJsonDocument(QJsonObject {}));
        };
        // The same handler serves a top-level section and a group, with chainOf choosing "s" or
        // "s/g".
        m_router.add(
            "PUT", base + QStringLiteral("componentSections/{s}"), Access::Session, update);
        m_router.add(
            "PUT", base + QStringLiteral("componentSections/{s}/{g}"), Access::Session, update);
    }
}

} // namespace Moxary::Standin
