/*
 * Keeps a loaded barrel's component-section tree in step with edits and server records, and
 * announces each change on the notification center. Each edit reads a section list (the barrel's
 * top level, or a parent's groups) through sectionsOf, changes it, writes it back with
 * storeSections, then posts a ModelChangeNotification under the name and object that ownerOf picks
 * for that list. Inserting, appending and moving sections all go through placeComponentSections,
 * which takes content away from other sections only for sections coming from outside the barrel.
 * Property updates and record merges act only on sections that can still be reached from the
 * barrel's top level.
 */
#include "Barrel+ComponentSectionModelUpdates.h"
#include "ComponentNotifications.h"
#include "ComponentSection+ModelUpdates.h"

#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Barrel.h>
#include <Quendle/Component.h>

#include <QVariant>

#include <algorithm>
#include <unordered_set>

namespace Moxary::BarrelComponentSections {

namespace {

using Quendle::ComponentSection;

// Wraps the changed child's raw pointer so an insert or remove notification can name it.
QVariant child(const void* object)
{
    return QVariant::fromValue(object);
}

// The list a section of the parent (or the top level) is kept in, with the name and object its
// changes are announced under.
struct Owner
{
    QString name;
    const void* object;
};

Owner ownerOf(const Quendle::Barrel& barrel, const Section& parent)
{
    if (parent)
        return { ComponentNotification::componentSectionSectionsDidChange, parent.get() };
    return { BarrelNotification::componentSectionsDidChange, &barrel };
}

// The list comes back by value, so edits to it reach the tree only once storeSections writes it
// back.
std::optional<Sections> sectionsOf(const Quendle::Barrel& barrel, const Section& parent)
{
    return parent ? parent->sections() : barrel.componentSections();
}

void storeSections(Quendle::Barrel& barrel, const Section& parent, Sections sections)
{
    if (parent)
        parent->setSections(std::move(sections));
    else
        barrel.setComponentSections(std::move(sections));
}

// Matches by identifier rather than pointer and skips null entries, so an empty list gives false.
bool contains(const Sections& sections, const Quendle::Identifier& identifier)
{
    return std::any_of(sections.cbegin(), sections.cend(), [&identifier](const Section& section) {
        return section && section->identifier() == identifier;
    });
}

// Whether `section` is `place` or one of its ancestors: placing it there would nest it in
// itself. The walk stops at an ancestor it has passed already.
bool wouldNestInItself(const ComponentSection& section, const Section& place)
{
    // Guards against a cycle in the parent links. For example, placing A into its own group B
    // walks B, then A, and returns true.
    std::unordered_set<const ComponentSection*> passed;
    for (Section ancestor = place; ancestor && passed.insert(ancestor.get()).second;
         ancestor = ancestor->parent()) {
        if (ancestor->identifier() == section.identifier())
            return true;
    }
    return false;
}

// Takes the first section with the identifier out of its list, silently.
void takeOut(Quendle::Barrel& barrel, const ComponentSection& section)
{
    // Sends no notification. A missing list or an unknown section leaves the tree as it was;
    // moveComponentSections relies on this before it places sections again.
    const Section parent = section.parent();
    std::optional<Sections> list = sectionsOf(barrel, parent);
    if (!list)
        return;
    const auto found = std::find_if(list->begin(), list->end(), [&section](const Section& listed) {
        return listed && listed->identifier() == section.identifier();
    });
    if (found == list->end())
        return;
    list->erase(found);
    storeSections(barrel, parent, std::move(*list));
}

bool updateProperty(Quendle::Barrel& barrel, ComponentSection& section, bool differs,
    const std::function<void()>& set, const QString& keyPath, NotificationCenter& center)
{
    // A section that can't be reached from the barrel, at any depth, is neither changed nor
    // announced. The setter runs before the post, so observers read the new value.
    if (!differs || !contains(allComponentSections(barrel), section.identifier()))
        return false;
    set();
    ModelChangeNotification::post(center, ComponentNotification::componentSectionDidChange,
        QStringList { keyPath }, &section);
    return true;
}

} // namespace

Sections allComponentSections(const Quendle::Barrel& barrel)
{
    // Lists sections in pre-order: each top-level section is followed by every section below it.
    // Null entries are skipped, and the result is empty when the barrel has no top-level list.
    Sections sections;
    if (const auto& top = barrel.componentSections()) {
        for (const auto& section : *top) {
            if (!section)
                continue;
            sections.push_back(section);
            const Sections below = ComponentSections::allSections(*section);
            sections.insert(sections.end(), below.begin(), below.end());
        }
    }
    return sections;
}

std::vector<std::shared_ptr<Quendle::Component>> allComponents(const Quendle::Barrel& barrel)
{
    // Concatenates each top-level section's components and those of everything below it; a
    // component held in two places appears twice.
    std::vector<std::shared_ptr<Quendle::Component>> components;
    if (const auto& top = barrel.componentSections()) {
        for (const auto& section : *top) {
            if (!section)
                continue;
            const auto below = ComponentSections::allComponents(*section);
            components.insert(components.end(), below.begin(), below.end());
        }
    }
    return components;
}

void appendComponentSections(Quendle::Barrel& barrel, const Sections& sections,
    const Section& parent, NotificationCenter& center)
{
    const std::optional<Sections> list = sectionsOf(barrel, parent);
    if (!list)
        return;
    // Numbers the new sections after the current end. With 3 listed and 2 new, they get 3 and 4,
    // so each lands after the one before. They go through insertComponentSections, so they take
    // over their content.
    std::vector<PlacedSection> placed;
    for (std::size_t i = 0; i < sections.size(); ++i)
        placed.push_back({ sections[i], list->size() + i });
    insertComponentSections(barrel, placed, parent, center);
}

namespace {

// `takesOverContent`: the sections come from outside the barrel and take their components and
// sub-sections away from wherever the barrel holds them. A section moving within the barrel
// already holds its own, so that walk over the whole tree is left out.
void placeComponentSections(Quendle::Barrel& barrel, const std::vector<PlacedSection>& sections,
    const Section& parent, bool takesOverContent, NotificationCenter& center)
{
    std::optional<Sections> list = sectionsOf(barrel, parent);
    if (!list)
        return;
    // One section that would nest in itself refuses the whole batch before anything changes.
    if (parent) {
        for (const auto& [section, index] : sections) {
            if (section && wouldNestInItself(*section, parent))
                return;
        }
    }
    // Taken before any insertion, so the sections placed here are compared only with what the
    // barrel held beforehand.
    const Sections existing = takesOverContent ? allComponentSections(barrel) : Sections {};
    std::size_t landed = 0;
    for (const auto& [section, index] : sections) {
        if (!section)
            continue;
        // Clamps to the current length, so index 10 in a list of 2 appends at 2. Each insert sees
        // the ones made before it.
        landed = std::min(index, list->size());
        list->insert(list->begin() + std::ptrdiff_t(landed), section);
        if (!takesOverContent)
            continue;
        // Its components leave every other section of the barrel.
        if (const auto& components = section->components()) {
            const auto moving = *components;
            for (const auto& other : existing) {
                // Skips the section with the placed section's own identifier; every other section
                // gives up the placed components.
                if (other->identifier() != section->identifier())
                    ComponentSections::removeComponents(*other, moving, true, center);
            }
        }
        // A section the barrel holds already is never nested a second time.
        if (const auto& subs = section->sections()) {
            // Loops over a copy. removeComponentSection takes each already-held group out of the
            // list its parent() names, posts a remove and merges nothing.
            const Sections nested = *subs;
            for (const auto& sub : nested) {
                if (sub && contains(existing, sub->identifier()))
                    removeComponentSection(barrel, *sub, true, nullptr, false, center);
            }
        }
    }
    // An unchanged list is not stored again: storing rewires every section below it.
    if (!sections.empty())
        storeSections(barrel, parent, std::move(*list));
    // A single non-null section is announced as an insert at the index where it landed. Several
    // sections, a null one, or an empty batch post a reload of the owner list instead.
    const Owner owner = ownerOf(barrel, parent);
    if (sections.size() == 1 && sections.front().first)
        ModelChangeNotification::post(center, owner.name, ChangeType::insert, qint64(landed),
            child(sections.front().first.get()), owner.object);
    else
        ModelChangeNotification::post(
            center, owner.name, ChangeType::reload, std::nullopt, {}, owner.object);
}

} // namespace

void insertComponentSections(Quendle::Barrel& barrel, const std::vector<PlacedSection>& sections,
    const Section& parent, NotificationCenter& center)
{
    // Sections inserted here come from outside the barrel, so they pull their components and known
    // sub-sections out of the rest of the tree.
    placeComponentSections(barrel, sections, parent, true, center);
}

std::optional<std::size_t> removeComponentSection(Quendle::Barrel& barrel,
    const ComponentSection& section, bool notify, const Section& mergingInto, bool flatten,
    NotificationCenter& center)
{
    // Returns the index the section had in its parent's list, or nullopt when that list is missing
    // or empty or doesn't hold the section. For example, removing B from [A, B, C] leaves [A, C]
    // and returns 1.
    const Section parent = section.parent();
    std::optional<Sections> list = sectionsOf(barrel, parent);
    if (!list || list->empty())
        return std::nullopt;
    const auto found = std::find_if(list->begin(), list->end(), [&section](const Section& listed) {
        return listed && listed->identifier() == section.identifier();
    });
    if (found == list->end())
        return std::nullopt;
    const std::size_t index = std::size_t(found - list->begin());
    const Section removed = *found;
    list->erase(found);
    // The list is stored and the removal announced before any content moves, so the merge target
    // never sees the removed section as a sibling.
    storeSections(barrel, parent, std::move(*list));
    if (notify) {
        const Owner owner = ownerOf(barrel, parent);
        ModelChangeNotification::post(center, owner.name, ChangeType::remove, qint64(index),
            child(removed.get()), owner.object);
    }
    if (mergingInto) {
        // Flattening puts every component from any depth into mergingInto's own list. Otherwise
        // the section's own components go there and its groups are appended as groups of
        // mergingInto.
        if (flatten) {
            ComponentSections::addComponents(
                *mergingInto, ComponentSections::allComponents(*removed), true, center);
        } else {
            if (const auto& own = removed->components())
                ComponentSections::addComponents(*mergingInto, *own, true, center);
            if (const auto& subs = removed->sections(); subs && !subs->empty())
                appendComponentSections(barrel, *subs, mergingInto, center);
        }
    }
    return index;
}

bool moveComponentSections(
    Quendle::Barrel& barrel, const std::vector<MovedSection>& moves, NotificationCenter& center)
{
    // Checks every move first, so a false result means nothing was changed.
    for (const auto& [section, index, parent] : moves) {
        if (section && parent && wouldNestInItself(*section, parent))
            return false;
    }
    std::vector<PlacedSection> topLevel;
    // Grouped by parent identifier, in the order the parents first appear.
    std::vector<std::pair<Section, std::vector<PlacedSection>>> groups;
    // Null sections are dropped. Moves with the same parent identifier share one placement, in the
    // order their parents first appear.
    for (const auto& [section, index, parent] : moves) {
        if (!section)
            continue;
        if (!parent) {
            topLevel.push_back({ section, index });
            continue;
        }
        auto group = std::find_if(groups.begin(), groups.end(), [&parent](const auto& entry) {
            return entry.first->identifier() == parent->identifier();
        });
        if (group == groups.end())
            group = groups.insert(groups.end(), { parent, {} });
        group->second.push_back({ section, index });
    }
    // Every moved section is taken out before any is placed, so target indices count the lists
    // without them. For example, A at 0 in [A, B, C] moved to 2 gives [B, C, A].
    for (const auto& [section, index] : topLevel)
        takeOut(barrel, *section);
    for (const auto& [parent, placed] : groups) {
        for (const auto& [section, index] : placed)
            takeOut(barrel, *section);
    }
    // takesOverContent is false because moved sections keep their own components and groups. Each
    // owner list gets its own insert or reload notice.
    placeComponentSections(barrel, topLevel, nullptr, false, center);
    for (const auto& [parent, placed] : groups)
        placeComponentSections(barrel, placed, parent, false, center);
    return true;
}

void moveComponents(Quendle::Barrel& barrel, const std::vector<PlacedComponent>& components,
    ComponentSection& target, NotificationCenter& center)
{
    const Sections sections = allComponentSections(barrel);
    // A target that can't be reached from the barrel makes this do nothing.
    if (!contains(sections, target.identifier()))
        return;
    ComponentSections::ComponentList moving;
    for (const auto& [component, index] : components)
        moving.push_back(component);
    // Only the sections holding one of them are changed: a large styleguide has few of those.
    std::unordered_set<const Quendle::Component*> leaving;
    for (const auto& component : moving)
        leaving.insert(component.get());
    // Only sections holding one of the moved components are told to remove them, so the other
    // sections are left untouched.
    for (const auto& section : sections) {
        const auto& own = section->components();
        if (own && std::any_of(own->cbegin(), own->cend(), [&leaving](const auto& listed) {
                return leaving.contains(listed.get());
            }))
            ComponentSections::removeComponents(*section, moving, false, center);
    }
    // Inserted at the indices each PlacedComponent carries.
    ComponentSections::insertComponents(target, components, true, center);
    const Section parent = target.parent();
    // Checks only the target's parent, or the target itself at top level. Moving into a group of a
    // variant section keeps the components' variants; moving into a plain section clears them.
    const ComponentSection& holder = parent ? *parent : target;
    if (holder.variant())
        return;
    const auto below = ComponentSections::allComponents(target);
    for (const auto& component : moving) {
        // Only components now found under the target lose their variant, each with its own
        // notification.
        if (!component || !component->variant()
            || std::find(below.cbegin(), below.cend(), component) == below.cend())
            continue;
        component->setVariant(nullptr);
        ModelChangeNotification::post(center, ComponentNotification::componentDidChange,
            QStringList { ComponentKeyPath::variant }, component.get());
    }
}

bool updateName(Quendle::Barrel& barrel, ComponentSection& section, const std::string& name,
    NotificationCenter& center)
{
    // Returns true only when the name differs and the section is in the tree.
    return updateProperty(
        barrel, section, section.name() != name, [&] { section.setName(name); },
        ComponentKeyPath::name, center);
}

bool updateDescription(Quendle::Barrel& barrel, ComponentSection& section,
    const std::optional<std::string>& description, NotificationCenter& center)
{
    // Compares optionals, so going from a description to nullopt counts as a change.
    return updateProperty(
        barrel, section, section.description() != description,
        [&] { section.setDescription(description); }, ComponentKeyPath::description, center);
}

bool updateSourceIdentifier(Quendle::Barrel& barrel, ComponentSection& section,
    const std::optional<Quendle::Identifier>& sourceIdentifier, NotificationCenter& center)
{
    return updateProperty(
        barrel, section, section.sourceIdentifier() != sourceIdentifier,
        [&] { section.setSourceIdentifier(sourceIdentifier); }, ComponentKeyPath::sourceIdentifier,
        center);
}

bool updateVariant(Quendle::Barrel& barrel, ComponentSection& section,
    std::shared_ptr<ComponentSection::Variant> variant, NotificationCenter& center)
{
    // Acts only on top-level sections; a group is refused with false. There is no check that the
    // value differs, so a top-level section is announced each time.
    const auto& top = barrel.componentSections();
    if (!top || !contains(*top, section.identifier()))
        return false;
    const bool removed = variant == nullptr;
    section.setVariant(std::move(variant));
    // Clearing the variant also clears it on every component below, and those posts come before
    // the section's own post. Setting a variant leaves the components as they are.
    if (removed) {
        for (const auto& component : ComponentSections::allComponents(section)) {
            if (!component)
                continue;
            component->setVariant(nullptr);
            ModelChangeNotification::post(center, ComponentNotification::componentDidChange,
                QStringList { ComponentKeyPath::variant }, component.get());
        }
    }
    ModelChangeNotification::post(center, ComponentNotification::componentSectionDidChange,
        QStringList { ComponentKeyPath::variant }, &section);
    return true;
}

void collectComponents(
    const ComponentSection::Partial& record, std::vector<Quendle::Component::Partial>& into)
{
    // Appends depth-first, own components before nested ones, and never clears `into`.
    if (record.components)
        into.insert(into.end(), record.components->begin(), record.components->end());
    if (record.sections) {
        for (const auto& nested : *record.sections)
            collectComponents(nested, into);
    }
}

bool mergeComponentSection(Quendle::Barrel& barrel, ComponentSection& section,
    const ComponentSection::Partial& record, NotificationCenter& center)
{
    if (!record.identifier || *record.identifier != section.identifier())
        return false;
    // The result is ignored. A nested section keeps its variant, but its components still take the
    // record's values below.
    updateVariant(barrel, section, record.variant, center);
    if (record.name)
        updateName(barrel, section, *record.name, center);
    // Resolves record components by identifier among those below this section; unknown identifiers
    // are skipped.
    const auto loaded = ComponentSections::allComponents(section);
    std::vector<Quendle::Component::Partial> records;
    collectComponents(record, records);
    for (const auto& component : records) {
        if (!component.identifier)
            continue;
        const auto found
            = std::find_if(loaded.cbegin(), loaded.cend(), [&component](const auto& listed) {
                  return listed && listed->identifier() == *component.identifier;
              });
        if (found == loaded.cend())
            continue;
        // Only a component its own section still holds takes the values.
        const auto holder = (*found)->section();
        if (!holder)
            continue;
        const auto held = ComponentSections::allComponents(*holder);
        if (std::find(held.cbegin(), held.cend(), *found) == held.cend())
            continue;
        (*found)->setVariant(component.variant);
        ModelChangeNotification::post(center, ComponentNotification::componentDidChange,
            QStringList { ComponentKeyPath::variant }, found->get());
    }
    // True whenever the identifiers match, even if no component was updated.
    return true;
}

Sections makeComponentSections(const std::vector<ComponentSection::Partial>& records,
    const std::vector<std::shared_ptr<Quendle::Component>>& components)
{
    Sections made;
    for (const auto& record : records) {
        // Records without an identifier or name are skipped, and their components are not placed.
        if (!record.identifier || !record.name)
            continue;
        ComponentSection::Components held;
        if (record.components) {
            // Components are resolved by identifier against `components`; unknown ones are
            // dropped. Nested records inside each record are ignored, so the made sections have no
            // groups.
            for (const auto& component : *record.components) {
                if (!component.identifier)
                    continue;
                const auto found = std::find_if(
                    components.cbegin(), components.cend(), [&component](const auto& listed) {
                        return listed && listed->identifier() == *component.identifier;
                    });
                if (found != components.cend())
                    held.push_back(*found);
            }
        }
        made.push_back(ComponentSection::create(*record.identifier, *record.name, std::nullopt,
            Sections {}, std::move(held), nullptr, std::nullopt));
    }
    return made;
}

bool replaceComponentSectionContent(Quendle::Barrel& barrel, ComponentSection& section,
    const ComponentSection::Partial& record, NotificationCenter& center)
{
    if (!record.identifier || *record.identifier != section.identifier())
        return false;
    // Gathered before anything is removed, so components leaving this section can still be found
    // and listed again.
    const auto loaded = allComponents(barrel);
    if (const auto& own = section.components())
        ComponentSections::removeComponents(section, *own, false, center);
    ComponentSections::ComponentList listed;
    // Components the record names but the barrel doesn't hold are dropped.
    if (record.components) {
        for (const auto& component : *record.components) {
            if (!component.identifier)
                continue;
            const auto found
                = std::find_if(loaded.cbegin(), loaded.cend(), [&component](const auto& each) {
                      return each && each->identifier() == *component.identifier;
                  });
            if (found != loaded.cend())
                listed.push_back(*found);
        }
    }
    ComponentSections::addComponents(section, listed, false, center);
    // The old groups are dropped. Their components that the record doesn't name again are then in
    // no section of the tree. An empty list is not stored again.
    if (const auto& subs = section.sections(); subs && !subs->empty())
        section.setSections(Sections {});
    const Sections groups = makeComponentSections(
        record.sections.value_or(std::vector<ComponentSection::Partial> {}), loaded);
    // Needs the section to be owned by a shared_ptr. The new groups are appended as groups of this
    // section and take over their components from any other section.
    const Section self = section.shared_from_this();
    appendComponentSections(barrel, groups, self, center);
    return true;
}

} // namespace Moxary::BarrelComponentSections
