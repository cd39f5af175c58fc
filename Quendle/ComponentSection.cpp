/*
 * Keeps a tree of component sections, each holding optional child sections, components and a
 * variant definition whose properties point back to it. Owners hold children through shared_ptr,
 * and children link upward through weak_ptr (parent, section, variant, barrel). Wiring those links
 * needs shared_from_this, so it runs only after create has placed the object in a shared_ptr.
 * Setters and modify functions store a list and then rewire it, handing this section's barrel
 * down, and setSections first refuses any list that would make the tree cyclic.
 */
#include "ComponentSection.h"

#include "Decoder.h"
#include "Encoder.h"
#include "SectionCycleError.h"

#include <unordered_set>

namespace Quendle {

// --- ComponentSection::Variant::Property ---

ComponentSection::Variant::Property::Partial ComponentSection::Variant::Property::Partial::decode(
    const Decoder& decoder)
{
    Partial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.name = decoder.decodeIfPresent<std::string>("name");
    partial.values = decoder.decodeIfPresent<std::vector<std::string>>("values");
    return partial;
}

ComponentSection::Variant::Property::Property(
    Identifier identifier, std::string name, std::vector<std::string> values)
    : m_identifier(std::move(identifier))
    , m_name(std::move(name))
    , m_values(std::move(values))
{ }

std::shared_ptr<ComponentSection::Variant::Property> ComponentSection::Variant::Property::decode(
    const Decoder& decoder)
{
    // All three keys are read with decode here, whereas the Partial above reads each one with
    // decodeIfPresent.
    auto identifier = decoder.decode<Identifier>("_id");
    auto name = decoder.decode<std::string>("name");
    auto values = decoder.decode<std::vector<std::string>>("values");
    return std::make_shared<Property>(std::move(identifier), std::move(name), std::move(values));
}

void ComponentSection::Variant::Property::encode(Encoder& encoder) const
{
    if (!m_identifier.isLocal())
        encoder.encode("_id", m_identifier);
    encoder.encode("name", m_name);
    encoder.encode("values", m_values);
}

// --- ComponentSection::Variant ---

ComponentSection::Variant::Variant(VariantPasskey)
{ }

ComponentSection::Variant::~Variant() = default;

std::shared_ptr<ComponentSection::Variant> ComponentSection::Variant::create(Properties properties)
{
    // The variant is put in a shared_ptr before its properties are stored, because wiring them
    // calls shared_from_this, which needs an owning shared_ptr to exist.
    auto variant = std::make_shared<Variant>(VariantPasskey {});
    variant->setProperties(std::move(properties));
    return variant;
}

std::shared_ptr<ComponentSection::Variant> ComponentSection::Variant::decode(const Decoder& decoder)
{
    // A missing "properties" key gives a variant with an empty list rather than no variant.
    return create(decoder.decodeIfPresent<Properties>("properties", Properties {}));
}

void ComponentSection::Variant::encode(Encoder& encoder) const
{
    encoder.encode("properties", m_properties);
}

void ComponentSection::Variant::setProperties(Properties properties)
{
    m_properties = std::move(properties);
    wireProperties();
}

void ComponentSection::Variant::wireProperties()
{
    // Properties hold only a weak link back, so they do not keep the variant alive; null entries
    // are skipped.
    const auto self = shared_from_this();
    for (const auto& property : m_properties) {
        if (property)
            property->setVariant(self);
    }
}

// --- ComponentSection::Partial ---

ComponentSection::Partial ComponentSection::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.name = decoder.decodeIfPresent<std::string>("name");
    partial.description = decoder.decodeIfPresent<std::string>("description");
    partial.components = decoder.decodeIfPresent<std::vector<Component::Partial>>("components");
    partial.sections = decoder.decodeIfPresent<std::vector<Partial>>("componentSections");
    // Unlike the other fields, variant is a plain shared_ptr, so an absent key becomes nullptr
    // instead of an empty optional.
    partial.variant
        = decoder.decodeIfPresent<std::shared_ptr<Variant>>("variant").value_or(nullptr);
    partial.sourceIdentifier = decoder.decodeIfPresent<Identifier>("sourceId");
    return partial;
}

// --- ComponentSection ---

ComponentSection::ComponentSection(
    Passkey, Identifier identifier, std::string name, std::optional<std::string> description)
    : m_identifier(std::move(identifier))
    , m_name(std::move(name))
    , m_description(std::move(description))
{ }

ComponentSection::~ComponentSection() = default;

std::shared_ptr<ComponentSection> ComponentSection::create(Identifier identifier, std::string name,
    std::optional<std::string> description, std::optional<Sections> sections,
    std::optional<Components> components, std::shared_ptr<Variant> variant,
    std::optional<Identifier> sourceIdentifier)
{
    // The constructor takes only the scalar fields. The lists and the variant are stored after
    // make_shared so that wireInitial can use shared_from_this to point children, components and
    // variant at this section.
    auto section = std::make_shared<ComponentSection>(
        Passkey {}, std::move(identifier), std::move(name), std::move(description));
    section->m_sections = std::move(sections);
    section->m_components = std::move(components);
    section->m_variant = std::move(variant);
    section->m_sourceIdentifier = std::move(sourceIdentifier);
    // No barrel is handed down here, because a new section holds none yet; setBarrel spreads one
    // later.
    section->wireInitial();
    return section;
}

std::shared_ptr<ComponentSection> ComponentSection::decode(const Decoder& decoder)
{
    auto identifier = decoder.decode<Identifier>("_id");
    auto name = decoder.decode<std::string>("name");
    auto description = decoder.decodeIfPresent<std::string>("description");
    auto sections = decoder.decodeIfPresent<Sections>("componentSections");
    auto components = decoder.decodeIfPresent<Components>("components");
    auto variant = decoder.decodeIfPresent<std::shared_ptr<Variant>>("variant").value_or(nullptr);
    auto sourceIdentifier = decoder.decodeIfPresent<Identifier>("sourceId");
    return create(std::move(identifier), std::move(name), std::move(description),
        std::move(sections), std::move(components), std::move(variant),
        std::move(sourceIdentifier));
}

void ComponentSection::encode(Encoder& encoder) const
{
    if (!m_identifier.isLocal())
        encoder.encode("_id", m_identifier);
    encoder.encode("name", m_name);
    encoder.encode("description", m_description);
    encoder.encode("componentSections", m_sections);
    encoder.encode("components", m_components);
    encoder.encode("variant", m_variant);
    // sourceId is written only when it is set and not local; the other optional fields go to the
    // encoder as they stand.
    if (m_sourceIdentifier && !m_sourceIdentifier->isLocal())
        encoder.encode("sourceId", *m_sourceIdentifier);
}

std::string ComponentSection::identifierPathComponent() const
{
    // Pointers to the identifier texts are collected from this section upward and joined in
    // reverse below.
    std::vector<const IdentifierText*> identifiers { &m_identifier.rawValue };
    std::unordered_set<const ComponentSection*> passed { this };
    // Holding each ancestor keeps it alive while the walk reads it; a released
    // one ends the walk.
    std::vector<std::shared_ptr<ComponentSection>> ancestors;
    std::shared_ptr<ComponentSection> ancestor = m_parent.lock();
    // insert reports false for a section already passed, which stops the walk on a cyclic parent
    // chain instead of looping forever.
    while (ancestor && passed.insert(ancestor.get()).second) {
        identifiers.push_back(&ancestor->m_identifier.rawValue);
        ancestors.push_back(ancestor);
        ancestor = ancestor->m_parent.lock();
    }
    std::string path;
    // Walking the list backwards puts the top-level section first. For C under B under A, the list
    // is C, B, A and the result is "A/B/C".
    for (auto it = identifiers.rbegin(); it != identifiers.rend(); ++it) {
        if (!path.empty())
            path += '/';
        path += **it;
    }
    return path;
}

bool ComponentSection::holdsInSubtree(const ComponentSection* section) const
{
    // An explicit stack replaces recursion, and the seen set keeps a shared or cyclic child from
    // being expanded twice.
    std::vector<const ComponentSection*> pending { this };
    std::unordered_set<const ComponentSection*> seen;
    while (!pending.empty()) {
        const ComponentSection* current = pending.back();
        pending.pop_back();
        // The comparison comes before the seen check, so asking about this section itself returns
        // true at once.
        if (current == section)
            return true;
        if (!seen.insert(current).second || !current->m_sections)
            continue;
        for (const auto& child : *current->m_sections) {
            if (child)
                pending.push_back(child.get());
        }
    }
    return false;
}

void ComponentSection::setSections(std::optional<Sections> sections)
{
    if (sections) {
        for (const auto& child : *sections) {
            // A child whose subtree holds this section would become its own ancestor, so this
            // refuses both the section itself and any ancestor of it as a child. The check runs
            // before anything is stored, so when it throws, the old list and links stay as they
            // were.
            if (child && child->holdsInSubtree(this))
                throw SectionCycleError("Section " + child->m_identifier.rawValue
                    + " cannot be placed under section " + m_identifier.rawValue
                    + ", which it holds.");
        }
    }
    m_sections = std::move(sections);
    wireSections();
}

void ComponentSection::setComponents(std::optional<Components> components)
{
    m_components = std::move(components);
    wireComponents();
}

void ComponentSection::setVariant(std::shared_ptr<Variant> variant)
{
    m_variant = std::move(variant);
    wireVariant();
}

void ComponentSection::setBarrel(const std::shared_ptr<Barrel>& barrel)
{
    // Every change of a list below passes this section's barrel on, so its sections and
    // components carry it already: re-storing a barrel's list does not walk its whole tree.
    if (barrel && m_barrel.lock() == barrel)
        return;
    m_barrel = barrel;
    spreadBarrel();
}

void ComponentSection::wireInitial()
{
    const auto self = shared_from_this();
    if (m_sections) {
        for (const auto& child : *m_sections) {
            if (child)
                child->m_parent = self;
        }
    }
    if (m_components) {
        for (const auto& component : *m_components) {
            if (component)
                component->setSection(self);
        }
    }
    wireVariant();
}

void ComponentSection::wireSections()
{
    if (!m_sections)
        return;
    const auto self = shared_from_this();
    // The barrel is locked once, so every child receives the same pointer, which may be empty.
    const auto barrel = m_barrel.lock();
    for (const auto& child : *m_sections) {
        if (!child)
            continue;
        child->m_parent = self;
        // Each child's setBarrel returns early when it already holds this non-null barrel, so
        // re-storing a list costs one step per direct child rather than a walk of every subtree.
        child->setBarrel(barrel);
    }
}

void ComponentSection::wireComponents()
{
    if (!m_components)
        return;
    const auto self = shared_from_this();
    const auto barrel = m_barrel.lock();
    for (const auto& component : *m_components) {
        if (!component)
            continue;
        component->setSection(self);
        component->setBarrel(barrel);
    }
}

void ComponentSection::wireVariant()
{
    if (m_variant)
        m_variant->setSection(shared_from_this());
}

void ComponentSection::spreadBarrel()
{
    // Spreads depth first through setBarrel on each child, and a child already holding the same
    // non-null barrel ends its own branch.
    const auto barrel = m_barrel.lock();
    if (m_sections) {
        for (const auto& child : *m_sections) {
            if (child)
                child->setBarrel(barrel);
        }
    }
    if (m_components) {
        for (const auto& component : *m_components) {
            if (component)
                component->setBarrel(barrel);
        }
    }
}

} // namespace Quendle
