#pragma once

#include <string>
#include <vector>

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xd::models {

// The reply to "get.renditions": the files XD wrote, in its order.
struct Renditions
{
    std::vector<std::string> renditions;

    static Renditions decode(json::Decoder& decoder);
};

} // namespace Quillet::xd::models
