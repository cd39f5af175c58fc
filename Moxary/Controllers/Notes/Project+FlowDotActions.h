#pragma once

#include <Moxary/Controllers/Notes/ActionEnvironment.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>

namespace Quendle {
class Color;
class Dot;
class Flow;
class Project;
} // namespace Quendle

namespace Moxary {

// A flow board's dots on the service, the same way as a screen's. A refused move puts the dot
// back on the node it sat on before, not only at its old place.
ActionRequest createDot(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow>& flow, const std::shared_ptr<Quendle::Dot>& dot,
    ActionCallback completion, const ActionEnvironment& environment = {});
ActionRequest updateDotColor(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow>& flow, const std::shared_ptr<Quendle::Dot>& dot,
    std::shared_ptr<Quendle::Color> color, ActionCallback completion,
    const ActionEnvironment& environment = {});
ActionRequest moveDot(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow>& flow, const std::shared_ptr<Quendle::Dot>& dot, double x,
    double y, std::optional<Quendle::Identifier> nodeIdentifier, ActionCallback completion,
    const ActionEnvironment& environment = {});
ActionRequest updateDotStatus(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow>& flow, const std::shared_ptr<Quendle::Dot>& dot,
    bool resolved, ActionCallback completion, const ActionEnvironment& environment = {});
ActionRequest deleteDot(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow>& flow, const std::shared_ptr<Quendle::Dot>& dot,
    ActionCallback completion, const ActionEnvironment& environment = {});

// Replaces the flow's dots with the service's (an empty list when the reply has none). The reply
// is stored even when the project was closed meanwhile: the flow itself is held.
ActionRequest fetchDots(const Quendle::Project& project, const std::shared_ptr<Quendle::Flow>& flow,
    ActionCallback completion, const ActionEnvironment& environment = {});

} // namespace Moxary
