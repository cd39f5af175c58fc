/*
 * Decodes and encodes one style run, a range paired with a shared text style, under the keys
 * "range" and "style".
 */
#include "RangedTextStyle.h"

#include "Decoder.h"
#include "Encoder.h"

#include <Quendle/TextStyle.h>

namespace Quendle {

namespace {

// Read in one pass over the object's members (see KeyedMembers).
constexpr KeyedMembers::Keys rangedTextStyleKeys { "range", "style" };

} // namespace

RangedTextStyle::RangedTextStyle(Range range, std::shared_ptr<TextStyle> textStyle)
    : range(range)
    , textStyle(std::move(textStyle))
{ }

std::shared_ptr<RangedTextStyle> RangedTextStyle::decode(const Decoder& decoder)
{
    // Index 0 reads "range" and index 1 reads "style", following the order of rangedTextStyleKeys;
    // reordering that list changes what each index reads.
    const KeyedMembers fields(decoder, rangedTextStyleKeys);
    const auto range = fields.decode<Range>(0);
    return decoder.makeShared<RangedTextStyle>(range, fields.decode<std::shared_ptr<TextStyle>>(1));
}

void RangedTextStyle::encode(Encoder& encoder) const
{
    encoder.encode("range", range);
    encoder.encode("style", textStyle);
}

} // namespace Quendle
