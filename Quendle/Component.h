#pragma once

#include <Quendle/EnumText.h>
#include <Quendle/VersionCollection.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {

class ComponentSection;
class Decoder;
class Encoder;
class Version;

// A reusable design element published into a project or styleguide, with its
// version history.
class Component : public VersionCollection
{
    struct Passkey
    {
        explicit Passkey() = default;
    };

public:
    // Where the component shown by a layer comes from.
    struct Source
    {
        // Set for a component from a library; the library's name when known.
        bool isLibrary = false;
        std::optional<std::string> libraryName;

        static Source library(std::optional<std::string> name) { return { true, std::move(name) }; }
        static Source local() { return { false, std::nullopt }; }
    };

    enum class StorybookConnectionStatus { notLinked, linked, broken };

    // One property that the design tool defines on a component (text, instance
    // swap, switch).
    class Property
    {
    public:
        enum class Kind { text, instance, boolean };

        Property(std::string name, std::optional<Kind> kind, std::string value,
            std::vector<std::string> sourceIdentifiers);

        static std::shared_ptr<Property> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        const std::string& name() const { return m_name; }
        void setName(std::string value) { m_name = std::move(value); }
        const std::optional<Kind>& kind() const { return m_kind; }
        void setKind(std::optional<Kind> value) { m_kind = value; }
        const std::string& value() const { return m_value; }
        void setValue(std::string value) { m_value = std::move(value); }
        const std::vector<std::string>& sourceIdentifiers() const { return m_sourceIdentifiers; }
        void setSourceIdentifiers(std::vector<std::string> value)
        {
            m_sourceIdentifiers = std::move(value);
        }

    private:
        std::string m_name;
        std::optional<Kind> m_kind;
        std::string m_value;
        std::vector<std::string> m_sourceIdentifiers;
    };

    // The component's values for the variant properties of its section.
    class Variant : public std::enable_shared_from_this<Variant>
    {
        struct VariantPasskey
        {
            explicit VariantPasskey() = default;
        };

    public:
        // The component's value for one variant property, tied to it by identifier.
        class Property
        {
        public:
            // The fields a partial update may carry; only decoded.
            struct Partial
            {
                std::optional<Identifier> identifier;
                std::optional<std::string> value;

                static Partial decode(const Decoder& decoder);
            };

            Property(Identifier identifier, std::optional<std::string> name, std::string value);

            // Under the import-source flag the value gets a new local identifier.
            static std::shared_ptr<Property> decode(const Decoder& decoder);
            void encode(Encoder& encoder) const;

            const Identifier& identifier() const { return m_identifier; }
            void setIdentifier(Identifier value) { m_identifier = std::move(value); }
            const std::optional<std::string>& name() const { return m_name; }
            void setName(std::optional<std::string> value) { m_name = std::move(value); }
            const std::string& value() const { return m_value; }
            void setValue(std::string value) { m_value = std::move(value); }
            std::shared_ptr<Variant> variant() const { return m_variant.lock(); }
            void setVariant(const std::shared_ptr<Variant>& variant) { m_variant = variant; }

        private:
            Identifier m_identifier;
            std::optional<std::string> m_name;
            std::string m_value;
            std::weak_ptr<Variant> m_variant;
        };

        using Properties = std::vector<std::shared_ptr<Property>>;

        explicit Variant(VariantPasskey);
        ~Variant();

        static std::shared_ptr<Variant> create(Properties properties);
        static std::shared_ptr<Variant> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        // Storing or changing the list points every value in it back to this
        // variant.
        const Properties& properties() const { return m_properties; }
        void setProperties(Properties properties);
        template <typename Change> void modifyProperties(Change&& change)
        {
            change(m_properties);
            wireProperties();
        }
        std::shared_ptr<Component> component() const { return m_component.lock(); }
        void setComponent(const std::shared_ptr<Component>& component) { m_component = component; }

    private:
        void wireProperties();

        Properties m_properties;
        std::weak_ptr<Component> m_component;
    };

    // The fields a partial update may carry; only decoded.
    struct Partial : PartialFields
    {
        std::shared_ptr<Variant> variant;

        static Partial decode(const Decoder& decoder);
    };

    using Properties = std::vector<std::shared_ptr<Property>>;

    explicit Component(Passkey);
    Component(Passkey, Identifier identifier, std::string name, std::string description,
        std::shared_ptr<Version> latestVersion, std::optional<Identifier> sourceIdentifier,
        std::optional<std::vector<Identifier>> tagIdentifiers,
        std::optional<std::vector<std::shared_ptr<Version>>> versions);
    ~Component() override;

    static std::shared_ptr<Component> create(Identifier identifier, std::string name,
        std::string description, std::shared_ptr<Version> latestVersion,
        std::optional<Identifier> sourceIdentifier,
        std::optional<std::vector<Identifier>> tagIdentifiers,
        std::optional<std::vector<std::shared_ptr<Version>>> versions,
        std::shared_ptr<Variant> variant, std::optional<Properties> properties);
    static std::shared_ptr<Component> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const override;

    // "componentSections/<section path>/components/<identifier>". Raises
    // DetachedObjectError when the component's section is gone.
    std::string pathComponent() const override;
    // The path of the version list under the owning project or styleguide. Raises
    // DetachedObjectError when the barrel is gone.
    std::string versionsPath() const override;

    // Storing a variant points it back to this component; the replaced one keeps
    // its reference.
    const std::shared_ptr<Variant>& variant() const { return m_variant; }
    void setVariant(std::shared_ptr<Variant> variant);
    template <typename Change> void modifyVariant(Change&& change)
    {
        change(m_variant);
        wireVariant();
    }
    const std::optional<Identifier>& sourceKey() const { return m_sourceKey; }
    void setSourceKey(std::optional<Identifier> value) { m_sourceKey = std::move(value); }
    const std::optional<Properties>& properties() const { return m_properties; }
    void setProperties(std::optional<Properties> value) { m_properties = std::move(value); }
    const std::optional<StorybookConnectionStatus>& storybookConnectionStatus() const
    {
        return m_storybookConnectionStatus;
    }
    void setStorybookConnectionStatus(std::optional<StorybookConnectionStatus> value)
    {
        m_storybookConnectionStatus = value;
    }
    // Set by the section whose component list holds this component.
    std::shared_ptr<ComponentSection> section() const { return m_section.lock(); }
    void setSection(const std::shared_ptr<ComponentSection>& section) { m_section = section; }

private:
    void wireVariant();

    std::shared_ptr<Variant> m_variant;
    std::optional<Identifier> m_sourceKey;
    std::optional<Properties> m_properties;
    std::optional<StorybookConnectionStatus> m_storybookConnectionStatus;
    std::weak_ptr<ComponentSection> m_section;
};

template <> struct EnumText<Component::Property::Kind>
{
    static constexpr std::string_view name = "Component.Property.Kind";
    static constexpr std::pair<Component::Property::Kind, std::string_view> cases[] = {
        { Component::Property::Kind::text, "text" },
        { Component::Property::Kind::instance, "instance" },
        { Component::Property::Kind::boolean, "boolean" },
    };
};

} // namespace Quendle
