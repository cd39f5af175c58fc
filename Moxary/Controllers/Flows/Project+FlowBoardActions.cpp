/*
 * Board-level actions on a project. Most of them change the local model first through the shared
 * update helpers, which post to the services' notification center. Each then sends one request
 * through sendWithUndo or sendForFlow and passes a closure that reverses the local change if the
 * service refuses. createFlowWithScreens and addScreens work the other way: they leave the model
 * alone and only add what the service's reply describes. Every action returns nullopt, with
 * nothing changed and nothing sent, when a required argument is null. The same happens when the
 * board or the request body cannot be found or built.
 */
#include "Flow+ModelUpdates.h"
#include "FlowActionFrame.h"
#include "Project+FlowActions.h"
#include "Project+FlowBoardActions.h"

#include <Moxary/Controllers/Barrels/Project+Additions.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>

#include <algorithm>

namespace Moxary {

using Quendle::Flow;
using namespace FlowActions;

ModelActionRequest createFlow(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    if (!project || !flow)
        return std::nullopt;
    NotificationCenter* center = &services.notifications();
    // The board is appended with its local identifier before any request goes out, so it shows at
    // once.
    insertFlow(*project, flow, std::nullopt, *center);
    // The undo holds the project only weakly, so a pending request does not keep the project
    // alive. If the project is gone when the refusal arrives, nothing is removed.
    std::weak_ptr<Quendle::Project> weakProject = project;
    const auto undo = [weakProject, flow, center] {
        if (const auto loaded = weakProject.lock())
            removeFlow(*loaded, flow, *center);
    };
    // Only the name is posted to the board list. The undo runs on refusal through sendForFlow, and
    // the reply handler also calls it directly when the reply comes back unusable.
    return sendForFlow(services, project, flowListPath(*project),
        NetworkClient::Parameters {
            { QStringLiteral("name"), QString::fromStdString(flow->name()) } },
        undo, completion,
        [flow, completion, undo](
            const std::shared_ptr<Flow>& reply, const std::shared_ptr<Quendle::Project>&) {
            // A reply without an identifier leaves the board unknown to the service: as refused.
            if (reply->identifier().isLocal()) {
                const Error error = Error::findingFailed(QStringLiteral("flow identifier"));
                // Removes the board that was appended optimistically, so the project matches what
                // the service stored.
                undo();
                if (completion)
                    completion(error);
                ModelActions::logFailure(error);
                return;
            }
            // The local board object stays in the list and only takes the reply's identifier.
            // Later paths built by flowPath then address the stored board.
            flow->setIdentifier(reply->identifier());
            if (completion)
                completion(std::nullopt);
        });
}

ModelActionRequest renameFlow(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow>& flow, const std::string& name, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    if (!project || !flow)
        return std::nullopt;
    // The name is captured before the local change, so the undo can restore it exactly.
    const std::string old = flow->name();
    NotificationCenter* center = &services.notifications();
    setFlowName(*flow, name, *center);
    return sendWithUndo(
        services, project, "PUT", flowPath(*project, *flow) + QStringLiteral("/name"),
        NetworkClient::Parameters { { QStringLiteral("name"), QString::fromStdString(name) } },
        [flow, old, center] { setFlowName(*flow, old, *center); }, std::move(completion));
}

ModelActionRequest moveFlow(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow>& flow, qsizetype index, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    if (!project || !flow)
        return std::nullopt;
    NotificationCenter* center = &services.notifications();
    // moveFlows returns each board it moved, paired with that board's former position. The undo
    // replays those pairs one move at a time.
    const auto previous = moveFlows(*project, { flow->identifier() }, index, *center);
    std::weak_ptr<Quendle::Project> weakProject = project;
    // The body mirrors the call to moveFlows: the target index, plus a one-element list with this
    // board's identifier.
    return sendWithUndo(
        services, project, "PUT", flowListPath(*project) + QStringLiteral("/order"),
        NetworkClient::Parameters { { QStringLiteral("index"), static_cast<qlonglong>(index) },
            { QStringLiteral("flows"),
                QVariantList { QString::fromStdString(flow->identifier().rawValue) } } },
        [previous, weakProject, center] {
            const auto loaded = weakProject.lock();
            for (const auto& [moved, position] : previous)
                moveFlows(*loaded, { moved->identifier() }, position, *center);
        },
        std::move(completion));
}

ModelActionRequest deleteFlow(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services)
{
    // A project with no board list at all is treated like a missing board.
    if (!project || !flow || !project->flows())
        return std::nullopt;
    const auto& flows = *project->flows();
    // The match is by identifier rather than by pointer.
    const auto found = std::find_if(flows.begin(), flows.end(),
        [&](const auto& held) { return held && held->identifier() == flow->identifier(); });
    if (found == flows.end())
        return std::nullopt;
    // The position is kept so that a refusal can reinsert the board at the same place.
    const auto position = static_cast<qsizetype>(found - flows.begin());
    if (flow->isFlowSelected) {
        // The neighbour is found before the removal, while indices are still the original ones.
        // Example: deleting the selected board at 3 selects board 2, and deleting it at 0 selects
        // board 1, which then slides to the front. With only one board, index 1 is out of range
        // and nothing gets selected.
        const qsizetype neighbour = position > 0 ? position - 1 : 1;
        if (neighbour < static_cast<qsizetype>(flows.size())
            && flows[static_cast<std::size_t>(neighbour)])
            flows[static_cast<std::size_t>(neighbour)]->isFlowSelected = true;
    }
    NotificationCenter* center = &services.notifications();
    removeFlow(*project, flow, *center);
    std::weak_ptr<Quendle::Project> weakProject = project;
    return sendWithUndo(
        services, project, "DELETE", flowPath(*project, *flow), std::nullopt,
        [weakProject, flow, position, center] {
            const auto loaded = weakProject.lock();
            // The deleted board's own flag was never cleared, so it still tells whether the board
            // was selected. If it was, the neighbour picked at deletion is deselected along with
            // every other board.
            if (flow->isFlowSelected && loaded->flows()) {
                for (const auto& other : *loaded->flows()) {
                    if (other)
                        other->isFlowSelected = false;
                }
                flow->isFlowSelected = true;
            }
            // The board goes back at its recorded position, not at the end.
            insertFlow(*loaded, flow, position, *center);
        },
        std::move(completion));
}

Flow::Nodes flowNodes(
    const Quendle::Project& project, const std::vector<std::shared_ptr<Quendle::Screen>>& screens)
{
    // Null screens are skipped, so the result can be shorter than the input.
    Flow::Nodes nodes;
    for (const auto& screen : screens) {
        if (screen)
            nodes.push_back(flowNode(project, *screen, false));
    }
    return nodes;
}

ModelActionRequest createFlowWithScreens(const std::shared_ptr<Quendle::Project>& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens, NewFlowCompletion completion,
    const ModelActionServices& services)
{
    if (!project)
        return std::nullopt;
    // If no body can be built from the nodes, nothing is sent.
    auto body = makeFlowNodesBody(flowNodes(*project, screens), false);
    if (!body)
        return std::nullopt;
    NotificationCenter* center = &services.notifications();
    // The undo is empty because nothing was changed locally. On refusal the caller gets a null
    // board together with the error.
    return sendForFlow(
        services, project, flowListPath(*project), std::move(*body), {},
        [completion](const std::optional<Error>& error) {
            if (completion)
                completion(nullptr, error);
        },
        [completion, center](
            const std::shared_ptr<Flow>& reply, const std::shared_ptr<Quendle::Project>& loaded) {
            // A board the service did not name is not one it stored.
            if (reply->identifier().isLocal()) {
                const Error error = Error::findingFailed(QStringLiteral("flow identifier"));
                if (completion)
                    completion(nullptr, error);
                ModelActions::logFailure(error);
                return;
            }
            // The board from the reply itself is inserted, but only while the project is still
            // loaded. The completion receives the board either way.
            if (loaded)
                insertFlow(*loaded, reply, std::nullopt, *center);
            if (completion)
                completion(reply, std::nullopt);
        });
}

ModelActionRequest addScreens(const std::shared_ptr<Quendle::Project>& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens, const std::shared_ptr<Flow>& flow,
    AddedNodesCompletion completion, const ModelActionServices& services)
{
    if (!project || !flow)
        return std::nullopt;
    // As in createFlowWithScreens, nothing is sent when no body can be built.
    auto body = makeFlowNodesBody(flowNodes(*project, screens), false);
    if (!body)
        return std::nullopt;
    NotificationCenter* center = &services.notifications();
    return sendForFlow(
        services, project, flowPath(*project, *flow) + QStringLiteral("/nodes"), std::move(*body),
        {},
        [completion](const std::optional<Error>& error) {
            if (completion)
                completion(std::nullopt, error);
        },
        [flow, completion, center](
            const std::shared_ptr<Flow>& reply, const std::shared_ptr<Quendle::Project>& loaded) {
            // The reply's nodes and connectors are merged into the local board `flow`, not kept as
            // a separate board, and only while the project is still loaded.
            if (loaded && reply->nodes())
                insertFlowNodes(*reply->nodes(), *flow, *center);
            if (loaded && reply->connectors())
                insertFlowConnectors(*reply->connectors(), *flow, true, *center);
            // The completion receives the reply's nodes even when they were not inserted.
            if (completion)
                completion(reply->nodes(), std::nullopt);
        });
}

} // namespace Moxary
