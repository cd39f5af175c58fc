#include "PushEnvironment.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Foundation/NotificationCenter.h>

namespace Moxary {

PushEnvironment& PushEnvironment::shared()
{
    // Never released, like the controllers it names.
    static auto* environment = new PushEnvironment { BarrelController::shared(),
        OrganizationController::shared(), NotificationCenter::defaultCenter(),
        &NetworkClient::shared() };
    return *environment;
}

} // namespace Moxary
