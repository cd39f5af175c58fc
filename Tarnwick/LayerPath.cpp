/*
 * Reads a shape's outline either from keys on the layer itself or from a nested "path" object. It
 * also derives one corner radius shared by a set of paths.
 */
#include "LayerPath.h"

#include "DecodingSupport.h"

#include <cmath>
#include <set>

namespace Tarnwick {

LayerPath::Point LayerPath::Point::decode(const Quendle::Decoder& decoder)
{
    return Point { decoder.decodeIfPresent<double>("cornerRadius", 0.0) };
}

namespace {

std::vector<LayerPath::Point> pointsBeside(const Quendle::Decoder& object)
{
    return childrenOrEmpty<LayerPath::Point>(object, "points");
}

} // namespace

LayerPath LayerPath::decode(const Quendle::Decoder& layerObject)
{
    LayerPath path;
    std::optional<bool> isClosed;
    if (layerObject.contains("isClosed"))
        isClosed = attempt([&] { return decodeFlag(layerObject, "isClosed"); });
    // An "isClosed" that is missing or fails to read falls through to the nested form, which must
    // then exist.
    if (isClosed) {
        path.isClosed = *isClosed;
        path.points = pointsBeside(layerObject);
        return path;
    }
    // Older documents keep the outline in a nested object.
    Quendle::Decoder nested = layerObject.nested("path");
    path.isClosed = decodeFlag(nested, "isClosed");
    path.points = pointsBeside(nested);
    return path;
}

double LayerPath::cornerRadius(const std::vector<LayerPath>& paths)
{
    std::set<double> radii;
    for (const LayerPath& path : paths) {
        for (const Point& point : path.points) {
            if (point.radius > 0)
                radii.insert(point.radius);
        }
    }
    // Radii {4, 4, 0} give 4, and {4, 8} give 0. All zeros give 0, since zeros are never inserted.
    return radii.size() == 1 ? *radii.begin() : 0;
}

} // namespace Tarnwick
