#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <optional>

namespace Quendle {
class Organization;
} // namespace Quendle

namespace Moxary {

struct PushEnvironment;
struct PusherEventParameters;

// The loaded workspace an event names by "oid": the first listed with that identifier; none
// without "oid" or while the workspaces are not loaded.
std::shared_ptr<Quendle::Organization> pushedEventWorkspace(
    const PusherEventParameters& parameters, const PushEnvironment& environment);

// The signed-in user's identifier as the environment tells it; none while nobody is signed in.
std::optional<Quendle::Identifier> pushedEventSignedInUser(const PushEnvironment& environment);

} // namespace Moxary
