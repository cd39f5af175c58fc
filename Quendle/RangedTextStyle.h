#pragma once

#include <Quendle/Geometry.h>

#include <memory>

namespace Quendle {

class Decoder;
class Encoder;
class TextStyle;

// One style run of a text layer: a text style applied to a range of the layer's characters.
class RangedTextStyle
{
public:
    RangedTextStyle(Range range, std::shared_ptr<TextStyle> textStyle);

    static std::shared_ptr<RangedTextStyle> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    Range range;
    std::shared_ptr<TextStyle> textStyle; // "style"
};

} // namespace Quendle
