#pragma once

#include "AssetContent.h"

#include <string>
#include <vector>

namespace Quillet::mxr::models {

// The document printed by an export: the files XD rendered, in request order.
struct AssetContents
{
    std::vector<AssetContent> contents;

    std::string toJson() const;

    bool operator==(const AssetContents&) const = default;
};

} // namespace Quillet::mxr::models
