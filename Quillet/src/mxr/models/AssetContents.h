#pragma once

#include "AssetContent.h"

#include <Quillet/src/Result.h>
#include <Quillet/src/xd/models/Rendition.h>
#include <Quillet/src/xd/models/XDError.h>

#include <string>
#include <vector>

namespace Quillet::mxr::models {

// The document printed by an export: the files XD rendered, in request order.
struct AssetContents
{
    std::vector<AssetContent> contents;

    // Pairs each requested rendition with the file XD wrote for it, by position. XD answers
    // with one path per rendition; any other count would label files wrongly, so it fails.
    static Result<AssetContents, xd::models::XDError> fromXd(
        const std::vector<xd::models::Rendition>& renditions,
        const std::vector<std::string>& paths);

    std::string toJson() const;

    bool operator==(const AssetContents&) const = default;
};

} // namespace Quillet::mxr::models
