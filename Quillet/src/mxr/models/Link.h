#pragma once

#include "DestinationType.h"
#include "Rect.h"

#include <optional>
#include <string>

namespace Quillet::mxr::models {

struct Destination
{
    std::optional<std::string> name;
    DestinationType type = DestinationType::Screen;

    bool operator==(const Destination&) const = default;
};

// A prototype hotspot of a snapshot.
struct Link
{
    std::string sourceId;
    Rect rect;
    Destination destination;

    bool operator==(const Link&) const = default;
};

} // namespace Quillet::mxr::models
