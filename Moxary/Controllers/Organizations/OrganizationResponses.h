#pragma once

#include <Quendle/Identifier.h>
#include <Quendle/Organization.h>

#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class BarrelMember;
class Project;
class Decoder;
class Organization;
} // namespace Quendle

namespace Moxary {

// The answers of the organization controller's requests. Each fails as a whole when one element
// does not decode.

struct OrganizationsResponse
{
    std::vector<std::shared_ptr<Quendle::Organization>> organizations; // "organizations"
    static std::shared_ptr<OrganizationsResponse> decode(const Quendle::Decoder& decoder);
};

struct OrganizationMembersResponse
{
    std::vector<std::shared_ptr<Quendle::BarrelMember>> members; // "members"
    static std::shared_ptr<OrganizationMembersResponse> decode(const Quendle::Decoder& decoder);
};

struct SectionsResponse
{
    std::vector<std::shared_ptr<Quendle::Organization::Section>> sections; // "sections"
    std::vector<std::shared_ptr<Quendle::Project>> partialProjects; // "partialProjects"
    std::vector<Quendle::Identifier> archivedProjectIdentifiers; // "archivedProjectIds"
    std::optional<std::vector<Quendle::Identifier>> restrictedMemberProjectIdentifiers; // "restrictedMemberProjectIds"
    static std::shared_ptr<SectionsResponse> decode(const Quendle::Decoder& decoder);
};

struct SectionResponse
{
    std::shared_ptr<Quendle::Organization::Section> section; // "section"
    qint64 index = 0; // "index", a position in the workspace's order list
    static std::shared_ptr<SectionResponse> decode(const Quendle::Decoder& decoder);
};

} // namespace Moxary
