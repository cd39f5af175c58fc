#pragma once

#include <optional>

namespace Moxary {

// How the projects list shows a barrel's pin control.
struct BarrelPinStatus
{
    enum class AvailabilityState {
        pinned,
        canPin,
        disabled,
    };

    static BarrelPinStatus unavailable() { return {}; }
    static BarrelPinStatus available(AvailabilityState state) { return { state }; }

    bool isAvailable() const { return state.has_value(); }

    // Nothing while the barrel cannot be pinned at all.
    std::optional<AvailabilityState> state;

    bool operator==(const BarrelPinStatus&) const = default;
};

} // namespace Moxary
