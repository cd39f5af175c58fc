#include "PushEnvironment.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>

namespace Moxary {

PushEnvironment& PushEnvironment::shared()
{
    // Never released, like the controllers it names.
    static auto* environment = [] {
        auto* made = new PushEnvironment { BarrelController::shared(), OrganizationController::shared(),
            NotificationCenter::defaultCenter(), &NetworkClient::shared() };
        made->users = &UserController::shared();
        return made;
    }();
    return *environment;
}

} // namespace Moxary
