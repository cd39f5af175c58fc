#pragma once

#include <Moxary/Controllers/Notes/ActionEnvironment.h>

#include <memory>
#include <string>

namespace Quendle {
class Barrel;
class SpacingSection;
} // namespace Quendle

namespace Moxary {

// A barrel's spacing sections on the service, shown at once, sent, and taken back when the
// service refuses while the barrel is still loaded. A section the service has not stored yet
// cannot be renamed, described or deleted.
ActionRequest createSpacingSection(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::SpacingSection>& section, ActionCallback completion,
    const ActionEnvironment& environment = {});
ActionRequest updateSpacingSectionName(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::SpacingSection>& section, const std::string& name,
    ActionCallback completion, const ActionEnvironment& environment = {});
ActionRequest updateSpacingSectionDescription(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::SpacingSection>& section, const std::string& description,
    ActionCallback completion, const ActionEnvironment& environment = {});
ActionRequest deleteSpacingSection(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::SpacingSection>& section, ActionCallback completion,
    const ActionEnvironment& environment = {});

// The section's address: "spacingsections" under the barrel's path.
QString spacingSectionPath(const Quendle::Barrel& barrel, const Quendle::SpacingSection& section);

} // namespace Moxary
