#pragma once

#include <Moxary/Controllers/Notes/ActionEnvironment.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <string>

namespace Quendle {
class Color;
class SpacingSection;
class SpacingToken;
} // namespace Quendle

namespace Moxary {

// A section's spacing tokens on the service, shown at once, sent, and taken back when the
// service refuses while the section is still loaded. Nothing is sent for a section whose barrel
// has been released, nor for a value that is not a finite number.
ActionRequest createSpacingToken(const std::shared_ptr<Quendle::SpacingSection>& section,
    const std::shared_ptr<Quendle::SpacingToken>& token, ActionCallback completion,
    const ActionEnvironment& environment = {});
ActionRequest updateSpacingTokenName(const std::shared_ptr<Quendle::SpacingSection>& section,
    const std::shared_ptr<Quendle::SpacingToken>& token, const std::string& name,
    ActionCallback completion, const ActionEnvironment& environment = {});
ActionRequest updateSpacingTokenValue(const std::shared_ptr<Quendle::SpacingSection>& section,
    const std::shared_ptr<Quendle::SpacingToken>& token, double value, ActionCallback completion,
    const ActionEnvironment& environment = {});
ActionRequest updateSpacingTokenColor(const std::shared_ptr<Quendle::SpacingSection>& section,
    const std::shared_ptr<Quendle::SpacingToken>& token, std::shared_ptr<Quendle::Color> color,
    ActionCallback completion, const ActionEnvironment& environment = {});
// A refusal cannot take a section back to having no base token: it keeps the refused one.
ActionRequest updateBaseToken(const std::shared_ptr<Quendle::SpacingSection>& section,
    const Quendle::Identifier& identifier, ActionCallback completion,
    const ActionEnvironment& environment = {});
ActionRequest deleteSpacingToken(const std::shared_ptr<Quendle::SpacingSection>& section,
    const std::shared_ptr<Quendle::SpacingToken>& token, ActionCallback completion,
    const ActionEnvironment& environment = {});

} // namespace Moxary
