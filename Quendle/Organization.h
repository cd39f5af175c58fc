#pragma once

#include <Quendle/BarrelMember.h>
#include <Quendle/EnumText.h>
#include <Quendle/Identifier.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quendle {

class Decoder;
class Encoder;
class NoteKind;
class SingleSignOn;
class WorkflowStatus;

// A workspace: a team account whose projects and styleguides are listed together.
class Organization : public std::enable_shared_from_this<Organization>
{
public:
    // A frozen or suspended workspace is still listed, but takes no new projects.
    enum class Status {
        active,
        frozen,
        suspended,
        deleted,
    };

    // A workspace section: a named group of the workspace's projects with links shown beside it.
    class Section
    {
    public:
        class Link
        {
        public:
            struct Partial
            {
                std::optional<Identifier> identifier;
                std::optional<std::string> name; // "title"
                std::optional<std::string> url;

                static Partial decode(const Decoder& decoder);
            };

            Link() = default;
            Link(Identifier identifier, std::string name, std::string url);

            static std::shared_ptr<Link> decode(const Decoder& decoder);
            void encode(Encoder& encoder) const;

            Identifier identifier; // "_id"
            std::string name; // "title"
            std::string url;
        };

        struct Partial
        {
            std::optional<Identifier> identifier;
            std::optional<std::string> name;
            std::optional<std::string> description;
            std::optional<std::vector<std::shared_ptr<Link>>> links; // whole links
            std::optional<std::vector<Identifier>> projectIdentifiers; // "projects"

            static Partial decode(const Decoder& decoder);
        };

        Section() = default;
        Section(Identifier identifier, std::string name, std::optional<std::string> description,
            std::vector<std::shared_ptr<Link>> links, std::vector<Identifier> projectIdentifiers);

        static std::shared_ptr<Section> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        // Set by the organization whose section list holds this section.
        std::shared_ptr<Organization> organization() const { return m_organization.lock(); }
        void setOrganization(const std::shared_ptr<Organization>& organization)
        {
            m_organization = organization;
        }

        Identifier identifier; // "_id"
        std::string name;
        std::optional<std::string> description;
        std::vector<std::shared_ptr<Link>> links;
        std::vector<Identifier> projectIdentifiers; // "projects"

    private:
        std::weak_ptr<Organization> m_organization;
    };

    using Sections = std::optional<std::vector<std::shared_ptr<Section>>>;

    // A workspace update. Unlike the full record, an unknown status fails it.
    struct Partial
    {
        std::optional<Identifier> identifier;
        std::optional<std::string> name;
        std::optional<std::string> logoURL; // "logo"
        std::optional<BarrelMember::Role> minRoleForMemberManagement;
        std::optional<Status> status;

        static Partial decode(const Decoder& decoder);
    };

    Organization();
    Organization(Identifier identifier, std::string name);
    ~Organization();

    static std::shared_ptr<Organization> decode(const Decoder& decoder);
    // Never writes "_id": the workspace is named by the request's path.
    void encode(Encoder& encoder) const;

    // The sections point back to this organization after every assignment or in-place change;
    // sections that leave the list keep the pointer they had.
    const Sections& sections() const { return m_sections; }
    void setSections(Sections sections);
    void modifySections(const std::function<void(Sections&)>& change);

    Identifier identifier; // "_id"
    std::optional<Status> status;
    std::string name;
    std::optional<std::vector<std::shared_ptr<NoteKind>>> noteKinds; // "noteTypes"
    std::optional<std::string> logoURL; // "logo"
    std::shared_ptr<SingleSignOn> singleSignOn; // "sso"
    std::optional<std::vector<std::shared_ptr<WorkflowStatus>>> workflowStatuses;
    std::optional<BarrelMember::Role> minRoleForMemberManagement;
    std::optional<std::vector<Identifier>> sectionIdentifiers; // "sectionIds"

private:
    void wireSections();

    Sections m_sections;
};

template <> struct EnumText<Organization::Status>
{
    static constexpr std::string_view name = "Status";
    static constexpr std::pair<Organization::Status, std::string_view> cases[] = {
        { Organization::Status::active, "active" },
        { Organization::Status::frozen, "frozen" },
        { Organization::Status::suspended, "suspended" },
        { Organization::Status::deleted, "deleted" },
    };
};

} // namespace Quendle
