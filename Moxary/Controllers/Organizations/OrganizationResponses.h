#pragma once

#include <memory>
#include <vector>

namespace Quendle {
class BarrelMember;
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

} // namespace Moxary
