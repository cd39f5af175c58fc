/*
 * Reads the protocol's event object, three required strings, into one pushed event.
 */
#include "PusherEvent.h"

#include <Quendle/Decoder.h>

namespace Moxary {

PusherEvent PusherEvent::decode(const Quendle::Decoder& decoder)
{
    return PusherEvent { decoder.decode<std::string>("event"), decoder.decode<std::string>("channel"),
        decoder.decode<std::string>("data") };
}

} // namespace Moxary
