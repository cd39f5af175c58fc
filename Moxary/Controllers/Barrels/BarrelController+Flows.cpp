/*
 * Loads a project's flows: the whole list replaces what the project holds, while a single flow is
 * copied into the matching held flow object. Both methods send a GET through networkClient with
 * m_replyContext and report through the optional completion, which receives the error on failure
 * and std::nullopt otherwise. A null project returns at once without calling the completion.
 */
#include "BarrelController.h"

#include "BarrelActionRequests.h"
#include "BarrelResponses.h"

#include <Moxary/Controllers/Network/ModelResponseDecoder.h>

#include <Quendle/Flow.h>
#include <Quendle/Project.h>

namespace Moxary {

using namespace BarrelActionRequests;

void BarrelController::fetchFlows(const std::shared_ptr<Quendle::Project>& project, Completion completion)
{
    if (!project)
        return;
    // The path is the project's barrel path with "flows" appended.
    networkClient().send<std::shared_ptr<FlowsResponse>>(request("GET", barrelPath(*project, QStringLiteral("flows"))),
        modelResponseDecoder<FlowsResponse>(QStringLiteral("FlowsResponse")), &m_replyContext,
        [project, completion = std::move(completion)](NetworkResult<std::shared_ptr<FlowsResponse>> result) {
            if (const auto* error = std::get_if<Error>(&result)) {
                if (completion)
                    completion(*error);
                return;
            }
            // The whole list is replaced, so flow objects held before are no longer reachable
            // through the project.
            project->setFlows(std::get<0>(result)->flows);
            if (completion)
                completion(std::nullopt);
        });
}

void BarrelController::fetchFlow(
    const Quendle::Identifier& flowIdentifier, const std::shared_ptr<Quendle::Project>& project, Completion completion)
{
    if (!project)
        return;
    // Unlike the list request, this path is prefixed with "v3/" and ends with the flow identifier
    // after pathSegment.
    networkClient().send<std::shared_ptr<Quendle::Flow>>(
        request("GET",
            QStringLiteral("v3/") + barrelPath(*project, QStringLiteral("flows/"))
                + NetworkClient::pathSegment(flowIdentifier.rawValue)),
        modelResponseDecoder<Quendle::Flow>(QStringLiteral("Flow")), &m_replyContext,
        [project, completion = std::move(completion)](NetworkResult<std::shared_ptr<Quendle::Flow>> result) {
            if (const auto* error = std::get_if<Error>(&result)) {
                if (completion)
                    completion(*error);
                return;
            }
            const auto& decoded = std::get<0>(result);
            // With no flows loaded, or a reply that decoded to null, nothing changes, yet the
            // completion still reports success.
            if (const auto& flows = project->flows(); flows && decoded) {
                const auto found = std::find_if(flows->begin(), flows->end(),
                    [&](const auto& flow) { return flow->identifier() == decoded->identifier(); });
                // The held object stays, so views that show it see the new content.
                if (found != flows->end()) {
                    const auto& held = *found;
                    // Only name, nodes, connectors and groups are copied; any other state of the
                    // held flow stays as it was.
                    held->setName(decoded->name());
                    held->setNodes(decoded->nodes());
                    held->setConnectors(decoded->connectors());
                    held->setGroups(decoded->groups());
                }
            }
            // Success is also reported when no held flow matched the decoded one.
            if (completion)
                completion(std::nullopt);
        });
}

} // namespace Moxary
