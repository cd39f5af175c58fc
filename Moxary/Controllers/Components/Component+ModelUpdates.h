#pragma once

#include <Moxary/Foundation/NotificationCenter.h>

#include <string>

namespace Quendle {
class Component;
class ComponentSection;
} // namespace Quendle

namespace Moxary {

// Renames a component that `section` still lists among its own components and announces it.
// False, with nothing changed or posted, for the current name or a component the section does
// not list (by identity).
bool setName(Quendle::Component& component, const std::string& name,
    const Quendle::ComponentSection& section,
    NotificationCenter& center = NotificationCenter::defaultCenter());

} // namespace Moxary
