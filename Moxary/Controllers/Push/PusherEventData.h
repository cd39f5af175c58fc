#pragma once

#include <Moxary/Controllers/Push/EmptyDataBody.h>
#include <Moxary/Controllers/Push/PusherEventParameters.h>

#include <Quendle/Decoder.h>

#include <type_traits>

namespace Moxary {

// The one shape of every pushed event's data: "params" (optional; missing or null leaves every
// parameter absent) and "body" (required, read as the body type reads itself). Other keys are
// ignored.
template <class Body> struct PusherEventData
{
    PusherEventParameters parameters;
    Body body;

    static PusherEventData decode(const Quendle::Decoder& decoder)
    {
        if (decoder.type() != Quendle::JsonType::object)
            throw decoder.error(Quendle::DecodingError::Kind::typeMismatch,
                "Expected to decode a dictionary of event data.");
        PusherEventParameters parameters;
        if (auto params = decoder.nestedIfPresent("params"))
            parameters = PusherEventParameters::decode(*params);
        if constexpr (std::is_same_v<Body, EmptyDataBody>) {
            // Present is enough, null included.
            if (!decoder.contains("body"))
                (void)decoder.nested("body");
            return { std::move(parameters), EmptyDataBody {} };
        } else {
            return { std::move(parameters), decoder.decode<Body>("body") };
        }
    }
};

} // namespace Moxary
