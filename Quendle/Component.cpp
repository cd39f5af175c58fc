/*
 * Decodes, encodes and links a component, its design-tool properties, and its variant with the
 * variant's property values. Each parent holds its children by shared pointer, and each child
 * points back with a weak pointer set whenever it is stored: setVariant and decode run
 * wireVariant, and a Variant's setProperties runs wireProperties. These back-pointers use
 * shared_from_this, so objects are made through make_shared in create and decode, and passkeys
 * keep the constructors from other callers. The component also builds its request paths from its
 * section and barrel, raising DetachedObjectError when either is gone.
 */
#include "Component.h"

#include "ComponentSection.h"
#include "Decoder.h"
#include "DetachedObjectError.h"
#include "Encoder.h"
#include "Styleguide.h"
#include "Version.h"

namespace Quendle {

// --- Component::Property ---

Component::Property::Property(std::string name, std::optional<Kind> kind, std::string value,
    std::vector<std::string> sourceIdentifiers)
    : m_name(std::move(name))
    , m_kind(kind)
    , m_value(std::move(value))
    , m_sourceIdentifiers(std::move(sourceIdentifiers))
{ }

std::shared_ptr<Component::Property> Component::Property::decode(const Decoder& decoder)
{
    auto name = decoder.decode<std::string>("name");
    const auto kind = decoder.decodeLenient<Kind>("type");
    auto value = decoder.decode<std::string>("value");
    auto sourceIdentifiers = decoder.decode<std::vector<std::string>>("sourceIds");
    return std::make_shared<Property>(
        std::move(name), kind, std::move(value), std::move(sourceIdentifiers));
}

void Component::Property::encode(Encoder& encoder) const
{
    encoder.encode("name", m_name);
    encoder.encode("type", m_kind);
    encoder.encode("value", m_value);
    encoder.encode("sourceIds", m_sourceIdentifiers);
}

// --- Component::Variant::Property ---

Component::Variant::Property::Partial Component::Variant::Property::Partial::decode(
    const Decoder& decoder)
{
    Partial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("propertyId");
    partial.value = decoder.decodeIfPresent<std::string>("value");
    return partial;
}

Component::Variant::Property::Property(
    Identifier identifier, std::optional<std::string> name, std::string value)
    : m_identifier(std::move(identifier))
    , m_name(std::move(name))
    , m_value(std::move(value))
{ }

std::shared_ptr<Component::Variant::Property> Component::Variant::Property::decode(
    const Decoder& decoder)
{
    // An export made on this machine carries the design tool's property
    // identifiers, which the service does not know; the service matches such
    // values by their section instead.
    auto identifier = decoder.isFromImportSource() ? Identifier::local()
                                                   : decoder.decode<Identifier>("propertyId");
    auto name = decoder.decodeIfPresent<std::string>("propertyName");
    auto value = decoder.decode<std::string>("value");
    return std::make_shared<Property>(std::move(identifier), std::move(name), std::move(value));
}

void Component::Variant::Property::encode(Encoder& encoder) const
{
    // A local identifier, such as one made under the import-source flag, is not written; the value
    // then goes out without "propertyId".
    if (!m_identifier.isLocal())
        encoder.encode("propertyId", m_identifier);
    encoder.encode("value", m_value);
}

// --- Component::Variant ---

Component::Variant::Variant(VariantPasskey)
{ }

Component::Variant::~Variant() = default;

std::shared_ptr<Component::Variant> Component::Variant::create(Properties properties)
{
    // Made through make_shared first, because setProperties calls shared_from_this on the variant.
    auto variant = std::make_shared<Variant>(VariantPasskey {});
    variant->setProperties(std::move(properties));
    return variant;
}

std::shared_ptr<Component::Variant> Component::Variant::decode(const Decoder& decoder)
{
    // A missing "values" list gives a variant with no properties instead of a failure.
    return create(decoder.decodeIfPresent<Properties>("values", Properties {}));
}

void Component::Variant::encode(Encoder& encoder) const
{
    encoder.encode("values", m_properties);
}

void Component::Variant::setProperties(Properties properties)
{
    m_properties = std::move(properties);
    wireProperties();
}

void Component::Variant::wireProperties()
{
    // shared_from_this needs the variant already owned by a shared pointer, which create ensures;
    // decode goes through create.
    const auto self = shared_from_this();
    for (const auto& property : m_properties) {
        // Null entries in the list are skipped.
        if (property)
            property->setVariant(self);
    }
}

// --- Component::Partial ---

Component::Partial Component::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.decodeFields(decoder);
    partial.variant
        = decoder.decodeIfPresent<std::shared_ptr<Variant>>("variant").value_or(nullptr);
    return partial;
}

// --- Component ---

Component::Component(Passkey)
{ }

Component::Component(Passkey, Identifier identifier, std::string name, std::string description,
    std::shared_ptr<Version> latestVersion, std::optional<Identifier> sourceIdentifier,
    std::optional<std::vector<Identifier>> tagIdentifiers,
    std::optional<std::vector<std::shared_ptr<Version>>> versions)
    : VersionCollection(std::move(identifier), std::move(name), std::move(description),
        std::move(latestVersion), std::move(sourceIdentifier), std::move(tagIdentifiers),
        std::move(versions))
{ }

Component::~Component() = default;

std::shared_ptr<Component> Component::create(Identifier identifier, std::string name,
    std::string description, std::shared_ptr<Version> latestVersion,
    std::optional<Identifier> sourceIdentifier,
    std::optional<std::vector<Identifier>> tagIdentifiers,
    std::optional<std::vector<std::shared_ptr<Version>>> versions, std::shared_ptr<Variant> variant,
    std::optional<Properties> properties)
{
    auto component = std::make_shared<Component>(Passkey {}, std::move(identifier), std::move(name),
        std::move(description), std::move(latestVersion), std::move(sourceIdentifier),
        std::move(tagIdentifiers), std::move(versions));
    // These steps come after make_shared, because setVariant reaches shared_from_this through
    // wireVariant.
    component->wireVersions();
    // Stored without wiring, since Component::Property keeps no pointer back to its component.
    component->m_properties = std::move(properties);
    component->setVariant(std::move(variant));
    return component;
}

std::shared_ptr<Component> Component::decode(const Decoder& decoder)
{
    auto component = std::make_shared<Component>(Passkey {});
    component->decodeFields(decoder);
    // Stored directly rather than through setVariant, then wired once after the remaining fields
    // are read.
    component->m_variant
        = decoder.decodeIfPresent<std::shared_ptr<Variant>>("variant").value_or(nullptr);
    component->m_sourceKey = decoder.decodeIfPresent<Identifier>("sourceKey");
    component->m_properties = decoder.decodeIfPresent<Properties>("properties");
    component->wireVariant();
    return component;
}

void Component::encode(Encoder& encoder) const
{
    VersionCollection::encode(encoder);
    encoder.encode("variant", m_variant);
    // Code extensions are handed components without their design-tool properties.
    if (!encoder.isForExtension())
        encoder.encode("properties", m_properties);
}

std::string Component::pathComponent() const
{
    const auto section = m_section.lock();
    // Raised when the section was never set or has since been released.
    if (!section)
        throw DetachedObjectError("Component should have section.");
    return "componentSections/" + section->identifierPathComponent() + "/components/"
        + identifier().rawValue;
}

std::string Component::versionsPath() const
{
    const auto barrel = requireBarrel("VersionCollection should have project.");
    // A Styleguide barrel gives a path under "styleguides/", and any other barrel one under
    // "projects/". For example, project "p1" with section path "s1" and component "c1" gives
    // "projects/p1/componentSections/s1/components/c1/versions".
    const bool isStyleguide = dynamic_cast<const Styleguide*>(barrel.get()) != nullptr;
    return std::string(isStyleguide ? "styleguides/" : "projects/") + barrel->identifier.rawValue
        + "/" + pathComponent() + "/versions";
}

void Component::setVariant(std::shared_ptr<Variant> variant)
{
    m_variant = std::move(variant);
    wireVariant();
}

void Component::wireVariant()
{
    // shared_from_this here returns a pointer typed as a base class, so it is cast down to
    // Component before the variant stores it.
    if (m_variant)
        m_variant->setComponent(std::static_pointer_cast<Component>(shared_from_this()));
}

} // namespace Quendle
