#pragma once

namespace Brindlet {

// A rectangle in the host's coordinate space (points, origin at the top left).
struct Rect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Rect&) const = default;

    bool hasSameSize(const Rect& other) const
    {
        return width == other.width && height == other.height;
    }

    // Rectangles that only touch along an edge, or that are empty, do not intersect.
    bool intersects(const Rect& other) const
    {
        if (width <= 0 || height <= 0 || other.width <= 0 || other.height <= 0)
            return false;
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height
            && other.y < y + height;
    }
};

} // namespace Brindlet
