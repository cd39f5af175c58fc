#pragma once

#include <Quendle/Identifier.h>
#include <Quendle/Organization.h>

#include <QString>

#include <optional>
#include <vector>

namespace Moxary {

class NotificationCenter;

inline const QString organizationSectionDidChangeNotification
    = QStringLiteral("OrganizationSectionDidChangeNotification");

// Files projects into one section of a workspace: they leave every other section and go to
// `position` (clamped; appended when absent). Posts the section's change.
void insertProjectIdentifiers(Quendle::Organization& organization,
    const std::vector<Quendle::Identifier>& identifiers, Quendle::Organization::Section& section,
    std::optional<qsizetype> position, NotificationCenter& center);

// Takes projects out of a section; with `notify`, posts the section's change when any was there.
void removeProjectIdentifiers(const std::vector<Quendle::Identifier>& identifiers,
    Quendle::Organization::Section& section, bool notify, NotificationCenter& center);

} // namespace Moxary
