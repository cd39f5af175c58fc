#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class ComponentEventKind {
    createProjectComponent,
    deleteProjectComponents,
    updateProjectComponent,
    updateProjectComponentsOrder,
    createStyleguideComponent,
    deleteStyleguideComponents,
    updateStyleguideComponent,
    updateStyleguideComponentsOrder,
    upsertVirtualComponents,
};

inline constexpr std::array<std::string_view, 9> componentEventNames {
    "CreateProjectComponent",
    "DeleteProjectComponents",
    "UpdateProjectComponent",
    "UpdateProjectComponentsOrder",
    "CreateStyleguideComponent",
    "DeleteStyleguideComponents",
    "UpdateStyleguideComponent",
    "UpdateStyleguideComponentsOrder",
    "UpsertVirtualComponents",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<ComponentEventKind> componentEventKind(std::string_view name);

void handleComponentEvent(ComponentEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
