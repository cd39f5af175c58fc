/*
 * Decodes the required "componentSections" identifier array into the body.
 */
#include "MoveComponentSectionsBody.h"

#include <Quendle/Decoder.h>

namespace Moxary {

MoveComponentSectionsBody MoveComponentSectionsBody::decode(const Quendle::Decoder& decoder)
{
    return { decoder.decode<std::vector<Quendle::Identifier>>("componentSections") };
}

} // namespace Moxary
