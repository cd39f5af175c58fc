#pragma once

#include <Quendle/Identifier.h>

#include <QMetaType>

#include <cstddef>
#include <functional>
#include <optional>

namespace Moxary {

// Where a loaded project or styleguide came from: the signed-in user's personal space or one
// workspace. It keys every per-source list of the barrel controller.
class BarrelSource
{
public:
    // Personal by default, so that the type can travel in a QVariant.
    BarrelSource() = default;

    static BarrelSource personal() { return BarrelSource(); }
    static BarrelSource organization(Quendle::Identifier identifier);

    bool isPersonal() const { return !m_organizationIdentifier; }
    // The workspace's identifier; nothing for the personal space.
    const std::optional<Quendle::Identifier>& organizationIdentifier() const
    {
        return m_organizationIdentifier;
    }

    // One object per distinct source, kept for the whole process: notifications name their object
    // by address, so every post about one source must name the same address.
    static const BarrelSource* interned(const BarrelSource& source);

    bool operator==(const BarrelSource&) const = default;

private:
    std::optional<Quendle::Identifier> m_organizationIdentifier;
};

} // namespace Moxary

template <> struct std::hash<Moxary::BarrelSource>
{
    std::size_t operator()(const Moxary::BarrelSource& source) const noexcept
    {
        const auto& identifier = source.organizationIdentifier();
        if (!identifier)
            return 0;
        return std::hash<Quendle::Identifier>()(*identifier) * 31 + 1;
    }
};

Q_DECLARE_METATYPE(Moxary::BarrelSource)
