#pragma once

#include "DestinationType.h"
#include "Rect.h"

#include <optional>
#include <string>
#include <vector>

namespace Quillet::xd::models {
struct Trigger;
}

namespace Quillet::mxr::models {

struct Destination
{
    std::optional<std::string> name;
    DestinationType type = DestinationType::Screen;

    bool operator==(const Destination&) const = default;
};

// A prototype hotspot of a snapshot.
struct Layer;

struct Link
{
    std::string sourceId;
    Rect rect;
    Destination destination;

    // Appends the links of a layer and of everything below it, each group's after those of its
    // contents. origin is where the layer's parent sits in the snapshot; triggers are those of
    // the snapshot, with artboard destinations already named.
    static void fromXd(const Layer& layer, double originX, double originY,
        const std::vector<const xd::models::Trigger*>& triggers, std::vector<Link>& links);

    bool operator==(const Link&) const = default;
};

} // namespace Quillet::mxr::models
