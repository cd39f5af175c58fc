#include "OrganizationResponses.h"

#include <Quendle/BarrelMember.h>
#include <Quendle/Decoder.h>
#include <Quendle/Organization.h>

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

} // namespace Moxary
