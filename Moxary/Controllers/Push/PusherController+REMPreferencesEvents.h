#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class REMPreferencesEventKind {
    updateProjectRemPreferences,
    updateStyleguideRemPreferences,
};

inline constexpr std::array<std::string_view, 2> rEMPreferencesEventNames {
    "UpdateProjectRemPreferences",
    "UpdateStyleguideRemPreferences",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<REMPreferencesEventKind> remPreferencesEventKind(std::string_view name);

void handleREMPreferencesEvent(REMPreferencesEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
