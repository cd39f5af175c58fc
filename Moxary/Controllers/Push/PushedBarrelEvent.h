#pragma once

#include <Moxary/Controllers/Push/PusherEventDecoding.h>

#include <memory>
#include <optional>

namespace Quendle {
class Barrel;
}

namespace Moxary {

class BarrelController;

// An event's data with the loaded barrel its parameters name, as the barrel's own class.
template <class Body, class BarrelType> struct PushedBarrelEvent
{
    PusherEventData<Body> data;
    std::shared_ptr<BarrelType> barrel;
};

// Nothing when the data does not decode (logged once) or no loaded barrel of that class is named.
template <class Body, class BarrelType = Quendle::Barrel>
std::optional<PushedBarrelEvent<Body, BarrelType>> decodeEventForLoadedBarrel(
    const PusherEvent& event, const BarrelController& barrels)
{
    auto data = decodeEventData<Body>(event);
    if (!data)
        return std::nullopt;
    auto barrel = std::dynamic_pointer_cast<BarrelType>(data->parameters.barrel(barrels));
    if (!barrel)
        return std::nullopt;
    return PushedBarrelEvent<Body, BarrelType> { std::move(*data), std::move(barrel) };
}

} // namespace Moxary
