#include "RangedTextStyle.h"

#include "Decoder.h"
#include "Encoder.h"

#include <Quendle/TextStyle.h>

namespace Quendle {

RangedTextStyle::RangedTextStyle(Range range, std::shared_ptr<TextStyle> textStyle)
    : range(range)
    , textStyle(std::move(textStyle))
{ }

std::shared_ptr<RangedTextStyle> RangedTextStyle::decode(const Decoder& decoder)
{
    const auto range = decoder.decode<Range>("range");
    return decoder.makeShared<RangedTextStyle>(
        range, decoder.decode<std::shared_ptr<TextStyle>>("style"));
}

void RangedTextStyle::encode(Encoder& encoder) const
{
    encoder.encode("range", range);
    encoder.encode("style", textStyle);
}

} // namespace Quendle
