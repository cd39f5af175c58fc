#pragma once

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Identifier.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Project;
class Screen;
class Section;
} // namespace Quendle

namespace Moxary {

// Puts the screens into the project's loaded screens (one with a known identifier replaces the
// old object) and files them into `section`, or into the first top-level section when none is
// given, at `position` or at the end. With `notify`, announces the screen list as replaced, even
// for an empty list. A project whose screens were never loaded is left alone.
void addScreens(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens,
    const std::shared_ptr<Quendle::Section>& section = nullptr,
    std::optional<std::size_t> position = std::nullopt, bool notify = true,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// Takes the screens out of the project's loaded screens and out of every section, and returns
// the identifiers it removed, in the given order. When the screens were never loaded or none of
// the screens is the project's, nothing changes and all the given identifiers come back.
std::vector<Quendle::Identifier> removeScreens(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens, ChangeSource source,
    bool notify = true, NotificationCenter& center = NotificationCenter::defaultCenter());

// Each given identifier removes its first occurrence from every section's screen list; every
// section that changed is announced once.
void removeScreenIdentifiersFromSections(Quendle::Project& project,
    const std::vector<Quendle::Identifier>& identifiers,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// Inserts the screens' identifiers into `section`, or into the first top-level section when none
// is given, at `position` (clamped) or at the end, and announces the section. Nothing happens
// without sections or without a section to file into.
void addScreenIdentifiers(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens,
    const std::shared_ptr<Quendle::Section>& section, std::optional<std::size_t> position,
    NotificationCenter& center = NotificationCenter::defaultCenter());

} // namespace Moxary
