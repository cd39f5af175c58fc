#pragma once

#include "Snapshot.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quillet::xd::models {
class Node;
struct Trigger;
} // namespace Quillet::xd::models

namespace Quillet::mxr::models {

struct Component
{
    std::string sourceId;
    std::string name;
    Version latestVersion;

    // The component of a symbol that the archive names; nothing for any other node, or when
    // componentNames is null or does not know the symbol.
    static std::optional<Component> fromXd(const xd::models::Node& node,
        const std::vector<xd::models::Trigger>& triggers,
        const std::map<std::string, std::string>* componentNames);

    bool operator==(const Component&) const = default;
};

} // namespace Quillet::mxr::models
