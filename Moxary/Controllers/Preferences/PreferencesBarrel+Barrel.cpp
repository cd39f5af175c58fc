/*
 * Builds the preference stores' view of a barrel. It copies the raw identifier and maps each
 * barrel kind to the platform of the same name, leaving the platform empty when the barrel has no
 * kind. It keeps the barrel's address as the object of notifications, flags styleguides by their
 * dynamic type, and copies the organization's identifier when there is one.
 */
#include "PreferencesBarrel+Barrel.h"

#include <Quendle/Organization.h>
#include <Quendle/Styleguide.h>

namespace Moxary {

PreferencesBarrel preferencesBarrel(const Quendle::Barrel& barrel)
{
    PreferencesBarrel result;
    result.identifier = QString::fromStdString(barrel.identifier.rawValue);
    if (barrel.kind) {
        switch (*barrel.kind) {
        case Quendle::Barrel::Kind::android:
            result.platform = BarrelPlatform::android;
            break;
        case Quendle::Barrel::Kind::iOS:
            result.platform = BarrelPlatform::iOS;
            break;
        case Quendle::Barrel::Kind::web:
            result.platform = BarrelPlatform::web;
            break;
        case Quendle::Barrel::Kind::macOS:
            result.platform = BarrelPlatform::macOS;
            break;
        case Quendle::Barrel::Kind::base:
            result.platform = BarrelPlatform::base;
            break;
        }
    }
    // Only the address is kept, so the object stands for this barrel in notifications and is not a
    // copy of it.
    result.object = &barrel;
    // The flag is true for a Styleguide and for any class derived from it.
    result.isStyleguide = dynamic_cast<const Quendle::Styleguide*>(&barrel) != nullptr;
    if (barrel.organization)
        result.organizationIdentifier
            = QString::fromStdString(barrel.organization->identifier.rawValue);
    return result;
}

} // namespace Moxary
