#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class VariantGroupEventKind {
    createVariantGroup,
    addScreensToVariantGroup,
    updateVariantGroupName,
    removeScreenFromVariantGroup,
    updateVariantGroupScreenVariantName,
    updateVariantGroupScreensOrder,
    deleteVariantGroup,
};

inline constexpr std::array<std::string_view, 7> variantGroupEventNames {
    "CreateVariantGroup",
    "AddScreensToVariantGroup",
    "UpdateVariantGroupName",
    "RemoveScreenFromVariantGroup",
    "UpdateVariantGroupScreenVariantName",
    "UpdateVariantGroupScreensOrder",
    "DeleteVariantGroup",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<VariantGroupEventKind> variantGroupEventKind(std::string_view name);

void handleVariantGroupEvent(VariantGroupEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
