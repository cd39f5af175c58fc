#pragma once

#include <vector>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

// The outline of one shape layer (Layer::Path): whether it is closed and the corner radius of each
// of its points. Read from the layer object itself or, in older documents, from its "path".
struct LayerPath
{
    struct Point
    {
        double radius = 0; // "cornerRadius"; 0 when missing or null

        static Point decode(const Quendle::Decoder& decoder);
    };

    bool isClosed = false;
    std::vector<Point> points;

    static LayerPath decode(const Quendle::Decoder& layerObject);

    // The one positive radius all points share; 0 when there is none or they differ.
    static double cornerRadius(const std::vector<LayerPath>& paths);
};

} // namespace Tarnwick
