#pragma once

#include <Quendle/BarrelMember.h>

#include <QString>

#include <optional>

namespace Moxary {

// What a dashboard hint card announces. The screen-variants card carries the reader's role in the
// project, which decides whether it explains how to make variants.
struct DashboardHintKind
{
    enum class Case { screenVariant, nestedSections, photoshopAppleSilicon, tagGroups };
    Case value = Case::nestedSections;
    std::optional<Quendle::BarrelMember::Role> memberRole;

    static DashboardHintKind screenVariant(std::optional<Quendle::BarrelMember::Role> role)
    {
        return { Case::screenVariant, role };
    }
    static DashboardHintKind of(Case value) { return { value, std::nullopt }; }

    // The hint the card stands for in the hint store ("screenVariants", "NestedSections", ...).
    QString hintName() const;

    // The role only tells screen-variants cards apart.
    bool operator==(const DashboardHintKind& other) const
    {
        return value == other.value && (value != Case::screenVariant || memberRole == other.memberRole);
    }
};

} // namespace Moxary
