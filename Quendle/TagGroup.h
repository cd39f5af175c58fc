#pragma once

#include <Quendle/EnumText.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quendle {

class Decoder;
class Encoder;
class Project;

// A named group of a project's tags. The tags themselves live in the project's tag dictionary;
// the group lists their identifiers.
class TagGroup
{
public:
    enum class Kind {
        member, // tags tied to the project's members
        status, // tags that are statuses
    };

    enum class TagsOrderBy {
        none,
        ascendingAlphaNumeric,
    };

    // A group update; it never carries the kind.
    struct Partial
    {
        std::optional<Identifier> identifier;
        std::optional<std::string> name;
        std::optional<std::string> order;
        std::optional<bool> shouldShowOnThumbnails;
        std::optional<std::vector<Identifier>> tagIdentifiers;
        std::optional<TagsOrderBy> tagsOrderBy;

        static Partial decode(const Decoder& decoder);
    };

    TagGroup() = default;
    TagGroup(Identifier identifier, std::string name, std::optional<Kind> kind, std::string order,
        std::optional<bool> shouldShowOnThumbnails, std::vector<Identifier> tagIdentifiers,
        TagsOrderBy tagsOrderBy);

    static std::shared_ptr<TagGroup> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    // Set by the project whose tag-group list holds this group.
    std::shared_ptr<Project> project() const { return m_project.lock(); }
    void setProject(const std::shared_ptr<Project>& project) { m_project = project; }

    Identifier identifier; // "_id"
    std::string name;
    std::optional<Kind> kind; // "type"
    std::string order; // compared as plain strings among the project's groups
    std::optional<bool> shouldShowOnThumbnails; // "showOnThumbnails"
    std::vector<Identifier> tagIdentifiers; // "tags"
    TagsOrderBy tagsOrderBy = TagsOrderBy::none;

private:
    std::weak_ptr<Project> m_project;
};

std::span<const TagGroup::TagsOrderBy> allTagsOrderBys();

template <> struct EnumText<TagGroup::Kind>
{
    static constexpr std::string_view name = "Kind";
    static constexpr std::pair<TagGroup::Kind, std::string_view> cases[] = {
        { TagGroup::Kind::member, "member" },
        { TagGroup::Kind::status, "status" },
    };
};

template <> struct EnumText<TagGroup::TagsOrderBy>
{
    static constexpr std::string_view name = "TagsOrderBy";
    static constexpr std::pair<TagGroup::TagsOrderBy, std::string_view> cases[] = {
        { TagGroup::TagsOrderBy::none, "none" },
        { TagGroup::TagsOrderBy::ascendingAlphaNumeric, "asc-alpha" },
    };
};

} // namespace Quendle
