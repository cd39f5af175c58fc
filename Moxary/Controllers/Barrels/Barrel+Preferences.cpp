/*
 * Builds the PreferencesBarrel key that the local preference stores use. It holds the identifier
 * as a QString, the platform mapped from the barrel kind, a pointer to the barrel, and whether it
 * is a styleguide. Non-personal barrels also carry their organization identifier.
 */
#include "Barrel+Preferences.h"

#include "Barrel+Additions.h"

#include <Quendle/Barrel.h>

namespace Moxary {

namespace {

// Maps each kind to its own platform. No kind gives none, and the trailing return covers a value
// outside the listed cases.
std::optional<BarrelPlatform> platform(const std::optional<Quendle::Barrel::Kind>& kind)
{
    if (!kind)
        return std::nullopt;
    switch (*kind) {
    case Quendle::Barrel::Kind::android:
        return BarrelPlatform::android;
    case Quendle::Barrel::Kind::iOS:
        return BarrelPlatform::iOS;
    case Quendle::Barrel::Kind::web:
        return BarrelPlatform::web;
    case Quendle::Barrel::Kind::macOS:
        return BarrelPlatform::macOS;
    case Quendle::Barrel::Kind::base:
        return BarrelPlatform::base;
    }
    return std::nullopt;
}

} // namespace

PreferencesBarrel preferencesBarrel(const Quendle::Barrel& barrel)
{
    PreferencesBarrel result;
    result.identifier = QString::fromStdString(barrel.identifier.rawValue);
    result.platform = platform(barrel.kind);
    // A pointer to the barrel, not ownership; it is only usable while that barrel lives.
    result.object = &barrel;
    // Any barrel that is not a project counts as a styleguide.
    result.isStyleguide = !classKind(barrel).isProject();
    if (const auto barrelSource = source(barrel); barrelSource && !barrelSource->isPersonal())
        result.organizationIdentifier = QString::fromStdString(barrelSource->organizationIdentifier()->rawValue);
    return result;
}

} // namespace Moxary
