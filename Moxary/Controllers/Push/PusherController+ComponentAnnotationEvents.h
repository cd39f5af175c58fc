#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class ComponentAnnotationEventKind {
    createComponentAnnotation,
    updateComponentAnnotationCoordinate,
    updateComponentAnnotationText,
    updateComponentAnnotationType,
    unlinkComponentAnnotation,
    deleteComponentAnnotation,
    deleteComponentAnnotationType,
};

inline constexpr std::array<std::string_view, 7> componentAnnotationEventNames {
    "CreateComponentAnnotation",
    "UpdateComponentAnnotationCoordinate",
    "UpdateComponentAnnotationText",
    "UpdateComponentAnnotationType",
    "UnlinkComponentAnnotation",
    "DeleteComponentAnnotation",
    "DeleteComponentAnnotationType",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<ComponentAnnotationEventKind> componentAnnotationEventKind(std::string_view name);

void handleComponentAnnotationEvent(ComponentAnnotationEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
