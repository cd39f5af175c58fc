/*
 * Resolves the project and screen a pushed event refers to: project narrows the barrel the
 * parameters name to a project, and screen looks "sid" up in that project's loaded screen map.
 */
#include "ScreenFlowPushSupport.h"

#include "PushEnvironment.h"
#include "PusherEventParameters.h"

#include <Quendle/Project.h>
#include <Quendle/Screen.h>

namespace Moxary::ScreenFlowPush {

std::shared_ptr<Quendle::Project> project(
    const PusherEventParameters& parameters, const PushEnvironment& environment)
{
    return std::dynamic_pointer_cast<Quendle::Project>(parameters.barrel(environment.barrels));
}

std::shared_ptr<Quendle::Screen> screen(
    const Quendle::Project& project, const PusherEventParameters& parameters)
{
    const auto& screens = project.screensByIdentifier();
    // Either an absent "sid" or a project with no loaded screen map yields nullptr.
    if (!parameters.screenIdentifier || !screens)
        return nullptr;
    const auto found = screens->find(*parameters.screenIdentifier);
    return found == screens->end() ? nullptr : found->second;
}

} // namespace Moxary::ScreenFlowPush
