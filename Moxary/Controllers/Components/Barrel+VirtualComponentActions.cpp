/*
 * Sends an import's virtual component dump to the service as the body of one PUT on the project's
 * virtualComponents path. No response decoder is given, so only success or failure comes back. The
 * barrel's kind decides whether there is a project at all, and a dump that fails to encode stops
 * the process through qFatal.
 */
#include "Barrel+VirtualComponentActions.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Screens/ScreenActionSupport.h>
#include <Quendle/Project.h>
#include <Quendle/VirtualComponentDump.h>

namespace Moxary::VirtualComponentActions {

void pushVirtualComponents(
    const Quendle::Barrel& barrel, const Quendle::VirtualComponentDump& dump, NetworkClient& client)
{
    const auto* project = BarrelClassKind::of(barrel).project();
    if (!project)
        return;
    const auto body = modelParameters(dump);
    if (!body)
        qFatal("Encoding VirtualComponentDump model failed.");
    NetworkClient::RequestDescription description;
    description.method = "PUT";
    description.path = QStringLiteral("projects/") + segment(project->identifier.rawValue)
        + QStringLiteral("/virtualComponents");
    description.parameters = *body;
    client.send(description, nullptr, [](const std::optional<Error>& error) {
        if (error)
            Logger::log(
                Logger::Level::error, QStringLiteral("Pushing virtual components failed"), *error);
    });
}

} // namespace Moxary::VirtualComponentActions
