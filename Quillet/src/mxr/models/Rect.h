/*
 * A rectangle given by its origin and size, compared member by member.
 */
#pragma once

namespace Quillet::mxr::models {

struct Rect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Rect&) const = default;
};

} // namespace Quillet::mxr::models
