/*
 * Resolves what push handlers often need from an event: the loaded workspace its "oid" names and
 * the signed-in user's identifier. Both are read through the given environment and not from shared
 * controllers, so tests can supply their own.
 */
#include "PushEventLookups.h"

#include "PushEnvironment.h"
#include "PusherEventParameters.h"

#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Quendle/Organization.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

#include <algorithm>

namespace Moxary {

std::shared_ptr<Quendle::Organization> pushedEventWorkspace(
    const PusherEventParameters& parameters, const PushEnvironment& environment)
{
    const auto& organizations = environment.organizations.organizations();
    // The search is skipped when the event carries no "oid" or the workspace list has not been
    // loaded.
    if (!parameters.organizationIdentifier || !organizations)
        return nullptr;
    const auto found
        = std::find_if(organizations->begin(), organizations->end(), [&](const auto& organization) {
              // Null entries are skipped, and the first match wins when identifiers repeat.
              return organization && organization->identifier == *parameters.organizationIdentifier;
          });
    return found == organizations->end() ? nullptr : *found;
}

std::optional<Quendle::Identifier> pushedEventSignedInUser(const PushEnvironment& environment)
{
    const auto user = environment.currentUser();
    // Nobody signed in, whether reported by the injected lookup or by the user controller, gives
    // nothing.
    if (!user)
        return std::nullopt;
    return user->identifier;
}

} // namespace Moxary
