/*
 * Keeps the stored integer unchanged as the raw bits, unknown bits included.
 */
#include "ResizeConstraint.h"

#include <Quendle/Decoder.h>

namespace Tarnwick {

ResizeConstraint ResizeConstraint::decode(const Quendle::Decoder& decoder)
{
    return ResizeConstraint(decoder.decodeInt64());
}

} // namespace Tarnwick
