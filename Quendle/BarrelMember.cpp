/*
 * Gives member roles an order, and decodes and encodes membership records. roleCases lists the
 * roles in enum order, and rank casts a role to its enumerator value. Together these make a role's
 * rank equal its position in allRoles(). A full member requires "user" and reads "role" leniently;
 * Partial reads both "role" and "restricted" leniently.
 */
#include "BarrelMember.h"

#include "Decoder.h"
#include "Encoder.h"

#include <array>

namespace Quendle {

namespace {

// Must follow the enum's declaration order; for example, rank(owner) is 2 and allRoles()[2] is
// owner.
constexpr std::array roleCases { BarrelMember::Role::user, BarrelMember::Role::admin,
    BarrelMember::Role::owner, BarrelMember::Role::pawn, BarrelMember::Role::knight,
    BarrelMember::Role::rook, BarrelMember::Role::queen, BarrelMember::Role::king };

} // namespace

std::span<const BarrelMember::Role> allRoles()
{
    return roleCases;
}

// A higher value outranks a lower one; for example, rank(knight) is 4, above rank(owner) at 2.
std::size_t rank(BarrelMember::Role role)
{
    return static_cast<std::size_t>(role);
}

BarrelMember::Partial BarrelMember::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.user = decoder.decodeIfPresent<User::Partial>("user");
    partial.role = decoder.decodeLenient<Role>("role");
    // Lenient here, while the full decode reads "restricted" with decodeIfPresent.
    partial.isRestricted = decoder.decodeLenient<bool>("restricted");
    return partial;
}

BarrelMember::BarrelMember(std::shared_ptr<User> user, std::optional<Role> role,
    std::optional<std::vector<std::string>> tags, std::optional<bool> isRestricted)
    : user(std::move(user))
    , role(role)
    , tags(std::move(tags))
    , isRestricted(isRestricted)
{ }

// The barrel back-pointer stays unset here; the owning barrel's wiring sets it.
std::shared_ptr<BarrelMember> BarrelMember::decode(const Decoder& decoder)
{
    auto member = std::make_shared<BarrelMember>();
    member->user = decoder.decode<std::shared_ptr<User>>("user");
    member->role = decoder.decodeLenient<Role>("role");
    member->tags = decoder.decodeIfPresent<std::vector<std::string>>("tags");
    member->isRestricted = decoder.decodeIfPresent<bool>("restricted");
    return member;
}

// The barrel back-pointer is not encoded.
void BarrelMember::encode(Encoder& encoder) const
{
    encoder.encode("user", user);
    encoder.encode("role", role);
    encoder.encode("tags", tags);
    encoder.encode("restricted", isRestricted);
}

} // namespace Quendle
