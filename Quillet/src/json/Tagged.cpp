/*
 * Pairs a tag index with a decoder over the value's remainder; rest() hands back whichever of the
 * two decoder kinds the constructor built in place.
 */
#include "Tagged.h"

namespace Quillet::json {

Tagged::Tagged(std::size_t index, BufferedValue rest)
    : index(index)
    , m_rest(std::in_place_type<BufferedDecoder>, std::move(rest))
{ }

Tagged::Tagged(std::size_t index, CheckedTextDecoder rest)
    : index(index)
    , m_rest(std::in_place_type<CheckedTextDecoder>, std::move(rest))
{ }

Decoder& Tagged::rest()
{
    return std::visit([](auto& decoder) -> Decoder& { return decoder; }, m_rest);
}

} // namespace Quillet::json
