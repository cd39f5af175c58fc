#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <optional>
#include <string_view>

namespace Moxary {

class PusherController;
struct PushEnvironment;

// Hands an event to the handler of the family whose table holds its name (each name is in one
// table; letter case counts). False when no table holds it: the caller logs and drops it.
bool dispatchPusherEvent(const PusherEvent& event, bool isOwnChannel, PusherController* controller,
    const PushEnvironment& environment);

// Whether an event came on the signed-in user's own channel ("private-user@" + identifier).
bool isOwnPusherChannel(std::string_view channelName, std::string_view userIdentifier);

// The family (its position among the 29 tables, 0 to 28) and the kind an event name stands for.
struct PusherEventRoute
{
    int family = 0;
    int kind = 0;
};
std::optional<PusherEventRoute> pusherEventRoute(std::string_view name);

} // namespace Moxary
