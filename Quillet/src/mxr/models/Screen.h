#pragma once

#include "Snapshot.h"

#include <string>

namespace Quillet::mxr::models {

struct Screen
{
    std::string sourceId;
    std::string name;
    Version latestVersion;

    bool operator==(const Screen&) const = default;
};

} // namespace Quillet::mxr::models
