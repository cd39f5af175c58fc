/*
 * Keeps a section tree as a JSON array of section objects, each with an "_id", its nested groups
 * under "componentSections" and its "components"; a chain such as "s1/g1" names one section by the
 * ids on its path. Lookups walk the chain recursively, taking the first section at each level
 * whose id matches the step. Qt's JSON arrays and objects are values, so every edit copies each
 * level out along the path, runs the change on the innermost list or section, and writes each
 * level back up into m_sections. take, insert and editSection all reach the tree through edit, so
 * they share that write-back.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>

namespace Moxary::Standin {

namespace ComponentSectionTreeKeys {
// The keys every section object is read through; a section lacking "_id" reads as an empty id.
inline const QString idKey = QStringLiteral("_id");
inline const QString sectionsKey = QStringLiteral("componentSections");
inline const QString componentsKey = QStringLiteral("components");
} // namespace ComponentSectionTreeKeys

// A barrel's section tree, edited as nested JSON arrays: a section is found by its chain of
// identifiers ("s1" or "s1/g1").
class ComponentSectionTree
{
public:
    explicit ComponentSectionTree(QJsonArray sections)
        : m_sections(std::move(sections))
    { }

    const QJsonArray& sections() const { return m_sections; }

    bool has(const QString& chain) const { return find(m_sections, chain.split('/')).has_value(); }

    // Takes the section of the chain out of the tree.
    std::optional<QJsonObject> take(const QString& chain)
    {
        // The last step names the section and the steps before it lead to the list that holds it,
        // so "s1/g1" removes "g1" from the groups of "s1".
        QStringList steps = chain.split('/');
        const QString last = steps.takeLast();
        std::optional<QJsonObject> taken;
        edit(steps, [&](QJsonArray& list) {
            for (qsizetype i = 0; i < list.size(); ++i) {
                if (list.at(i)[ComponentSectionTreeKeys::idKey].toString() == last) {
                    // Only the first section with that id is removed; nullopt is returned when the
                    // path or the id is not found.
                    taken = list.takeAt(i).toObject();
                    return;
                }
            }
        });
        return taken;
    }
    // Inserts into the groups of the chain's section, or at the top level for an empty chain.
    bool insert(const QString& parentChain, QJsonObject section, qsizetype index)
    {
        bool done = false;
        // An empty chain would split into one empty step, so it is mapped to no steps to reach the
        // top level.
        edit(
            parentChain.isEmpty() ? QStringList {} : parentChain.split('/'), [&](QJsonArray& list) {
                // The index is clamped into the list: with three groups, 7 appends at position 3
                // and -1 inserts at the front. done stays false when the chain leads nowhere.
                list.insert(std::clamp<qsizetype>(index, 0, list.size()), section);
                done = true;
            });
        return done;
    }
    // Takes a component out of the chain's section.
    std::optional<QJsonObject> takeComponent(const QString& chain, const QString& componentId)
    {
        std::optional<QJsonObject> taken;
        editSection(chain, [&](QJsonObject& section) {
            QJsonArray components
                = section.value(ComponentSectionTreeKeys::componentsKey).toArray();
            for (qsizetype i = 0; i < components.size(); ++i) {
                if (components.at(i)[ComponentSectionTreeKeys::idKey].toString() == componentId) {
                    taken = components.takeAt(i).toObject();
                    break;
                }
            }
            // The array is written back even when nothing matched, so a section without
            // "components" gains an empty one.
            section.insert(ComponentSectionTreeKeys::componentsKey, components);
        });
        return taken;
    }
    bool insertComponent(const QString& chain, const QJsonObject& component, qsizetype index)
    {
        return editSection(chain, [&](QJsonObject& section) {
            QJsonArray components
                = section.value(ComponentSectionTreeKeys::componentsKey).toArray();
            // Out-of-range indexes are clamped as in insert; false is returned when no section
            // matches the chain.
            components.insert(std::clamp<qsizetype>(index, 0, components.size()), component);
            section.insert(ComponentSectionTreeKeys::componentsKey, components);
        });
    }
    bool editSection(const QString& chain, const std::function<void(QJsonObject&)>& change)
    {
        QStringList steps = chain.split('/');
        const QString last = steps.takeLast();
        bool found = false;
        edit(steps, [&](QJsonArray& list) {
            for (qsizetype i = 0; i < list.size(); ++i) {
                QJsonObject section = list.at(i).toObject();
                if (section.value(ComponentSectionTreeKeys::idKey).toString() != last)
                    continue;
                change(section);
                // The section was edited as a copy, so it must replace the list entry or the
                // change is lost.
                list.replace(i, section);
                found = true;
                return;
            }
        });
        return found;
    }

private:
    static std::optional<QJsonObject> find(const QJsonArray& list, QStringList steps)
    {
        const QString first = steps.takeFirst();
        for (const QJsonValue& value : list) {
            const QJsonObject section = value.toObject();
            if (section.value(ComponentSectionTreeKeys::idKey).toString() != first)
                continue;
            if (steps.isEmpty())
                return section;
            // Only the first section whose id matches is followed; a later sibling with the same
            // id is never searched.
            return find(section.value(ComponentSectionTreeKeys::sectionsKey).toArray(), steps);
        }
        return std::nullopt;
    }
    // Runs the change on the list of groups the steps lead to (the top level for none).
    void edit(const QStringList& steps, const std::function<void(QJsonArray&)>& change)
    {
        editList(m_sections, steps, change);
    }
    static bool editList(
        QJsonArray& list, QStringList steps, const std::function<void(QJsonArray&)>& change)
    {
        // No steps left means this list is the target.
        if (steps.isEmpty()) {
            change(list);
            return true;
        }
        const QString first = steps.takeFirst();
        for (qsizetype i = 0; i < list.size(); ++i) {
            QJsonObject section = list.at(i).toObject();
            if (section.value(ComponentSectionTreeKeys::idKey).toString() != first)
                continue;
            QJsonArray groups = section.value(ComponentSectionTreeKeys::sectionsKey).toArray();
            const bool done = editList(groups, steps, change);
            // The groups are written back even when the deeper edit failed, so a section on the
            // path may gain an empty "componentSections".
            section.insert(ComponentSectionTreeKeys::sectionsKey, groups);
            list.replace(i, section);
            return done;
        }
        return false;
    }

    // The top-level sections; every edit ends by writing into it, and sections() hands it out.
    QJsonArray m_sections;
};

} // namespace Moxary::Standin
