#pragma once

#include "ModelActionSupport.h"

#include <Quendle/Flow.h>
#include <Quendle/FlowConnector.h>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Color;
class Project;
} // namespace Quendle

namespace Moxary {

// The connector actions of a project's boards, in the frame of the node actions: changed
// locally first, one request, put back on refusal. Connectors the service does not know yet
// (local identifiers) are not updated, relabelled or deleted.

// Appends the connectors; they take the reply's identifiers by position.
ModelActionRequest createFlowConnectors(const std::shared_ptr<Quendle::Project>& project,
    const Quendle::Flow::Connectors& connectors, const std::shared_ptr<Quendle::Flow>& flow,
    bool notify, ModelActionCompletion completion, const ModelActionServices& services = {});
ModelActionRequest updateFlowConnector(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow::Connector>& connector,
    std::optional<Quendle::Flow::Connector::Kind> kind,
    const std::shared_ptr<Quendle::Color>& color,
    const std::shared_ptr<Quendle::Flow::Connector::Point>& startPoint,
    const std::shared_ptr<Quendle::Flow::Connector::Point>& endPoint,
    const std::shared_ptr<Quendle::Flow::Connector::Label>& label,
    const std::optional<std::vector<Quendle::Point>>& pathPoints,
    const std::shared_ptr<Quendle::Flow>& flow, bool notify, ModelActionCompletion completion,
    const ModelActionServices& services = {});
ModelActionRequest updateFlowConnectorLabel(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow::Connector>& connector,
    const std::shared_ptr<Quendle::Flow::Connector::Label>& label,
    const std::shared_ptr<Quendle::Flow>& flow, bool notify, ModelActionCompletion completion,
    const ModelActionServices& services = {});
ModelActionRequest deleteFlowConnectorLabel(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow::Connector>& connector,
    const std::shared_ptr<Quendle::Flow>& flow, bool notify, ModelActionCompletion completion,
    const ModelActionServices& services = {});
// A refused deletion puts the connectors back at the end of the list.
ModelActionRequest deleteFlowConnectors(const std::shared_ptr<Quendle::Project>& project,
    const Quendle::Flow::Connectors& connectors, const std::shared_ptr<Quendle::Flow>& flow,
    ModelActionCompletion completion, const ModelActionServices& services = {});

} // namespace Moxary
