#pragma once

#include <Tarnwick/Color.h>

#include <optional>
#include <string>

namespace Tarnwick {

// A colour of the document's "assets", in documents without swatches; its name is kept as is.
struct ColorAsset
{
    std::optional<std::string> name;
    Color color;

    static ColorAsset decode(const Quendle::Decoder& decoder);
};

} // namespace Tarnwick
