#pragma once

#include "Project+VariantGroupModelUpdates.h"

#include <Moxary/Controllers/Flows/ModelActionSupport.h>

#include <memory>
#include <string>

namespace Quendle {
class Project;
class Screen;
class VariantGroup;
} // namespace Quendle

namespace Moxary {

// The variant-group actions of a project: each changes the loaded groups first, sends one
// request and, when the service refuses, puts back what it changed (while the project is
// loaded) before it completes with the error. Groups the service does not know yet (local
// identifiers) are only created or deleted.

// A new group (local identifier, name and members set); its members are gathered where its
// first member stands. Nothing is sent when the first member is in no section.
ModelActionRequest createVariantGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::VariantGroup>& group, ModelActionCompletion completion,
    const ModelActionServices& services = {});
// New members, appended; they take the variant names the service chose.
ModelActionRequest addVariantGroupScreens(const std::shared_ptr<Quendle::Project>& project,
    const VariantGroupMembers& members, const std::shared_ptr<Quendle::VariantGroup>& group,
    ModelActionCompletion completion, const ModelActionServices& services = {});
ModelActionRequest renameVariantGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::VariantGroup>& group, const std::string& name,
    ModelActionCompletion completion, const ModelActionServices& services = {});
ModelActionRequest changeVariantName(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Screen>& screen, const std::string& variantName,
    const std::shared_ptr<Quendle::VariantGroup>& group, ModelActionCompletion completion,
    const ModelActionServices& services = {});
ModelActionRequest reorderVariantGroupScreen(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Screen>& screen, qsizetype index,
    const std::shared_ptr<Quendle::VariantGroup>& group, ModelActionCompletion completion,
    const ModelActionServices& services = {});
// A refused removal puts the member back at its place, and the group back into the project
// when the removal had dissolved it.
ModelActionRequest removeVariantGroupScreen(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::VariantGroup>& group, ModelActionCompletion completion,
    const ModelActionServices& services = {});
// A refused deletion puts the group back at the end of the list.
ModelActionRequest deleteVariantGroup(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::VariantGroup>& group, ModelActionCompletion completion,
    const ModelActionServices& services = {});

} // namespace Moxary
