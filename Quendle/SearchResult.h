/*
 * Declares the decode-only model of search responses. SearchResult holds the total and a list of
 * Items. Each Item carries a highlight, a Kind read from "type" and, when that kind is known, one
 * record in the DocumentKind variant. Every record derives from Document, so document() can read
 * the identifier and dates of any hit without knowing its kind. The Container structs say where a
 * hit lives and sit inside records by value. Kind's cases, DocumentKind's alternatives and the
 * one-key case names keep one order, since decoding maps a Kind to an alternative by its position.
 */
#pragma once

#include <Quendle/Barrel.h>
#include <Quendle/DateCoding.h>
#include <Quendle/EnumText.h>
#include <Quendle/Identifier.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Quendle {

// The model class. Inside Item the plain name Color means the search record, so members refer to
// this one as Quendle::Color.
class Color;
class Decoder;

// What every search hit's record answers, whatever its kind.
struct Document
{
    Identifier identifier;
    // Both dates are filled from "created" and "updated" by the shared date helper, whatever the
    // kind.
    std::optional<Date> createDate;
    std::optional<Date> updateDate;
};

// The search API's answer: the hit count and the hits, in the service's order. Decode-only.
class SearchResult
{
public:
    // Defined after SearchResult, so the class can name shared_ptr<Item> before Item is complete.
    class Item;

    static std::shared_ptr<SearchResult> decode(const Decoder& decoder);

    std::int64_t total() const { return m_total; }
    const std::vector<std::shared_ptr<Item>>& items() const { return m_items; }

private:
    // The service's count, read from "total". Nothing ties it to items().size(), and it stays 0
    // only on a default-built result.
    std::int64_t m_total = 0;
    std::vector<std::shared_ptr<Item>> m_items;
};

// Each nested struct has a static decode, which the source reaches through decoder.decode<T> and
// decodeIfPresent<T>.
class SearchResult::Item
{
public:
    // The containers that say where a hit lives.
    struct ParentSection
    {
        Identifier identifier;
        std::string name;
        static ParentSection decode(const Decoder& decoder);
    };
    // A section can name its parent, but ParentSection has no parent field of its own, so at most
    // two levels are kept.
    struct ContainerSection
    {
        Identifier identifier;
        std::string name;
        std::optional<ParentSection> parentSection; // "parent"
        static ContainerSection decode(const Decoder& decoder);
    };
    struct ContainerProject
    {
        Identifier identifier;
        std::string name;
        // Held by value inside records, so each hit has its own copy of its containers, not one
        // shared with other hits.
        std::optional<ContainerSection> section;
        static ContainerProject decode(const Decoder& decoder);
    };
    struct ContainerStyleguide
    {
        Identifier identifier;
        std::string name;
        static ContainerStyleguide decode(const Decoder& decoder);
    };
    struct ContainerScreen
    {
        Identifier identifier;
        std::string name;
        std::optional<ContainerSection> section;
        static ContainerScreen decode(const Decoder& decoder);
    };
    struct ContainerFlow
    {
        Identifier identifier;
        std::string name;
        static ContainerFlow decode(const Decoder& decoder);
    };
    struct ContainerDot
    {
        Identifier identifier;
        std::shared_ptr<Quendle::Color> color;
        static ContainerDot decode(const Decoder& decoder);
    };

    // The hit records, one per kind.
    struct Project : Document
    {
        std::optional<std::string> name;
        std::optional<ContainerSection> section;
        std::optional<Barrel::Kind> kind; // lenient
        static Project decode(const Decoder& decoder);
    };
    struct Styleguide : Document
    {
        std::string name;
        std::optional<std::string> description;
        std::optional<Barrel::Kind> kind; // lenient
        static Styleguide decode(const Decoder& decoder);
    };
    struct OrganizationSection : Document
    {
        std::string name;
        std::optional<std::string> description;
        static OrganizationSection decode(const Decoder& decoder);
    };
    struct ProjectSection : Document
    {
        std::string name;
        ContainerProject project;
        static ProjectSection decode(const Decoder& decoder);
    };
    // A screen hit. Inside Item, Screen names this record, not the Screen model class.
    struct Screen : Document
    {
        struct Variant
        {
            // Only the group's name. Inside Screen::Variant, this name hides the VariantGroup
            // model class.
            struct VariantGroup
            {
                std::string name;
                static VariantGroup decode(const Decoder& decoder);
            };
            std::string name;
            VariantGroup group;
            static Variant decode(const Decoder& decoder);
        };
        Identifier latestVersionIdentifier;
        std::optional<std::string> name;
        std::optional<ContainerSection> section;
        ContainerProject project;
        std::optional<Variant> variant;
        static Screen decode(const Decoder& decoder);
    };
    struct Component : Document
    {
        std::string name;
        std::optional<ContainerSection> section;
        std::optional<ContainerProject> project;
        std::optional<ContainerStyleguide> styleguide;
        static Component decode(const Decoder& decoder);
    };
    struct ComponentSection : Document
    {
        std::string name;
        std::optional<ContainerProject> project;
        std::optional<ContainerStyleguide> styleguide;
        std::optional<ParentSection> parentSection; // "parent"
        static ComponentSection decode(const Decoder& decoder);
    };
    struct Flow : Document
    {
        std::string name;
        ContainerProject project;
        static Flow decode(const Decoder& decoder);
    };
    struct FlowGroup : Document
    {
        std::string name;
        ContainerProject project;
        ContainerFlow flow;
        // A group the service sends without "id" gets a local identifier.
        static FlowGroup decode(const Decoder& decoder);
    };
    struct DotComment : Document
    {
        std::string note;
        ContainerDot dot;
        ContainerScreen screen;
        ContainerProject project;
        static DotComment decode(const Decoder& decoder);
    };
    struct Annotation : Document
    {
        std::string text;
        ContainerScreen screen;
        ContainerProject project;
        static Annotation decode(const Decoder& decoder);
    };
    struct Color : Document
    {
        std::string name;
        double red = 0; // components exactly as sent
        double green = 0;
        double blue = 0;
        double alpha = 0;
        std::optional<ContainerProject> project;
        std::optional<ContainerStyleguide> styleguide;
        static Color decode(const Decoder& decoder);
    };
    // This spelling is the type DocumentKind holds. TextStyle below is only an alias, so both
    // names denote one type and one alternative.
    struct TextSytle : Document
    {
        std::string name;
        std::optional<ContainerProject> project;
        std::optional<ContainerStyleguide> styleguide;
        static TextSytle decode(const Decoder& decoder);
    };
    // The record keeps the service's published (misspelt) name that other clients read; new code
    // names it correctly through this alias.
    using TextStyle = TextSytle;

    // The hit's "type"; its cases line up with DocumentKind's alternatives.
    enum class Kind {
        // Positions matter: Item::decode casts a Kind to size_t and decodes the DocumentKind
        // alternative at that index, so flows (5) gives a Flow and textStyles (12) a TextSytle. A
        // new case needs its record at the same position in DocumentKind and its name at the same
        // position in the one-key case names.
        annotations,
        colors,
        components,
        componentSections,
        dotComments,
        flows,
        flowGroups,
        organizationSections,
        projects,
        projectSections,
        screens,
        styleguides,
        textStyles,
    };

    using DocumentKind
        = std::variant<Annotation, Color, Component, ComponentSection, DotComment, Flow, FlowGroup,
            OrganizationSection, Project, ProjectSection, Screen, Styleguide, TextSytle>;

    // The record of a hit of any kind.
    static const Document& document(const DocumentKind& documentKind);
    // The one-key form {"<case>": {"_0": <record>}}.
    static DocumentKind decodeDocumentKind(const Decoder& decoder);

    // Fragments of the matched fields, marked with <em>, kept as sent.
    class Highlight
    {
    public:
        static std::shared_ptr<Highlight> decode(const Decoder& decoder);

        const std::optional<std::vector<std::string>>& nameMatches() const { return m_nameMatches; }
        const std::optional<std::vector<std::string>>& descriptionMatches() const
        {
            return m_descriptionMatches;
        }
        const std::optional<std::vector<std::string>>& textMatches() const { return m_textMatches; }
        const std::optional<std::vector<std::string>>& noteMatches() const { return m_noteMatches; }
        const std::optional<std::vector<std::string>>& variantNameMatches() const
        {
            return m_variantNameMatches;
        }
        const std::optional<std::vector<std::string>>& variantGroupMatches() const
        {
            return m_variantGroupMatches;
        }

    private:
        std::optional<std::vector<std::string>> m_nameMatches;
        std::optional<std::vector<std::string>> m_descriptionMatches;
        std::optional<std::vector<std::string>> m_textMatches;
        std::optional<std::vector<std::string>> m_noteMatches;
        std::optional<std::vector<std::string>> m_variantNameMatches;
        std::optional<std::vector<std::string>> m_variantGroupMatches;
    };

    // A hit of an unknown "type" keeps its highlight, with no kind and no record.
    static std::shared_ptr<Item> decode(const Decoder& decoder);

    const std::shared_ptr<Highlight>& highlight() const { return m_highlight; }
    void setHighlight(std::shared_ptr<Highlight> highlight) { m_highlight = std::move(highlight); }
    // After decode this holds a value only when kind() does; the setters do not keep the two in
    // step.
    const std::optional<DocumentKind>& documentKind() const { return m_documentKind; }
    void setDocumentKind(std::optional<DocumentKind> value) { m_documentKind = std::move(value); }
    // Empty when "type" holds a text not listed in EnumText's cases below; the hit then has no
    // documentKind.
    std::optional<Kind> kind() const { return m_kind; }
    void setKind(std::optional<Kind> kind) { m_kind = kind; }

private:
    std::shared_ptr<Highlight> m_highlight;
    std::optional<DocumentKind> m_documentKind;
    std::optional<Kind> m_kind;
};

// The text the service sends in "type" for each Kind. A two-word case is written in snake_case, so
// flowGroups is "flow_groups".
template <> struct EnumText<SearchResult::Item::Kind>
{
    static constexpr std::string_view name = "Kind";
    static constexpr std::pair<SearchResult::Item::Kind, std::string_view> cases[] = {
        { SearchResult::Item::Kind::annotations, "annotations" },
        { SearchResult::Item::Kind::colors, "colors" },
        { SearchResult::Item::Kind::components, "components" },
        { SearchResult::Item::Kind::componentSections, "component_sections" },
        { SearchResult::Item::Kind::dotComments, "dot_comments" },
        { SearchResult::Item::Kind::flows, "flows" },
        { SearchResult::Item::Kind::flowGroups, "flow_groups" },
        { SearchResult::Item::Kind::organizationSections, "organization_sections" },
        { SearchResult::Item::Kind::projects, "projects" },
        { SearchResult::Item::Kind::projectSections, "project_sections" },
        { SearchResult::Item::Kind::screens, "screens" },
        { SearchResult::Item::Kind::styleguides, "styleguides" },
        { SearchResult::Item::Kind::textStyles, "text_styles" },
    };
};

} // namespace Quendle
