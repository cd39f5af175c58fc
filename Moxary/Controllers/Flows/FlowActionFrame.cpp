/*
 * Builds the service paths of a project's boards and wraps sending a board request so that a
 * failure reverses the local change, completes with the error and logs it. sendWithUndo serves
 * requests whose reply is not read; sendForFlow serves those whose reply decodes to a board
 * record. Both hold the project weakly, so no undo runs once nothing else owns it.
 * insertReplyItems and encodedNodes help actions put a reply's items on a board and build the
 * nodes array of a body.
 */
#include "FlowActionFrame.h"

#include "Flow+ModelUpdates.h"

#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>

namespace Moxary::FlowActions {

QString flowListPath(const Quendle::Project& project)
{
    return QStringLiteral("projects/") + ModelActions::segment(project.identifier.rawValue)
        + QStringLiteral("/flows");
}

QString flowPath(const Quendle::Project& project, const Quendle::Flow& flow)
{
    return flowListPath(project) + QLatin1Char('/')
        + ModelActions::segment(flow.identifier().rawValue);
}

NetworkClient::Request sendWithUndo(const ModelActionServices& services,
    const std::shared_ptr<Quendle::Project>& project, const QByteArray& method, const QString& path,
    std::optional<NetworkClient::Parameters> parameters, std::function<void()> undo,
    ModelActionCompletion completion, std::function<void()> succeeded)
{
    // Held weakly so that a pending request does not keep the project alive.
    std::weak_ptr<Quendle::Project> weakProject = project;
    return ModelActions::send(services, method, path, std::move(parameters),
        [weakProject, undo = std::move(undo), completion = std::move(completion),
            succeeded = std::move(succeeded)](const std::optional<Error>& error) {
            // The undo runs before the completion, so the caller already sees the reverted board
            // when it is told of the error.
            if (error) {
                if (weakProject.lock() && undo)
                    undo();
                if (completion)
                    completion(error);
                ModelActions::logFailure(*error);
                return;
            }
            // The extra success work runs before the completion, so the caller sees its result.
            if (succeeded)
                succeeded();
            if (completion)
                completion(std::nullopt);
        });
}

NetworkClient::Request sendForFlow(const ModelActionServices& services,
    const std::shared_ptr<Quendle::Project>& project, const QString& path,
    NetworkClient::Parameters parameters, std::function<void()> undo,
    std::function<void(const std::optional<Error>&)> completion,
    std::function<void(
        const std::shared_ptr<Quendle::Flow>&, const std::shared_ptr<Quendle::Project>&)>
        succeeded)
{
    std::weak_ptr<Quendle::Project> weakProject = project;
    return ModelActions::sendDecoding<Quendle::Flow>(services, "POST", path, std::move(parameters),
        QStringLiteral("Flow"),
        [weakProject, undo = std::move(undo), completion = std::move(completion),
            succeeded = std::move(succeeded)](
            NetworkResult<std::shared_ptr<Quendle::Flow>> result) {
            // Index 0 of the result is the decoded record and index 1 the error. A record that
            // decodes to null counts as a failure with the client's object error.
            const auto* flow = std::get_if<0>(&result);
            if (!flow || !*flow) {
                const Error error = flow
                    ? NetworkClient::clientError(NetworkClient::ClientError::object)
                    : std::get<1>(result);
                if (weakProject.lock() && undo)
                    undo();
                if (completion)
                    completion(error);
                ModelActions::logFailure(error);
                return;
            }
            // `succeeded` is called without a check and must be set. The completion is not called
            // here, so on success `succeeded` has to call it. The project passed is null once it
            // has been released.
            succeeded(*flow, weakProject.lock());
        });
}

void insertReplyItems(const Quendle::Flow& reply, Quendle::Flow& target, NotificationCenter& center)
{
    // Each list is appended only when the reply carries it. Connectors are announced.
    if (reply.nodes())
        insertFlowNodes(*reply.nodes(), target, center);
    if (reply.connectors())
        insertFlowConnectors(*reply.connectors(), target, true, center);
    if (reply.groups())
        insertFlowGroups(*reply.groups(), target, center);
}

std::optional<QVariantList> encodedNodes(const Quendle::Flow::Nodes& nodes)
{
    QVariantList list;
    for (const auto& node : nodes) {
        // Null entries are skipped, so [A, null, B] gives a two-element list. One node that fails
        // to encode voids the whole list.
        if (!node)
            continue;
        auto json = ModelActions::encodedJSON(*node);
        if (!json)
            return std::nullopt;
        list.append(*json);
    }
    return list;
}

} // namespace Moxary::FlowActions
