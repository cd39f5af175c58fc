/*
 * Turns the search API's JSON into SearchResult and Item objects. SearchResult::decode reads the
 * total and the hit list. Item::decode reads the highlight and the "type", then uses the Kind's
 * position to pick which DocumentKind record decodes "document". decodeAlternative makes that pick
 * at run time through a table holding one decoder per variant alternative; decodeDocumentKind also
 * uses it for the one-key form. Each record reads its required keys with decode and its optional
 * ones with decodeIfPresent, then finishes with the two dates.
 */
#include "SearchResult.h"

#include "Color.h"
#include "Decoder.h"

#include <array>
#include <utility>

namespace Quendle {

namespace {

using Item = SearchResult::Item;

// Every record decode calls this last; both keys are optional, so a hit without dates keeps
// nullopt in each.
void decodeDates(Document& document, const Decoder& decoder)
{
    document.createDate = decoder.decodeIfPresent<Date>("created");
    document.updateDate = decoder.decodeIfPresent<Date>("updated");
}

// Case names of the one-key form, in DocumentKind's order.
constexpr std::array<std::string_view, std::variant_size_v<Item::DocumentKind>> caseNames = {
    "annotation",
    "color",
    "component",
    "componentSection",
    "dotComment",
    "flow",
    "flowGroup",
    "organizationSection",
    "project",
    "projectSection",
    "screen",
    "styleguide",
    "textStyle",
};

// Decodes the record of the alternative at `index` from the value under `key`.
template <std::size_t... I>
Item::DocumentKind decodeAlternative(
    std::size_t index, const Decoder& decoder, std::string_view key, std::index_sequence<I...>)
{
    using Decode = Item::DocumentKind (*)(const Decoder&, std::string_view);
    // One captureless lambda per alternative index I, each converted to a plain function pointer.
    // table[i] decodes the record type at position i and wraps it with in_place_index, which picks
    // the alternative by position rather than by type. The table is static and built once per
    // instantiation.
    static constexpr Decode table[] = { [](const Decoder& holder, std::string_view name) {
        using Record = std::variant_alternative_t<I, Item::DocumentKind>;
        return Item::DocumentKind(std::in_place_index<I>, holder.decode<Record>(name));
    }... };
    // Precondition: index is below the variant's size (13). Callers pass either a Kind cast to
    // size_t or an index found in caseNames, and both stay in that range.
    return table[index](decoder, key);
}

Item::DocumentKind decodeAlternative(
    std::size_t index, const Decoder& decoder, std::string_view key)
{
    // The index sequence 0..12 expands into the table above, so an alternative added to
    // DocumentKind gets its decoder with no further code here.
    return decodeAlternative(
        index, decoder, key, std::make_index_sequence<std::variant_size_v<Item::DocumentKind>>());
}

} // namespace

std::shared_ptr<SearchResult> SearchResult::decode(const Decoder& decoder)
{
    auto result = std::make_shared<SearchResult>();
    // Both keys are required, so a response missing either one fails to decode as a whole.
    result->m_total = decoder.decode<std::int64_t>("total");
    // Hits of an unknown type still land in this list, since Item::decode keeps them.
    result->m_items = decoder.decode<std::vector<std::shared_ptr<Item>>>("results");
    return result;
}

std::shared_ptr<Item> Item::decode(const Decoder& decoder)
{
    auto item = std::make_shared<Item>();
    // The highlight is read with decode, so unlike the kind it must be present.
    item->m_highlight = decoder.decode<std::shared_ptr<Highlight>>("highlight");
    // A kind this version does not know leaves the hit without a record; its document is not read.
    item->m_kind = decoder.decodeLenient<Kind>("type");
    // Example: "type": "flows" gives Kind::flows, position 5, so "document" is read as a Flow and
    // stored as alternative 5.
    if (item->m_kind)
        item->m_documentKind
            = decodeAlternative(static_cast<std::size_t>(*item->m_kind), decoder, "document");
    return item;
}

const Document& Item::document(const DocumentKind& documentKind)
{
    // Every alternative derives from Document, so one generic lambda returns the held record as
    // its base; the reference lives only as long as documentKind does.
    return std::visit([](const auto& record) -> const Document& { return record; }, documentKind);
}

Item::DocumentKind Item::decodeDocumentKind(const Decoder& decoder)
{
    // found keeps the last matching index, and several turns true once a second case name matches.
    // Zero keys and two or more keys therefore end in the same error.
    std::optional<std::size_t> found;
    bool several = false;
    // Walks all 13 case names rather than stopping at the first match, so an extra key is noticed.
    for (std::size_t index = 0; index < caseNames.size(); ++index) {
        if (!decoder.contains(caseNames[index]))
            continue;
        several = several || found.has_value();
        found = index;
    }
    if (!found || several)
        throw decoder.error(
            DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one.");
    // Example: {"screen": {"_0": {...}}} matches only index 10, then reads "_0" inside the
    // "screen" object as a Screen record.
    return decodeAlternative(*found, decoder.nested(caseNames[*found]), "_0");
}

std::shared_ptr<Item::Highlight> Item::Highlight::decode(const Decoder& decoder)
{
    auto highlight = std::make_shared<Highlight>();
    using Texts = std::vector<std::string>;
    // Each match list is optional and stays nullopt when its key is absent; a present empty array
    // gives an empty list instead.
    highlight->m_nameMatches = decoder.decodeIfPresent<Texts>("name");
    highlight->m_descriptionMatches = decoder.decodeIfPresent<Texts>("description");
    highlight->m_textMatches = decoder.decodeIfPresent<Texts>("text");
    highlight->m_noteMatches = decoder.decodeIfPresent<Texts>("note");
    highlight->m_variantNameMatches = decoder.decodeIfPresent<Texts>("variant.name");
    highlight->m_variantGroupMatches = decoder.decodeIfPresent<Texts>("variant.group.name");
    return highlight;
}

Item::ParentSection Item::ParentSection::decode(const Decoder& decoder)
{
    return { decoder.decode<Identifier>("id"), decoder.decode<std::string>("name") };
}

Item::ContainerSection Item::ContainerSection::decode(const Decoder& decoder)
{
    // The empty braces leave parentSection unset until the optional "parent" key is read below.
    ContainerSection section { decoder.decode<Identifier>("id"),
        decoder.decode<std::string>("name"), {} };
    section.parentSection = decoder.decodeIfPresent<ParentSection>("parent");
    return section;
}

Item::ContainerProject Item::ContainerProject::decode(const Decoder& decoder)
{
    ContainerProject project { decoder.decode<Identifier>("id"),
        decoder.decode<std::string>("name"), {} };
    project.section = decoder.decodeIfPresent<ContainerSection>("section");
    return project;
}

Item::ContainerStyleguide Item::ContainerStyleguide::decode(const Decoder& decoder)
{
    return { decoder.decode<Identifier>("id"), decoder.decode<std::string>("name") };
}

Item::ContainerScreen Item::ContainerScreen::decode(const Decoder& decoder)
{
    ContainerScreen screen { decoder.decode<Identifier>("id"), decoder.decode<std::string>("name"),
        {} };
    screen.section = decoder.decodeIfPresent<ContainerSection>("section");
    return screen;
}

Item::ContainerFlow Item::ContainerFlow::decode(const Decoder& decoder)
{
    return { decoder.decode<Identifier>("id"), decoder.decode<std::string>("name") };
}

Item::ContainerDot Item::ContainerDot::decode(const Decoder& decoder)
{
    Identifier identifier = decoder.decode<Identifier>("id");
    // The dot's "color" becomes the Color model class, not the search Color record.
    return { std::move(identifier), decoder.decode<std::shared_ptr<Quendle::Color>>("color") };
}

Item::Project Item::Project::decode(const Decoder& decoder)
{
    Project project;
    project.identifier = decoder.decode<Identifier>("id");
    // Only Project and Screen hits may lack "name"; every other record that has a name requires
    // it.
    project.name = decoder.decodeIfPresent<std::string>("name");
    project.section = decoder.decodeIfPresent<ContainerSection>("section");
    // Lenient: an unknown project type leaves kind empty rather than failing the hit.
    project.kind = decoder.decodeLenient<Barrel::Kind>("type");
    decodeDates(project, decoder);
    return project;
}

Item::Styleguide Item::Styleguide::decode(const Decoder& decoder)
{
    Styleguide styleguide;
    styleguide.identifier = decoder.decode<Identifier>("id");
    styleguide.name = decoder.decode<std::string>("name");
    styleguide.description = decoder.decodeIfPresent<std::string>("description");
    styleguide.kind = decoder.decodeLenient<Barrel::Kind>("type");
    decodeDates(styleguide, decoder);
    return styleguide;
}

Item::OrganizationSection Item::OrganizationSection::decode(const Decoder& decoder)
{
    OrganizationSection section;
    section.identifier = decoder.decode<Identifier>("id");
    section.name = decoder.decode<std::string>("name");
    section.description = decoder.decodeIfPresent<std::string>("description");
    decodeDates(section, decoder);
    return section;
}

Item::ProjectSection Item::ProjectSection::decode(const Decoder& decoder)
{
    ProjectSection section;
    section.identifier = decoder.decode<Identifier>("id");
    section.name = decoder.decode<std::string>("name");
    section.project = decoder.decode<ContainerProject>("project");
    decodeDates(section, decoder);
    return section;
}

Item::Screen::Variant::VariantGroup Item::Screen::Variant::VariantGroup::decode(
    const Decoder& decoder)
{
    return { decoder.decode<std::string>("name") };
}

Item::Screen::Variant Item::Screen::Variant::decode(const Decoder& decoder)
{
    std::string name = decoder.decode<std::string>("name");
    // Within a variant, both the name and the "group" object are required, even though the variant
    // itself is optional.
    return { std::move(name), decoder.decode<VariantGroup>("group") };
}

Item::Screen Item::Screen::decode(const Decoder& decoder)
{
    Screen screen;
    screen.identifier = decoder.decode<Identifier>("id");
    // "latestVersionId" and "project" are required for a screen hit; name, section and variant may
    // be missing.
    screen.latestVersionIdentifier = decoder.decode<Identifier>("latestVersionId");
    screen.name = decoder.decodeIfPresent<std::string>("name");
    screen.section = decoder.decodeIfPresent<ContainerSection>("section");
    screen.project = decoder.decode<ContainerProject>("project");
    screen.variant = decoder.decodeIfPresent<Variant>("variant");
    decodeDates(screen, decoder);
    return screen;
}

Item::Component Item::Component::decode(const Decoder& decoder)
{
    Component component;
    component.identifier = decoder.decode<Identifier>("id");
    component.name = decoder.decode<std::string>("name");
    component.section = decoder.decodeIfPresent<ContainerSection>("section");
    // Project and styleguide are both optional, so a component hit may carry either, both or
    // neither.
    component.project = decoder.decodeIfPresent<ContainerProject>("project");
    component.styleguide = decoder.decodeIfPresent<ContainerStyleguide>("styleguide");
    decodeDates(component, decoder);
    return component;
}

Item::ComponentSection Item::ComponentSection::decode(const Decoder& decoder)
{
    ComponentSection section;
    section.identifier = decoder.decode<Identifier>("id");
    section.name = decoder.decode<std::string>("name");
    section.project = decoder.decodeIfPresent<ContainerProject>("project");
    section.styleguide = decoder.decodeIfPresent<ContainerStyleguide>("styleguide");
    section.parentSection = decoder.decodeIfPresent<ParentSection>("parent");
    decodeDates(section, decoder);
    return section;
}

Item::Flow Item::Flow::decode(const Decoder& decoder)
{
    Flow flow;
    flow.identifier = decoder.decode<Identifier>("id");
    flow.name = decoder.decode<std::string>("name");
    flow.project = decoder.decode<ContainerProject>("project");
    decodeDates(flow, decoder);
    return flow;
}

Item::FlowGroup Item::FlowGroup::decode(const Decoder& decoder)
{
    FlowGroup group;
    group.identifier = decoder.decodeIfPresent<Identifier>("id").value_or(Identifier::local());
    group.name = decoder.decode<std::string>("name");
    group.project = decoder.decode<ContainerProject>("project");
    group.flow = decoder.decode<ContainerFlow>("flow");
    decodeDates(group, decoder);
    return group;
}

Item::DotComment Item::DotComment::decode(const Decoder& decoder)
{
    DotComment comment;
    comment.identifier = decoder.decode<Identifier>("id");
    comment.note = decoder.decode<std::string>("note");
    // A dot comment hit needs its dot, screen and project containers; a missing one fails the hit.
    comment.dot = decoder.decode<ContainerDot>("dot");
    comment.screen = decoder.decode<ContainerScreen>("screen");
    comment.project = decoder.decode<ContainerProject>("project");
    decodeDates(comment, decoder);
    return comment;
}

Item::Annotation Item::Annotation::decode(const Decoder& decoder)
{
    Annotation annotation;
    annotation.identifier = decoder.decode<Identifier>("id");
    annotation.text = decoder.decode<std::string>("text");
    annotation.screen = decoder.decode<ContainerScreen>("screen");
    annotation.project = decoder.decode<ContainerProject>("project");
    decodeDates(annotation, decoder);
    return annotation;
}

Item::Color Item::Color::decode(const Decoder& decoder)
{
    Color color;
    color.identifier = decoder.decode<Identifier>("id");
    color.name = decoder.decode<std::string>("name");
    // The four components are read as doubles from single-letter keys, with no range check or
    // scaling.
    color.red = decoder.decode<double>("r");
    color.green = decoder.decode<double>("g");
    color.blue = decoder.decode<double>("b");
    color.alpha = decoder.decode<double>("a");
    color.project = decoder.decodeIfPresent<ContainerProject>("project");
    color.styleguide = decoder.decodeIfPresent<ContainerStyleguide>("styleguide");
    decodeDates(color, decoder);
    return color;
}

Item::TextSytle Item::TextSytle::decode(const Decoder& decoder)
{
    TextSytle style;
    style.identifier = decoder.decode<Identifier>("id");
    style.name = decoder.decode<std::string>("name");
    style.project = decoder.decodeIfPresent<ContainerProject>("project");
    style.styleguide = decoder.decodeIfPresent<ContainerStyleguide>("styleguide");
    decodeDates(style, decoder);
    return style;
}

} // namespace Quendle
