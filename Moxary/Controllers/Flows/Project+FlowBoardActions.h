#pragma once

#include "ModelActionSupport.h"

#include <Quendle/Flow.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {
class Project;
class Screen;
} // namespace Quendle

namespace Moxary {

// The board actions of a project, in the frame of the node actions.

// Appends a new board (local identifier, name set) and creates it; the board takes the service's
// identifier, and a refused creation, or one answered without an identifier, takes it out again.
ModelActionRequest createFlow(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services = {});
ModelActionRequest renameFlow(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow>& flow, const std::string& name,
    ModelActionCompletion completion, const ModelActionServices& services = {});
// `index` is a place in the list without the board.
ModelActionRequest moveFlow(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow>& flow, qsizetype index, ModelActionCompletion completion,
    const ModelActionServices& services = {});
// Passes the selection to a neighbour; a refused deletion puts the board (and its selection)
// back where it was.
ModelActionRequest deleteFlow(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services = {});

// One new node per screen: a variant-group node for a screen in a group.
Quendle::Flow::Nodes flowNodes(
    const Quendle::Project& project, const std::vector<std::shared_ptr<Quendle::Screen>>& screens);
// A new board from screens; nothing changes until the service answers.
using NewFlowCompletion
    = std::function<void(const std::shared_ptr<Quendle::Flow>&, const std::optional<Error>&)>;
ModelActionRequest createFlowWithScreens(const std::shared_ptr<Quendle::Project>& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens, NewFlowCompletion completion,
    const ModelActionServices& services = {});
// Screens onto a board; what the service made is added when it answers.
using AddedNodesCompletion
    = std::function<void(const std::optional<Quendle::Flow::Nodes>&, const std::optional<Error>&)>;
ModelActionRequest addScreens(const std::shared_ptr<Quendle::Project>& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens,
    const std::shared_ptr<Quendle::Flow>& flow, AddedNodesCompletion completion,
    const ModelActionServices& services = {});

} // namespace Moxary
