#pragma once

#include "Snapshot.h"

#include <string>

namespace Quillet::mxr::models {

struct Component
{
    std::string sourceId;
    std::string name;
    Version latestVersion;

    bool operator==(const Component&) const = default;
};

} // namespace Quillet::mxr::models
