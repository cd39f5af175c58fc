/*
 * Builds the application's single push environment from the shared controllers, and finds the
 * signed-in user's profile, preferring an injected lookup over the user controller.
 */
#include "PushEnvironment.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

namespace Moxary {

PushEnvironment& PushEnvironment::shared()
{
    // Never released, like the controllers it names.
    static auto* environment = [] {
        // The brace list fills the four leading members in declaration order; `users` follows
        // fields with defaults, so it is set after construction.
        auto* shared = new PushEnvironment { BarrelController::shared(),
            OrganizationController::shared(), NotificationCenter::defaultCenter(),
            &NetworkClient::shared() };
        shared->users = &UserController::shared();
        return shared;
    }();
    return *environment;
}

std::shared_ptr<Quendle::User> PushEnvironment::currentUser() const
{
    // An injected lookup wins even when `users` is set, so tests see their own user and not the
    // application's.
    if (signedInUser)
        return signedInUser();
    if (!users || !users->user())
        return nullptr;
    return users->user()->userRecord();
}

} // namespace Moxary
