#pragma once

#include <Moxary/Controllers/Notes/ActionEnvironment.h>

#include <memory>
#include <optional>

namespace Quendle {
class Color;
class Dot;
class Screen;
} // namespace Quendle

namespace Moxary {

// A screen's dots on the service. Each change is shown at once through the dot updates, sent, and
// taken back when the service refuses while the screen is still loaded. Nothing is sent for a
// dot the service has not stored yet (except its creation), for a change that changes nothing, or
// for a screen whose project has been released (logged: a closed window may still ask).
ActionRequest createDot(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Dot>& dot, ActionCallback completion,
    const ActionEnvironment& environment = {});
ActionRequest updateDotColor(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Dot>& dot, std::shared_ptr<Quendle::Color> color,
    ActionCallback completion, const ActionEnvironment& environment = {});
// Positions that are not finite numbers are refused.
ActionRequest moveDot(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Dot>& dot, double x, double y, ActionCallback completion,
    const ActionEnvironment& environment = {});
ActionRequest updateDotStatus(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Dot>& dot, bool resolved, ActionCallback completion,
    const ActionEnvironment& environment = {});
ActionRequest deleteDot(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Dot>& dot, ActionCallback completion,
    const ActionEnvironment& environment = {});

} // namespace Moxary
