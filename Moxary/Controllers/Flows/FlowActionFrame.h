#pragma once

#include "ModelActionSupport.h"

#include <Quendle/Flow.h>

#include <functional>
#include <memory>

namespace Quendle {
class Project;
}

namespace Moxary::FlowActions {

// "projects/<project>/flows", the list of a project's boards.
QString flowListPath(const Quendle::Project& project);
// "projects/<project>/flows/<flow>".
QString flowPath(const Quendle::Project& project, const Quendle::Flow& flow);

// The shape every board action shares once its own change is made: send, then on failure undo
// (only while the project is loaded), complete with the error and log it; on success run
// `succeeded` (if any) and complete. The project is held weakly until the reply.
NetworkClient::Request sendWithUndo(const ModelActionServices& services,
    const std::shared_ptr<Quendle::Project>& project, const QByteArray& method, const QString& path,
    std::optional<NetworkClient::Parameters> parameters, std::function<void()> undo,
    ModelActionCompletion completion, std::function<void()> succeeded = {});

// The same for a request whose reply is a board record: `succeeded` takes it and the project
// (null once released).
NetworkClient::Request sendForFlow(const ModelActionServices& services,
    const std::shared_ptr<Quendle::Project>& project, const QString& path,
    NetworkClient::Parameters parameters, std::function<void()> undo,
    std::function<void(const std::optional<Error>&)> completion,
    std::function<void(
        const std::shared_ptr<Quendle::Flow>&, const std::shared_ptr<Quendle::Project>&)>
        succeeded);

// Appends what a transfer reply made on the receiving board.
void insertReplyItems(
    const Quendle::Flow& reply, Quendle::Flow& target, NotificationCenter& center);

// The nodes' JSON array; none when one of them does not encode.
std::optional<QVariantList> encodedNodes(const Quendle::Flow::Nodes& nodes);

} // namespace Moxary::FlowActions
