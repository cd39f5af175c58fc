#pragma once

#include <QString>

#include <optional>

namespace Quendle {
class Barrel;
} // namespace Quendle

namespace Moxary {

// The support-chat event of assets exported from a barrel: "Exported asset on " with the
// platform word of its kind ("Android", "iOS", "Web", "macOS", "Base"), a space and "project" or
// "styleguide". Nothing for a barrel without a kind.
std::optional<QString> exportedAssetEventName(const Quendle::Barrel& barrel);

} // namespace Moxary
