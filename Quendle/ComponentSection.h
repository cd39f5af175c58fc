#pragma once

#include <Quendle/Component.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {

class Barrel;
class Decoder;
class Encoder;

// A node of the tree in which a project or styleguide files its components.
class ComponentSection : public std::enable_shared_from_this<ComponentSection>
{
    struct Passkey
    {
        explicit Passkey() = default;
    };

public:
    // The variant definition of a section: its variant properties and their
    // values.
    class Variant : public std::enable_shared_from_this<Variant>
    {
        struct VariantPasskey
        {
            explicit VariantPasskey() = default;
        };

    public:
        class Property
        {
        public:
            // The fields a partial update may carry; only decoded.
            struct Partial
            {
                std::optional<Identifier> identifier;
                std::optional<std::string> name;
                std::optional<std::vector<std::string>> values;

                static Partial decode(const Decoder& decoder);
            };

            Property(Identifier identifier, std::string name, std::vector<std::string> values);

            static std::shared_ptr<Property> decode(const Decoder& decoder);
            void encode(Encoder& encoder) const;

            const Identifier& identifier() const { return m_identifier; }
            void setIdentifier(Identifier value) { m_identifier = std::move(value); }
            const std::string& name() const { return m_name; }
            void setName(std::string value) { m_name = std::move(value); }
            const std::vector<std::string>& values() const { return m_values; }
            void setValues(std::vector<std::string> value) { m_values = std::move(value); }
            std::shared_ptr<Variant> variant() const { return m_variant.lock(); }
            void setVariant(const std::shared_ptr<Variant>& variant) { m_variant = variant; }

        private:
            Identifier m_identifier;
            std::string m_name;
            std::vector<std::string> m_values;
            std::weak_ptr<Variant> m_variant;
        };

        using Properties = std::vector<std::shared_ptr<Property>>;

        explicit Variant(VariantPasskey);
        ~Variant();

        static std::shared_ptr<Variant> create(Properties properties);
        static std::shared_ptr<Variant> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        // Storing or changing the list points every property in it back to this
        // definition.
        const Properties& properties() const { return m_properties; }
        void setProperties(Properties properties);
        template <typename Change> void modifyProperties(Change&& change)
        {
            change(m_properties);
            wireProperties();
        }
        std::shared_ptr<ComponentSection> section() const { return m_section.lock(); }
        void setSection(const std::shared_ptr<ComponentSection>& section) { m_section = section; }

    private:
        void wireProperties();

        Properties m_properties;
        std::weak_ptr<ComponentSection> m_section;
    };

    // The fields a partial update may carry; only decoded.
    struct Partial
    {
        std::optional<Identifier> identifier;
        std::optional<std::string> name;
        std::optional<std::string> description;
        std::optional<std::vector<Component::Partial>> components;
        std::optional<std::vector<Partial>> sections;
        std::shared_ptr<Variant> variant;
        std::optional<Identifier> sourceIdentifier;

        static Partial decode(const Decoder& decoder);
    };

    using Sections = std::vector<std::shared_ptr<ComponentSection>>;
    using Components = std::vector<std::shared_ptr<Component>>;

    ComponentSection(
        Passkey, Identifier identifier, std::string name, std::optional<std::string> description);
    ~ComponentSection();

    static std::shared_ptr<ComponentSection> create(Identifier identifier, std::string name,
        std::optional<std::string> description, std::optional<Sections> sections,
        std::optional<Components> components, std::shared_ptr<Variant> variant,
        std::optional<Identifier> sourceIdentifier);
    static std::shared_ptr<ComponentSection> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    // The identifiers from the top-level section down to this one, joined with
    // "/": the part of a request path after "componentSections/". The walk up ends at the
    // first ancestor it has already passed, as a stale parent can point back down.
    std::string identifierPathComponent() const;

    const Identifier& identifier() const { return m_identifier; }
    void setIdentifier(Identifier value) { m_identifier = std::move(value); }
    const std::string& name() const { return m_name; }
    void setName(std::string value) { m_name = std::move(value); }
    const std::optional<std::string>& description() const { return m_description; }
    void setDescription(std::optional<std::string> value) { m_description = std::move(value); }
    const std::optional<Identifier>& sourceIdentifier() const { return m_sourceIdentifier; }
    void setSourceIdentifier(std::optional<Identifier> value)
    {
        m_sourceIdentifier = std::move(value);
    }

    // Storing child sections makes this section their parent and hands them this
    // section's barrel, which spreads through their subtrees. A list that holds this section
    // or one of its ancestors is refused with SectionCycleError and nothing changes; a change
    // in place works on a copy for that reason.
    const std::optional<Sections>& sections() const { return m_sections; }
    void setSections(std::optional<Sections> sections);
    template <typename Change> void modifySections(Change&& change)
    {
        std::optional<Sections> sections = m_sections;
        change(sections);
        setSections(std::move(sections));
    }
    // Storing components points them to this section and hands them this
    // section's barrel.
    const std::optional<Components>& components() const { return m_components; }
    void setComponents(std::optional<Components> components);
    template <typename Change> void modifyComponents(Change&& change)
    {
        change(m_components);
        wireComponents();
    }
    const std::shared_ptr<Variant>& variant() const { return m_variant; }
    void setVariant(std::shared_ptr<Variant> variant);
    template <typename Change> void modifyVariant(Change&& change)
    {
        change(m_variant);
        wireVariant();
    }

    // Storing a barrel (empty included) spreads it depth first to every section
    // and component below.
    std::shared_ptr<Barrel> barrel() const { return m_barrel.lock(); }
    void setBarrel(const std::shared_ptr<Barrel>& barrel);
    std::shared_ptr<ComponentSection> parent() const { return m_parent.lock(); }
    void setParent(const std::shared_ptr<ComponentSection>& parent) { m_parent = parent; }

private:
    // Whether the section is this one or lies anywhere below it.
    bool holdsInSubtree(const ComponentSection* section) const;
    void wireInitial();
    void wireSections();
    void wireComponents();
    void wireVariant();
    void spreadBarrel();

    Identifier m_identifier;
    std::string m_name;
    std::optional<std::string> m_description;
    std::optional<Sections> m_sections;
    std::optional<Components> m_components;
    std::shared_ptr<Variant> m_variant;
    std::optional<Identifier> m_sourceIdentifier;
    std::weak_ptr<Barrel> m_barrel;
    std::weak_ptr<ComponentSection> m_parent;
};

} // namespace Quendle
