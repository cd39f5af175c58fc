#pragma once

#include <Moxary/Foundation/NotificationCenter.h>

#include <string>

namespace Quendle {
class Project;
class Screen;
} // namespace Quendle

namespace Moxary {

// Store a new name or description of a screen that the project has loaded and announce it. False,
// with nothing changed or posted, when the text is the current one, the project's screens are not
// loaded, or this very screen object is not among them (a stale copy with the same identifier
// does not count).
bool setName(const Quendle::Project& project, Quendle::Screen& screen, const std::string& name,
    NotificationCenter& center = NotificationCenter::defaultCenter());
bool setDescription(const Quendle::Project& project, Quendle::Screen& screen,
    const std::string& description,
    NotificationCenter& center = NotificationCenter::defaultCenter());

} // namespace Moxary
