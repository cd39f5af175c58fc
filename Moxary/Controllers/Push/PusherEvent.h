#pragma once

#include <string>

namespace Quendle {
class Decoder;
} // namespace Quendle

namespace Moxary {

// One event the push channel delivered: its name, the channel it came on (empty when it came on
// none) and its data, the UTF-8 bytes of a JSON text of the shape {"params": {...}, "body": ...}.
struct PusherEvent
{
    std::string name;
    std::string channelName;
    std::string data;

    // The protocol's event object: "event", "channel" and "data", each required and a string;
    // "data" holds the data's JSON text.
    static PusherEvent decode(const Quendle::Decoder& decoder);
};

} // namespace Moxary
