#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class SectionEventKind {
    createSectionV2,
    deleteSectionV2,
    updateSection,
    updateSectionScreens,
    updateSectionScreensOrder,
    updateSectionsOrderV2,
};

inline constexpr std::array<std::string_view, 6> sectionEventNames {
    "CreateSectionV2",
    "DeleteSectionV2",
    "UpdateSection",
    "UpdateSectionScreens",
    "UpdateSectionScreensOrder",
    "UpdateSectionsOrderV2",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<SectionEventKind> sectionEventKind(std::string_view name);

void handleSectionEvent(SectionEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
