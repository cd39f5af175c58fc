#pragma once

#include <Quendle/Barrel.h>
#include <Quendle/BarrelMember.h>

#include <unordered_map>

namespace Quendle {

class ComponentAnnotation;
class ComponentUsageStatistics;
class NoteKind;
class Screen;
class Section;
class Tag;
class TagGroup;
class VariantGroup;
class VirtualComponent;
class VirtualComponentUsageStatistics;

// The barrel that holds the published screens of one product design, with their sections, tags
// and tag groups, variant groups and component annotations.
//
// Children point back weakly: sections, component annotations and tag groups to the project,
// screens to it as their barrel. Each screen also holds the first variant group listing it, and
// each tag the first tag group listing it; those two links are looked up again only when the
// variant groups (for screens) or the tags (for tags) are assigned, so a caller replacing several
// collections assigns screens before variant groups and tag groups before tags.
class Project : public Barrel
{
public:
    enum class ProjectKind {
        normal,
        onboarding, // the sample project offered for getting started
    };

    // The styleguide a project takes its colours, text styles and components from.
    class StyleguideLink
    {
    public:
        enum class Status {
            active,
            invalid,
            archived,
        };

        StyleguideLink() = default;
        StyleguideLink(Identifier styleguideIdentifier, std::optional<Status> status,
            std::optional<std::vector<Identifier>> ancestorStyleguideIdentifiers);

        // {"styleguide": {"_id", "ancestors"}, "status"}; a bad status is dropped.
        static std::shared_ptr<StyleguideLink> decode(const Decoder& decoder);

        Identifier styleguideIdentifier;
        std::optional<Status> status;
        std::optional<std::vector<Identifier>> ancestorStyleguideIdentifiers;
    };

    // A project update as the service reports it. Unlike the whole project, a malformed
    // styleguide link fails it.
    struct Partial
    {
        std::optional<Identifier> identifier;
        std::optional<std::string> name;
        std::optional<std::string> description;
        std::optional<Status> status;
        std::optional<Date> createDate;
        std::optional<Date> updateDate;
        std::optional<double> densityScale;
        std::optional<std::vector<BarrelMember::Partial>> members; // "users"
        std::optional<std::string> thumbnailURL;
        std::optional<bool> isPublic;
        std::shared_ptr<StyleguideLink> styleguideLink;
        std::optional<std::int64_t> maxMemberCount; // "maxUserLimit", read leniently

        static Partial decode(const Decoder& decoder);
    };

    template <class T>
    using Map = std::optional<std::unordered_map<Identifier, std::shared_ptr<T>>>;
    template <class T> using StatisticsMap = std::unordered_map<Identifier, std::shared_ptr<T>>;

    Project();
    ~Project() override;

    static std::shared_ptr<Project> decode(const Decoder& decoder);

    // "sections", keyed by identifier; every section points back to this project.
    const Map<Section>& sectionsByIdentifier() const { return m_sectionsByIdentifier; }
    void setSectionsByIdentifier(Map<Section> sections);
    void modifySectionsByIdentifier(const std::function<void(Map<Section>&)>& change);

    // "screens", keyed by identifier; every screen gets this project as its barrel. Their
    // variant groups are left as they were.
    const Map<Screen>& screensByIdentifier() const { return m_screensByIdentifier; }
    void setScreensByIdentifier(Map<Screen> screens);
    void modifyScreensByIdentifier(const std::function<void(Map<Screen>&)>& change);

    // Every screen of the project gets the first of these groups that lists it, or none.
    const List<VariantGroup>& variantGroups() const { return m_variantGroups; }
    void setVariantGroups(List<VariantGroup> groups);
    void modifyVariantGroups(const std::function<void(List<VariantGroup>&)>& change);

    const List<ComponentAnnotation>& componentAnnotations() const { return m_componentAnnotations; }
    void setComponentAnnotations(List<ComponentAnnotation> annotations);
    void modifyComponentAnnotations(const std::function<void(List<ComponentAnnotation>&)>& change);

    // "tags", keyed by identifier; every tag gets the first of the current tag groups listing it.
    const Map<Tag>& tagsByIdentifier() const { return m_tagsByIdentifier; }
    void setTagsByIdentifier(Map<Tag> tags);
    void modifyTagsByIdentifier(const std::function<void(Map<Tag>&)>& change);

    // Every group points back to this project; the tags are not re-linked.
    const List<TagGroup>& tagGroups() const { return m_tagGroups; }
    void setTagGroups(List<TagGroup> groups);
    void modifyTagGroups(const std::function<void(List<TagGroup>&)>& change);

    std::optional<bool> isPublic; // "public"
    List<NoteKind> noteKinds; // "noteTypes"
    // The top-level sections in display order; filled by the application, never coded.
    std::optional<std::vector<Identifier>> rootSectionIdentifiers;
    std::shared_ptr<StyleguideLink> styleguideLink; // read leniently
    ProjectKind projectKind = ProjectKind::normal; // "kind", read leniently

    // Keyed by component source identifier; filled by the application, never coded.
    StatisticsMap<ComponentUsageStatistics> componentUsageStatisticsBySourceIdentifiers;
    StatisticsMap<VirtualComponentUsageStatistics>
        virtualComponentUsageStatisticsBySourceIdentifiers;
    StatisticsMap<VirtualComponent> virtualComponentsBySourceIdentifiers;

private:
    std::shared_ptr<Project> self();
    void wireSections();
    void wireScreens();
    void wireScreenVariantGroups();
    void wireComponentAnnotations();
    void wireTags();
    void wireTagGroups();

    Map<Section> m_sectionsByIdentifier;
    Map<Screen> m_screensByIdentifier;
    List<VariantGroup> m_variantGroups;
    List<ComponentAnnotation> m_componentAnnotations;
    Map<Tag> m_tagsByIdentifier;
    List<TagGroup> m_tagGroups;
};

template <> struct EnumText<Project::ProjectKind>
{
    static constexpr std::string_view name = "ProjectKind";
    static constexpr std::pair<Project::ProjectKind, std::string_view> cases[] = {
        { Project::ProjectKind::normal, "default" },
        { Project::ProjectKind::onboarding, "onboarding" },
    };
};

template <> struct EnumText<Project::StyleguideLink::Status>
{
    static constexpr std::string_view name = "Status";
    static constexpr std::pair<Project::StyleguideLink::Status, std::string_view> cases[] = {
        { Project::StyleguideLink::Status::active, "active" },
        { Project::StyleguideLink::Status::invalid, "invalid" },
        { Project::StyleguideLink::Status::archived, "archived" },
    };
};

} // namespace Quendle
