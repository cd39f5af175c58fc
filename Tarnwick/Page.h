#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

struct Layer;

// One page file ("pages/<identifier>.json"). Unlike nested lists, one bad top-level layer fails
// the whole page.
struct Page
{
    std::string identifier; // "do_objectID"
    std::string name; // empty when missing or not a string
    std::vector<std::shared_ptr<const Layer>> layers;

    static Page decode(const Quendle::Decoder& decoder);
};

} // namespace Tarnwick
