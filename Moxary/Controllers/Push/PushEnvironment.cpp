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
    static auto* environment = new PushEnvironment { BarrelController::shared(),
        OrganizationController::shared(), NotificationCenter::defaultCenter(),
        &NetworkClient::shared() };
    static const bool seamsFilled = [] {
        environment->signedInUserIdentifier = []() -> std::optional<std::string> {
            const auto& user = UserController::shared().user();
            if (!user)
                return std::nullopt;
            return user->user.identifier.rawValue;
        };
        return true;
    }();
    (void)seamsFilled;
    return *environment;
}

} // namespace Moxary
