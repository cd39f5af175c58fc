#pragma once

#include <Quendle/EnumText.h>
#include <Quendle/User.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quendle {

class Barrel;
class Decoder;
class Encoder;

// One user's membership in a project or styleguide; workspace members use the same record with a
// workspace role and no barrel.
class BarrelMember
{
public:
    // The one role vocabulary of projects, styleguides and workspaces. A role's rank is its
    // position in allRoles(): a later role outranks an earlier one.
    enum class Role {
        user,
        admin,
        owner,
        pawn,
        knight,
        rook,
        queen,
        king,
    };

    // A member update. It carries no tags.
    struct Partial
    {
        std::optional<User::Partial> user;
        std::optional<Role> role;
        std::optional<bool> isRestricted; // "restricted", read leniently

        static Partial decode(const Decoder& decoder);
    };

    BarrelMember() = default;
    BarrelMember(std::shared_ptr<User> user, std::optional<Role> role,
        std::optional<std::vector<std::string>> tags, std::optional<bool> isRestricted);

    static std::shared_ptr<BarrelMember> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    // Set by the barrel whose member list holds this member.
    std::shared_ptr<Barrel> barrel() const { return m_barrel.lock(); }
    void setBarrel(const std::shared_ptr<Barrel>& barrel) { m_barrel = barrel; }

    // Never the signed-in user's record with its token (see SignedInUser).
    std::shared_ptr<User> user;
    std::optional<Role> role;
    std::optional<std::vector<std::string>> tags;
    std::optional<bool> isRestricted; // "restricted"

private:
    std::weak_ptr<Barrel> m_barrel;
};

std::span<const BarrelMember::Role> allRoles();
// The position of a role in allRoles().
std::size_t rank(BarrelMember::Role role);

template <> struct EnumText<BarrelMember::Role>
{
    static constexpr std::string_view name = "Role";
    static constexpr std::pair<BarrelMember::Role, std::string_view> cases[] = {
        { BarrelMember::Role::user, "user" },
        { BarrelMember::Role::admin, "admin" },
        { BarrelMember::Role::owner, "owner" },
        { BarrelMember::Role::pawn, "pawn" },
        { BarrelMember::Role::knight, "knight" },
        { BarrelMember::Role::rook, "rook" },
        { BarrelMember::Role::queen, "queen" },
        { BarrelMember::Role::king, "king" },
    };
};

} // namespace Quendle
