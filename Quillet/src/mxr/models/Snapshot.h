#pragma once

#include "Asset.h"
#include "Color.h"
#include "Grid.h"
#include "Layer.h"
#include "Link.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quillet::xd::models {
struct GroupNode;
struct Trigger;
} // namespace Quillet::xd::models

namespace Quillet::mxr::models {

// The contents of one screen or component version; its source is always written as "xd".
struct Snapshot
{
    double width = 0;
    double height = 0;
    std::optional<Color> backgroundColor;
    std::vector<Asset> assets;
    std::vector<Link> links;
    std::vector<Layer> layers;
    std::vector<std::string> componentNames;
    std::optional<Grid> grid;

    // The contents of an artboard or a symbol; both are read alike.
    static Snapshot fromXd(const xd::models::GroupNode& node,
        const std::vector<xd::models::Trigger>& triggers,
        const std::map<std::string, std::string>* componentNames,
        std::optional<Color> backgroundColor, std::optional<Grid> grid);

    bool operator==(const Snapshot&) const = default;
};

struct Version
{
    Snapshot snapshot;

    bool operator==(const Version&) const = default;
};

} // namespace Quillet::mxr::models
