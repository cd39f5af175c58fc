/*
 * Reads a prototyping link; a missing destination key leaves the identifier empty instead of
 * failing.
 */
#include "Connection.h"

#include <Quendle/Decoder.h>

namespace Tarnwick {

Connection Connection::decode(const Quendle::Decoder& decoder)
{
    return Connection { decoder.decodeIfPresent<std::string>("destinationArtboardID") };
}

} // namespace Tarnwick
