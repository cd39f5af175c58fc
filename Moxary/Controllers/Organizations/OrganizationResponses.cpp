/*
 * Turns decoded replies of the organization requests into shared response structs. Each static
 * decode allocates an empty struct, fills every field from the key noted beside it in the header,
 * and returns it. The four decoders share no state and need no particular call order.
 */
#include "OrganizationResponses.h"

#include <Quendle/BarrelMember.h>
#include <Quendle/Decoder.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>

namespace Moxary {

std::shared_ptr<OrganizationsResponse> OrganizationsResponse::decode(const Quendle::Decoder& decoder)
{
    auto response = std::make_shared<OrganizationsResponse>();
    response->organizations
        = decoder.decode<std::vector<std::shared_ptr<Quendle::Organization>>>("organizations");
    return response;
}

std::shared_ptr<OrganizationMembersResponse> OrganizationMembersResponse::decode(
    const Quendle::Decoder& decoder)
{
    auto response = std::make_shared<OrganizationMembersResponse>();
    response->members = decoder.decode<std::vector<std::shared_ptr<Quendle::BarrelMember>>>("members");
    return response;
}

std::shared_ptr<SectionsResponse> SectionsResponse::decode(const Quendle::Decoder& decoder)
{
    auto response = std::make_shared<SectionsResponse>();
    response->sections
        = decoder.decode<std::vector<std::shared_ptr<Quendle::Organization::Section>>>("sections");
    response->partialProjects = decoder.decode<std::vector<std::shared_ptr<Quendle::Project>>>("partialProjects");
    response->archivedProjectIdentifiers = decoder.decode<std::vector<Quendle::Identifier>>("archivedProjectIds");
    // Only this field is decoded as an optional, so a reply without the key stays distinct from
    // one with an empty list. The other lists are decoded as plain vectors.
    response->restrictedMemberProjectIdentifiers
        = decoder.decode<std::optional<std::vector<Quendle::Identifier>>>("restrictedMemberProjectIds");
    return response;
}

std::shared_ptr<SectionResponse> SectionResponse::decode(const Quendle::Decoder& decoder)
{
    auto response = std::make_shared<SectionResponse>();
    response->section = decoder.decode<std::shared_ptr<Quendle::Organization::Section>>("section");
    // The index sits beside the section and is decoded as a separate 64-bit value, not as a
    // property of the section.
    response->index = decoder.decode<qint64>("index");
    return response;
}

} // namespace Moxary
