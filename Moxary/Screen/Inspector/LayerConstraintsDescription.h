#pragma once

#include <QString>

#include <vector>

namespace Quendle {
class LayerConstraints;
}

namespace Moxary {

// One run of the constraints sentence; emphasised runs name what the design fixes.
struct DescriptionRun
{
    QString text;
    bool emphasised = false;

    bool operator==(const DescriptionRun&) const = default;
};

// "pinned to left and top, fixed width and height": the pinned edges, then whether width and
// height are fixed or auto, the height word only when it differs.
std::vector<DescriptionRun> layerConstraintsDescription(
    const Quendle::LayerConstraints& constraints);

} // namespace Moxary
