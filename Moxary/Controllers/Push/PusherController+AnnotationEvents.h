#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class AnnotationEventKind {
    createAnnotation,
    updateAnnotationCoordinate,
    updateAnnotationText,
    updateAnnotationType,
    deleteAnnotation,
    deleteAnnotationType,
};

inline constexpr std::array<std::string_view, 6> annotationEventNames {
    "CreateAnnotation",
    "UpdateAnnotationCoordinate",
    "UpdateAnnotationText",
    "UpdateAnnotationType",
    "DeleteAnnotation",
    "DeleteAnnotationType",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<AnnotationEventKind> annotationEventKind(std::string_view name);

void handleAnnotationEvent(AnnotationEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
