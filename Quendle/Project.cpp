/*
 * Decodes a project from the service's arrays and keeps the back links between the project and its
 * child collections. Sections, screens and tags arrive as arrays and are stored as maps keyed by
 * identifier; variant groups, component annotations and tag groups stay as lists. Each setter and
 * modify function stores its collection and then reruns the one wiring step tied to it, while
 * decode fills all collections first and then runs all six steps. Screen-to-group and tag-to-group
 * links are resolved through lookup tables built afresh from the current group lists.
 */
#include "Project.h"

#include "ComponentAnnotation.h"
#include "Decoder.h"
#include "NoteKind.h"
#include "Screen.h"
#include "Section.h"
#include "Tag.h"
#include "TagGroup.h"
#include "URLCoding.h"
#include "VariantGroup.h"
#include "VariantGroupScreen.h"

namespace Quendle {

namespace {

// Overloads that let decodeKeyedArray read the key of each element type; Screen gives its
// identifier through an accessor, the others through a field.
const Identifier& identifierOf(const Section& section)
{
    return section.identifier;
}
const Identifier& identifierOf(const Tag& tag)
{
    return tag.identifier;
}
const Identifier& identifierOf(const Screen& screen)
{
    return screen.identifier();
}

// The service sends these collections as arrays; a later element with the same identifier
// replaces an earlier one.
template <class T> Project::Map<T> decodeKeyedArray(const Decoder& decoder, std::string_view key)
{
    auto elements = decoder.decodeIfPresent<std::vector<std::shared_ptr<T>>>(key);
    // An absent key yields nullopt, while an empty array yields an engaged, empty map.
    if (!elements)
        return std::nullopt;
    std::unordered_map<Identifier, std::shared_ptr<T>> map;
    map.reserve(elements->size());
    for (auto& element : *elements) {
        // The key is copied out first because identifierOf returns a reference into the element,
        // and moving that reference in as the key would empty the element's own identifier. For
        // identifiers a, b, a the map holds two entries, with a bound to the third element.
        Identifier identifier = identifierOf(*element);
        map.insert_or_assign(std::move(identifier), std::move(element));
    }
    return map;
}

// The first group, in list order, that lists each screen. Built once per assignment so that
// linking stays linear in the number of screens and group members.
std::unordered_map<Identifier, std::shared_ptr<VariantGroup>> firstGroupOfScreens(
    const Barrel::List<VariantGroup>& groups)
{
    std::unordered_map<Identifier, std::shared_ptr<VariantGroup>> groupOfScreen;
    // Absent groups give an empty table, so every screen's variant group is then cleared.
    if (!groups)
        return groupOfScreen;
    for (const auto& group : *groups) {
        // try_emplace keeps the first group: with G1 listing s1 and s2 and G2 listing s2, s2 maps
        // to G1.
        for (const auto& member : group->screens)
            groupOfScreen.try_emplace(member->identifier, group);
    }
    return groupOfScreen;
}

// The first group, in list order, that lists each tag.
std::unordered_map<Identifier, std::shared_ptr<TagGroup>> firstGroupOfTags(
    const Barrel::List<TagGroup>& groups)
{
    std::unordered_map<Identifier, std::shared_ptr<TagGroup>> groupOfTag;
    if (!groups)
        return groupOfTag;
    for (const auto& group : *groups) {
        // Keyed by the identifiers a group lists, so an identifier with no matching tag in the
        // project stays in the table unused.
        for (const auto& tagIdentifier : group->tagIdentifiers)
            groupOfTag.try_emplace(tagIdentifier, group);
    }
    return groupOfTag;
}

} // namespace

Project::StyleguideLink::StyleguideLink(Identifier styleguideIdentifier,
    std::optional<Status> status,
    std::optional<std::vector<Identifier>> ancestorStyleguideIdentifiers)
    : styleguideIdentifier(std::move(styleguideIdentifier))
    , status(status)
    , ancestorStyleguideIdentifiers(std::move(ancestorStyleguideIdentifiers))
{ }

std::shared_ptr<Project::StyleguideLink> Project::StyleguideLink::decode(const Decoder& decoder)
{
    auto link = std::make_shared<StyleguideLink>();
    link->status = decoder.decodeLenient<Status>("status");
    // The identifier and ancestors sit in a nested "styleguide" object, and its "_id" is required,
    // while the status beside it is read leniently.
    const Decoder styleguide = decoder.nested("styleguide");
    link->styleguideIdentifier = styleguide.decode<Identifier>("_id");
    link->ancestorStyleguideIdentifiers
        = styleguide.decodeIfPresent<std::vector<Identifier>>("ancestors");
    return link;
}

Project::Partial Project::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.name = decoder.decodeIfPresent<std::string>("name");
    partial.description = decoder.decodeIfPresent<std::string>("description");
    partial.status = decoder.decodeLenient<Status>("status");
    partial.createDate = decoder.decodeIfPresent<Date>("created");
    partial.updateDate = decoder.decodeIfPresent<Date>("updated");
    partial.densityScale = decoder.decodeLenient<double>("densityScale");
    partial.members = decoder.decodeIfPresent<std::vector<BarrelMember::Partial>>("users");
    partial.thumbnailURL = decodeURLIfPresent(decoder, "thumbnail");
    partial.isPublic = decoder.decodeIfPresent<bool>("public");
    // An absent link leaves the pointer null.
    partial.styleguideLink
        = decoder.decodeIfPresent<std::shared_ptr<StyleguideLink>>("styleguideLink")
              .value_or(nullptr);
    partial.maxMemberCount = decoder.decodeLenient<std::int64_t>("maxUserLimit");
    return partial;
}

Project::Project() = default;
Project::~Project() = default;

std::shared_ptr<Project> Project::decode(const Decoder& decoder)
{
    // Made with make_shared first because every wiring step below asks weak_from_this for a
    // pointer to this project.
    auto project = std::make_shared<Project>();
    // The second argument supplies normal when "kind" gives no usable value.
    project->projectKind = decoder.decodeLenient<ProjectKind>("kind", ProjectKind::normal);
    project->decodeFields(decoder);
    project->isPublic = decoder.decodeIfPresent<bool>("public");
    project->noteKinds
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<NoteKind>>>("noteTypes");
    // Collections go straight into the members, skipping the setters, so that each link is made
    // once below.
    project->m_sectionsByIdentifier = decodeKeyedArray<Section>(decoder, "sections");
    project->m_screensByIdentifier = decodeKeyedArray<Screen>(decoder, "screens");
    project->m_variantGroups
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<VariantGroup>>>("variantGroups");
    project->m_componentAnnotations
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<ComponentAnnotation>>>(
            "componentAnnotations");
    project->styleguideLink
        = decoder.decodeLenient<std::shared_ptr<StyleguideLink>>("styleguideLink")
              .value_or(nullptr);
    project->m_tagGroups
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<TagGroup>>>("tagGroups");
    project->m_tagsByIdentifier = decodeKeyedArray<Tag>(decoder, "tags");

    // Every collection is filled before any wiring, so the screen and tag lookups see the final
    // group lists whatever the order of these six calls.
    project->wireComponentAnnotations();
    project->wireSections();
    project->wireScreens();
    project->wireScreenVariantGroups();
    project->wireTagGroups();
    project->wireTags();
    return project;
}

std::shared_ptr<Project> Project::self()
{
    // weak_from_this yields the pointer type the base registers, and static_pointer_cast restores
    // Project without a runtime check; the result is null when the project is not owned by a
    // shared_ptr.
    return std::static_pointer_cast<Project>(weak_from_this().lock());
}

void Project::setSectionsByIdentifier(Map<Section> sections)
{
    m_sectionsByIdentifier = std::move(sections);
    wireSections();
}

void Project::modifySectionsByIdentifier(const std::function<void(Map<Section>&)>& change)
{
    change(m_sectionsByIdentifier);
    wireSections();
}

void Project::setScreensByIdentifier(Map<Screen> screens)
{
    m_screensByIdentifier = std::move(screens);
    // Only the barrel pointer is refreshed here, so each screen keeps whatever variant group its
    // own object already held.
    wireScreens();
}

void Project::modifyScreensByIdentifier(const std::function<void(Map<Screen>&)>& change)
{
    change(m_screensByIdentifier);
    wireScreens();
}

void Project::setVariantGroups(List<VariantGroup> groups)
{
    m_variantGroups = std::move(groups);
    // Rewiring walks the screens, not the groups, so a screen dropped from every group gets a null
    // group.
    wireScreenVariantGroups();
}

void Project::modifyVariantGroups(const std::function<void(List<VariantGroup>&)>& change)
{
    change(m_variantGroups);
    wireScreenVariantGroups();
}

void Project::setComponentAnnotations(List<ComponentAnnotation> annotations)
{
    m_componentAnnotations = std::move(annotations);
    wireComponentAnnotations();
}

void Project::modifyComponentAnnotations(
    const std::function<void(List<ComponentAnnotation>&)>& change)
{
    change(m_componentAnnotations);
    wireComponentAnnotations();
}

void Project::setTagsByIdentifier(Map<Tag> tags)
{
    m_tagsByIdentifier = std::move(tags);
    wireTags();
}

void Project::modifyTagsByIdentifier(const std::function<void(Map<Tag>&)>& change)
{
    change(m_tagsByIdentifier);
    wireTags();
}

void Project::setTagGroups(List<TagGroup> groups)
{
    m_tagGroups = std::move(groups);
    // Tags keep the group they had, even one no longer in this list, until the tags themselves are
    // set again.
    wireTagGroups();
}

void Project::modifyTagGroups(const std::function<void(List<TagGroup>&)>& change)
{
    change(m_tagGroups);
    wireTagGroups();
}

void Project::wireSections()
{
    if (!m_sectionsByIdentifier)
        return;
    const std::shared_ptr<Project> project = self();
    for (const auto& [identifier, section] : *m_sectionsByIdentifier)
        section->setProject(project);
}

void Project::wireScreens()
{
    if (!m_screensByIdentifier)
        return;
    // Screens take the project as a plain Barrel, so no cast through self() is needed.
    const std::shared_ptr<Barrel> barrel = weak_from_this().lock();
    for (const auto& [identifier, screen] : *m_screensByIdentifier)
        screen->setBarrel(barrel);
}

void Project::wireScreenVariantGroups()
{
    if (!m_screensByIdentifier)
        return;
    const auto groupOfScreen = firstGroupOfScreens(m_variantGroups);
    for (const auto& [identifier, screen] : *m_screensByIdentifier) {
        // Looks up by the screen's own identifier, not by the map key.
        const auto group = groupOfScreen.find(screen->identifier());
        // A screen that no group lists is set to null, clearing any group it held before.
        screen->setVariantGroup(group == groupOfScreen.end() ? nullptr : group->second);
    }
}

void Project::wireComponentAnnotations()
{
    if (!m_componentAnnotations)
        return;
    const std::shared_ptr<Project> project = self();
    for (const auto& annotation : *m_componentAnnotations)
        annotation->setProject(project);
}

void Project::wireTags()
{
    if (!m_tagsByIdentifier)
        return;
    const auto groupOfTag = firstGroupOfTags(m_tagGroups);
    for (const auto& [identifier, tag] : *m_tagsByIdentifier) {
        // Looks up by the map key, which decodeKeyedArray takes from the tag's identifier; a tag
        // that no group lists gets null.
        const auto group = groupOfTag.find(identifier);
        tag->setTagGroup(group == groupOfTag.end() ? nullptr : group->second);
    }
}

void Project::wireTagGroups()
{
    if (!m_tagGroups)
        return;
    const std::shared_ptr<Project> project = self();
    for (const auto& group : *m_tagGroups)
        group->setProject(project);
}

} // namespace Quendle
