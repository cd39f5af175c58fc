#pragma once

#include "ModelActionSupport.h"

#include <Quendle/Flow.h>
#include <Quendle/FlowGroup.h>

#include <memory>
#include <string>

namespace Quendle {
class Color;
class Project;
} // namespace Quendle

namespace Moxary {

// The group actions of a board, in the frame of the node actions.

// Appends the new group (local identifier) and creates it; it takes the first identifier of the
// reply. A refusal, or a reply that names no group, takes it out again.
ModelActionRequest createFlowGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow::Group>& group, const std::shared_ptr<Quendle::Flow>& flow,
    ModelActionCompletion completion, const ModelActionServices& services = {});
ModelActionRequest renameFlowGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow::Group>& group, const std::string& name,
    const std::shared_ptr<Quendle::Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services = {});
ModelActionRequest recolorFlowGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow::Group>& group,
    const std::shared_ptr<Quendle::Color>& color, const std::shared_ptr<Quendle::Flow>& flow,
    ModelActionCompletion completion, const ModelActionServices& services = {});
// `index` is a place in the group list without the group.
ModelActionRequest moveFlowGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow::Group>& group, qsizetype index,
    const std::shared_ptr<Quendle::Flow>& flow, ModelActionCompletion completion,
    const ModelActionServices& services = {});
// A refused deletion puts the group back at the end of the list.
ModelActionRequest deleteFlowGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow::Group>& group, const std::shared_ptr<Quendle::Flow>& flow,
    ModelActionCompletion completion, const ModelActionServices& services = {});
// Nothing changes until the service agrees; then the groups, their nodes and the connectors of
// those nodes leave the source, and the reply's items join the target.
ModelActionRequest transferFlowGroups(const std::shared_ptr<Quendle::Project>& project,
    const Quendle::Flow::Groups& groups, const std::shared_ptr<Quendle::Flow>& target,
    const std::shared_ptr<Quendle::Flow>& source, ModelActionCompletion completion,
    const ModelActionServices& services = {});

} // namespace Moxary
