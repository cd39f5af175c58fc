#pragma once

#include <QString>

#include <optional>

namespace Moxary {

// The platform a project or styleguide designs for; it picks the default export scales.
enum class BarrelPlatform {
    android,
    base,
    iOS,
    web,
    macOS,
};

// What the preference stores need to know of a project or styleguide: the identifier its entry is
// kept under, its platform, and the object that change notifications name.
struct PreferencesBarrel
{
    QString identifier;
    std::optional<BarrelPlatform> platform;
    const void* object = nullptr;
    // For the analytics groups of the events that some changes send.
    bool isStyleguide = false;
    std::optional<QString> organizationIdentifier;
};

} // namespace Moxary
