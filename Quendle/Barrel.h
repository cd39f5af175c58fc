#pragma once

#include <Quendle/DateCoding.h>
#include <Quendle/EnumText.h>
#include <Quendle/Identifier.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quendle {

class BarrelColor;
class BarrelMember;
class BarrelTextStyle;
class Color;
class ComponentSection;
class ConnectedComponent;
class Decoder;
class Encoder;
class Extension;
class Flow;
class Integration;
class IntegrationEmoji;
class JiraWorkspace;
class Metadata;
class Organization;
class REMPreferences;
class SpacingSection;
class TextStyle;
class WorkflowStatus;

// The common base of projects and styleguides: identity, dates, platform and density, the style
// collections, members, integrations, connected components, workflow status, metadata and flows.
// Users of the library tell a project from a styleguide by the object's class.
//
// The barrel owns its children; spacing sections, component sections (and through them every
// nested section and component), members, connected components and flows point back to it weakly.
// Those lists are set through setters or in-place modifiers that re-wire the new list; children
// that leave a list keep the pointer they had.
class Barrel : public std::enable_shared_from_this<Barrel>
{
public:
    // The platform the designs are for.
    enum class Kind {
        android,
        iOS,
        web,
        macOS,
        base,
    };

    enum class Status {
        active,
        archived,
    };

    // A text style found in an imported design and offered for adding to the barrel. Its text
    // style's keys sit in the same object as "name" and "sourceId".
    struct CandidateTextStyle
    {
        std::string name;
        std::optional<Identifier> sourceIdentifier; // "sourceId"
        std::shared_ptr<TextStyle> textStyle;

        static CandidateTextStyle decode(const Decoder& decoder);
    };

    template <class T> using List = std::optional<std::vector<std::shared_ptr<T>>>;

    virtual ~Barrel();

    // Writes what a create request and the extensions need: "name", "type", "densityScale" and
    // "thumbnail", plus the style collections for extensions. Never "_id", the dates, members or
    // the other collections.
    virtual void encode(Encoder& encoder) const;

    const List<SpacingSection>& spacingSections() const { return m_spacingSections; }
    void setSpacingSections(List<SpacingSection> sections);
    void modifySpacingSections(const std::function<void(List<SpacingSection>&)>& change);

    const List<ComponentSection>& componentSections() const { return m_componentSections; }
    void setComponentSections(List<ComponentSection> sections);
    void modifyComponentSections(const std::function<void(List<ComponentSection>&)>& change);

    // "users"; required in the JSON, so never absent.
    const std::vector<std::shared_ptr<BarrelMember>>& members() const { return m_members; }
    void setMembers(std::vector<std::shared_ptr<BarrelMember>> members);
    void modifyMembers(
        const std::function<void(std::vector<std::shared_ptr<BarrelMember>>&)>& change);

    const List<ConnectedComponent>& connectedComponents() const { return m_connectedComponents; }
    void setConnectedComponents(List<ConnectedComponent> components);
    void modifyConnectedComponents(const std::function<void(List<ConnectedComponent>&)>& change);

    const List<Flow>& flows() const { return m_flows; }
    void setFlows(List<Flow> flows);
    void modifyFlows(const std::function<void(List<Flow>&)>& change);

    Identifier identifier; // "_id"
    std::string name;
    std::string description; // empty when absent
    std::optional<Status> status; // read leniently
    Date createDate {}; // "created"
    Date updateDate {}; // "updated"; the creation date when absent
    std::optional<Kind> kind; // "type", read leniently
    std::optional<double> densityScale; // read leniently
    List<BarrelColor> colors;
    List<BarrelTextStyle> textStyles;
    std::shared_ptr<REMPreferences> remPreferences;
    std::optional<std::string> thumbnailURL; // "thumbnail"
    std::shared_ptr<Integration> integration;
    std::shared_ptr<WorkflowStatus> workflowStatus;
    std::shared_ptr<Metadata> metadata;
    // "maxUserLimit": how many members the service allows; absent when it sets no limit.
    std::optional<std::int64_t> maxMemberCount;

    // Filled by users of the library; never coded.
    List<Extension> extensions;
    List<Color> candidateColors;
    std::optional<std::vector<CandidateTextStyle>> candidateTextStyles;
    std::shared_ptr<Organization> organization; // the workspace, held strongly
    List<Extension> localExtensions;
    List<IntegrationEmoji> emojis;
    std::shared_ptr<JiraWorkspace> jiraIntegrationWorkspace;

protected:
    Barrel();

    // Reads the barrel's keys from the object a subclass is decoding, then wires the children.
    void decodeFields(const Decoder& decoder);
    // Points every child of the five owned lists back to this barrel.
    void wireChildren();

private:
    void wireSpacingSections();
    void wireComponentSections();
    void wireMembers();
    void wireConnectedComponents();
    void wireFlows();

    List<SpacingSection> m_spacingSections;
    List<ComponentSection> m_componentSections;
    std::vector<std::shared_ptr<BarrelMember>> m_members;
    List<ConnectedComponent> m_connectedComponents;
    List<Flow> m_flows;
};

template <> struct EnumText<Barrel::Kind>
{
    static constexpr std::string_view name = "Kind";
    static constexpr std::pair<Barrel::Kind, std::string_view> cases[] = {
        { Barrel::Kind::android, "android" },
        { Barrel::Kind::iOS, "ios" },
        { Barrel::Kind::web, "web" },
        { Barrel::Kind::macOS, "osx" },
        { Barrel::Kind::base, "base" },
    };
};

template <> struct EnumText<Barrel::Status>
{
    static constexpr std::string_view name = "Status";
    static constexpr std::pair<Barrel::Status, std::string_view> cases[] = {
        { Barrel::Status::active, "active" },
        { Barrel::Status::archived, "archived" },
    };
};

} // namespace Quendle
