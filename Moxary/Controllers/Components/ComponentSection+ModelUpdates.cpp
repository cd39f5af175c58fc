/*
 * A loaded section's component list, its components' names, descriptions and variant values, and
 * its variant property list are edited here, with one model-change notification posted after each
 * edit that happened. Component edits post componentDidChange on the component with the changed
 * key path. List edits post an insert or remove carrying the index and the child's address when
 * one item moved, and a reload when several did. removeComponents returns the places it took in
 * the form insertComponents accepts, so a caller can put back what it took out; the boolean
 * results tell whether anything was changed and posted.
 */
#include "ComponentNotifications.h"
#include "ComponentSection+ModelUpdates.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>

#include <QVariant>

#include <algorithm>

namespace Moxary::ComponentSections {

namespace {

// The child travels in a notification only as its bare address, with no ownership.
QVariant child(const void* object)
{
    return QVariant::fromValue(object);
}

void postComponent(
    NotificationCenter& center, const Quendle::Component& component, const QString& keyPath)
{
    ModelChangeNotification::post(
        center, ComponentNotification::componentDidChange, QStringList { keyPath }, &component);
}

// Only the section's own list counts, and by object identity: a component of a sub-section, or an
// equal copy decoded separately, gives false.
bool listsItself(const Quendle::ComponentSection& section, const Quendle::Component& component)
{
    const auto& components = section.components();
    return components
        && std::any_of(components->cbegin(), components->cend(),
            [&component](const auto& listed) { return listed.get() == &component; });
}

// This section's components are appended before recursing, so the result is pre-order: [A] with
// sub-sections [B] and [C] gives A, B, C. Null sub-sections are skipped, while null components in
// a list are copied as they are.
void collectComponents(const Quendle::ComponentSection& section, ComponentList& into)
{
    if (const auto& own = section.components())
        into.insert(into.end(), own->begin(), own->end());
    if (const auto& sections = section.sections()) {
        for (const auto& sub : *sections) {
            if (sub)
                collectComponents(*sub, into);
        }
    }
}

// Pre-order: each sub-section is pushed before its own sub-sections, and null entries are skipped.
void collectSections(const Quendle::ComponentSection& section,
    std::vector<std::shared_ptr<Quendle::ComponentSection>>& into)
{
    const auto& sections = section.sections();
    if (!sections)
        return;
    for (const auto& sub : *sections) {
        if (!sub)
            continue;
        into.push_back(sub);
        collectSections(*sub, into);
    }
}

} // namespace

ComponentList allComponents(const Quendle::ComponentSection& section)
{
    ComponentList components;
    collectComponents(section, components);
    return components;
}

std::vector<std::shared_ptr<Quendle::ComponentSection>> allSections(
    const Quendle::ComponentSection& section)
{
    std::vector<std::shared_ptr<Quendle::ComponentSection>> sections;
    collectSections(section, sections);
    return sections;
}

std::optional<std::vector<PlacedComponent>> removeComponents(Quendle::ComponentSection& section,
    const ComponentList& components, bool notify, NotificationCenter& center)
{
    // An empty request returns before the section is touched, so not even the list is stored back.
    if (components.empty())
        return std::nullopt;
    std::vector<PlacedComponent> removed;
    std::optional<Quendle::ComponentSection::Components> list = section.components();
    if (list) {
        for (const auto& component : components) {
            const auto found = std::find(list->begin(), list->end(), component);
            // A component not in the list, or named a second time after it was taken out, is
            // skipped.
            if (found == list->end())
                continue;
            // The index is taken after this call's earlier removals: removing A then C from [A, B,
            // C] records A at 0 and C at 1. Inserting them back in reverse order (C at 1, then A
            // at 0) rebuilds [A, B, C].
            removed.push_back({ component, std::size_t(found - list->begin()) });
            list->erase(found);
        }
    }
    // An absent list stays absent, and a list with nothing found is stored back unchanged.
    section.setComponents(std::move(list));
    if (removed.empty())
        return std::nullopt;
    if (notify) {
        // One removal is posted with its index and child so a view can drop one row; several are
        // posted as one reload.
        if (removed.size() == 1)
            ModelChangeNotification::post(center,
                ComponentNotification::componentSectionComponentsDidChange, ChangeType::remove,
                qint64(removed.front().second), child(removed.front().first.get()), &section);
        else
            ModelChangeNotification::post(center,
                ComponentNotification::componentSectionComponentsDidChange, ChangeType::reload,
                std::nullopt, {}, &section);
    }
    return removed;
}

void insertComponents(Quendle::ComponentSection& section,
    const std::vector<PlacedComponent>& components, bool notify, NotificationCenter& center)
{
    // An absent list takes nothing, not even one component; the section is left as it was and
    // nothing is posted.
    if (components.empty() || !section.components())
        return;
    Quendle::ComponentSection::Components list = *section.components();
    std::size_t landed = 0;
    for (const auto& [component, index] : components) {
        // Each index is clamped against the list as it has grown so far, so indexes are read in
        // the order given, each after the inserts before it. landed is used for the notification
        // only when one component was inserted, and then it is that component's place.
        landed = std::min(index, list.size());
        list.insert(list.begin() + std::ptrdiff_t(landed), component);
    }
    section.setComponents(std::move(list));
    if (!notify)
        return;
    if (components.size() == 1)
        ModelChangeNotification::post(center,
            ComponentNotification::componentSectionComponentsDidChange, ChangeType::insert,
            qint64(landed), child(components.front().first.get()), &section);
    else
        ModelChangeNotification::post(center,
            ComponentNotification::componentSectionComponentsDidChange, ChangeType::reload,
            std::nullopt, {}, &section);
}

void addComponents(Quendle::ComponentSection& section, const ComponentList& components, bool notify,
    NotificationCenter& center)
{
    if (!section.components())
        return;
    // Positions are worked out against the list as it was before this call, not as it grows.
    const Quendle::ComponentSection::Components existing = *section.components();
    std::vector<PlacedComponent> placed;
    placed.reserve(components.size());
    for (std::size_t i = 0; i < components.size(); ++i) {
        // By default the i-th new component goes at the old length plus i, which inserting in
        // order turns into appending in order.
        std::size_t position = existing.size() + i;
        const auto& request = components[i] ? components[i]->requestProperties() : std::nullopt;
        if (request) {
            // A listed component of the same upload with a later place in it pulls the new one in
            // front of the first such. With [X (upload u, place 2)], a new Y (u, 1) gets position
            // 0 and the list becomes [Y, X]. Components without request properties are only
            // appended.
            const auto later
                = std::find_if(existing.cbegin(), existing.cend(), [&request](const auto& listed) {
                      const auto& other = listed ? listed->requestProperties() : std::nullopt;
                      return other && other->identifier == request->identifier
                          && other->index > request->index;
                  });
            if (later != existing.cend())
                position = std::size_t(later - existing.cbegin());
        }
        placed.push_back({ components[i], position });
    }
    insertComponents(section, placed, notify, center);
}

bool updateComponentName(Quendle::ComponentSection& section, Quendle::Component& component,
    const std::string& name, NotificationCenter& center)
{
    // An unchanged name, or a component the section does not list itself, returns false before
    // anything is written or posted.
    if (component.name() == name || !listsItself(section, component))
        return false;
    component.setName(name);
    postComponent(center, component, ComponentKeyPath::name);
    return true;
}

bool updateComponentDescription(Quendle::ComponentSection& section, Quendle::Component& component,
    const std::string& description, NotificationCenter& center)
{
    if (component.description() == description || !listsItself(section, component))
        return false;
    component.setDescription(description);
    postComponent(center, component, ComponentKeyPath::description);
    return true;
}

bool updateComponentVariantValue(Quendle::ComponentSection& section,
    const std::shared_ptr<Quendle::Component>& component, const std::string& propertyIdentifier,
    const std::optional<std::string>& value, NotificationCenter& center)
{
    // Unlike the name and description, the component may sit in any sub-section, since the whole
    // tree below is searched by identity.
    const ComponentList below = allComponents(section);
    if (!component || std::find(below.cbegin(), below.cend(), component) == below.cend())
        return false;
    using Variant = Quendle::Component::Variant;
    const Quendle::Identifier identifier(propertyIdentifier);
    const std::shared_ptr<Variant>& variant = component->variant();
    const auto matches = [&identifier](const auto& property) {
        return property && property->identifier() == identifier;
    };
    // With a value the component is always changed or posted. A component without a variant gets
    // one holding just this property, a held property has the value set on its own object, and a
    // missing one is appended. The post and true follow even when the value was already that.
    if (value) {
        if (!variant) {
            component->setVariant(Variant::create(
                { std::make_shared<Variant::Property>(identifier, std::nullopt, *value) }));
        } else {
            Variant::Properties properties = variant->properties();
            const auto found = std::find_if(properties.begin(), properties.end(), matches);
            if (found != properties.end()) {
                (*found)->setValue(*value);
            } else {
                properties.push_back(
                    std::make_shared<Variant::Property>(identifier, std::nullopt, *value));
                variant->setProperties(std::move(properties));
            }
        }
        postComponent(center, *component, ComponentKeyPath::variant);
        return true;
    }
    // Without a value and without a variant there is nothing to remove.
    if (!variant)
        return false;
    Variant::Properties properties = variant->properties();
    // When this is the variant's only property, the component loses the variant altogether rather
    // than keeping an empty one.
    if (properties.size() == 1 && matches(properties.front())) {
        component->setVariant(nullptr);
        postComponent(center, *component, ComponentKeyPath::variant);
        return true;
    }
    // Only the first matching property is taken out; none matching gives false and no post.
    const auto found = std::find_if(properties.begin(), properties.end(), matches);
    if (found == properties.end())
        return false;
    properties.erase(found);
    variant->setProperties(std::move(properties));
    postComponent(center, *component, ComponentKeyPath::variant);
    return true;
}

namespace {

// Only the section's own variant is searched, and by object identity, so a property of a parent's
// variant or an equal copy is not held.
bool holdsProperty(const Quendle::ComponentSection& section, const VariantProperty& property)
{
    const auto& variant = section.variant();
    if (!variant || !property)
        return false;
    const auto& properties = variant->properties();
    return std::find(properties.cbegin(), properties.cend(), property) != properties.cend();
}

void postProperty(
    NotificationCenter& center, const VariantProperty& property, const QString& keyPath)
{
    ModelChangeNotification::post(center, ComponentNotification::variantPropertyDidChange,
        QStringList { keyPath }, property.get());
}

} // namespace

bool updateVariantPropertyName(Quendle::ComponentSection& section, const VariantProperty& property,
    const std::string& name, NotificationCenter& center)
{
    if (!holdsProperty(section, property) || property->name() == name)
        return false;
    property->setName(name);
    postProperty(center, property, ComponentKeyPath::name);
    return true;
}

bool updateVariantPropertyValues(Quendle::ComponentSection& section,
    const VariantProperty& property, const std::vector<std::string>& values,
    NotificationCenter& center)
{
    if (!holdsProperty(section, property) || property->values() == values)
        return false;
    property->setValues(values);
    postProperty(center, property, ComponentKeyPath::values);
    return true;
}

std::optional<std::size_t> removeVariantProperty(
    Quendle::ComponentSection& section, const VariantProperty& property, NotificationCenter& center)
{
    const auto& variant = section.variant();
    if (!variant || !property)
        return std::nullopt;
    auto properties = variant->properties();
    const auto found = std::find(properties.begin(), properties.end(), property);
    if (found == properties.end())
        return std::nullopt;
    // The index is returned so insertVariantProperty can put the property back at the place it
    // left.
    const std::size_t index = std::size_t(found - properties.begin());
    properties.erase(found);
    variant->setProperties(std::move(properties));
    // Unlike the component list edits, this notification names the variant, not the section, as
    // the changed object.
    ModelChangeNotification::post(center, ComponentNotification::variantPropertiesDidChange,
        ChangeType::remove, qint64(index), child(property.get()), variant.get());
    return index;
}

void insertVariantProperty(Quendle::ComponentSection& section, const VariantProperty& property,
    std::size_t index, NotificationCenter& center)
{
    const auto& variant = section.variant();
    if (!variant || !property)
        return;
    auto properties = variant->properties();
    // An index past the end appends: index 5 on three properties lands at 3, and the posted index
    // is the clamped one.
    const std::size_t landed = std::min(index, properties.size());
    properties.insert(properties.begin() + std::ptrdiff_t(landed), property);
    variant->setProperties(std::move(properties));
    ModelChangeNotification::post(center, ComponentNotification::variantPropertiesDidChange,
        ChangeType::insert, qint64(landed), child(property.get()), variant.get());
}

} // namespace Moxary::ComponentSections
