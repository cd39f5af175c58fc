#pragma once

#include <Moxary/Controllers/Push/PusherEvent.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Moxary {

struct PushEnvironment;

// The pushed events of this family, in the order of their names below.
enum class FlowEventKind {
    addFlowNodes,
    createFlowConnector,
    createProjectFlow,
    deleteFlowConnectors,
    deleteFlowNodes,
    removeFlowConnectorLabel,
    updateFlowConnector,
    updateFlowConnectorLabel,
    updateFlowNode,
    updateFlowNodesPositions,
    createFlowGroups,
    deleteFlowGroup,
    addNodesToFlowGroup,
    removeNodesFromFlowGroup,
    updateFlowGroupName,
    updateFlowGroupColor,
    updateFlowGroupsOrder,
    updateFlowName,
    deleteFlow,
    updateFlowsOrder,
    transferNodesToAnotherFlow,
    transferGroupsToAnotherFlow,
    swapFlowNode,
};

inline constexpr std::array<std::string_view, 23> flowEventNames {
    "AddFlowNodes",
    "CreateFlowConnector",
    "CreateProjectFlow",
    "DeleteFlowConnectors",
    "DeleteFlowNodes",
    "RemoveFlowConnectorLabel",
    "UpdateFlowConnector",
    "UpdateFlowConnectorLabel",
    "UpdateFlowNode",
    "UpdateFlowNodesPositions",
    "CreateFlowGroups",
    "DeleteFlowGroup",
    "AddNodesToFlowGroup",
    "RemoveNodesFromFlowGroup",
    "UpdateFlowGroupName",
    "UpdateFlowGroupColor",
    "UpdateFlowGroupsOrder",
    "UpdateFlowName",
    "DeleteFlow",
    "UpdateFlowsOrder",
    "TransferNodesToAnotherFlow",
    "TransferGroupsToAnotherFlow",
    "SwapFlowNode",
};

// The kind an event name stands for; none for a name of another family (letter case counts).
std::optional<FlowEventKind> flowEventKind(std::string_view name);
// The name's position in the table, or the table's size (23) for a name of another family.
std::size_t flowEventIndex(std::string_view name);

void handleFlowEvent(FlowEventKind kind, const PusherEvent& event, const PushEnvironment& environment);

} // namespace Moxary
