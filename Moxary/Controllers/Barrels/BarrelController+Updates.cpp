/*
 * Provides single-property setters for barrels. Each runs only for a barrel this controller has
 * loaded and posts a didChange notification naming the changed key path. updateLoaded is the
 * shared gate: it runs the setter closure and then posts. Name and update date are also mirrored
 * into the linked-project entry held under a styleguide when the barrel is a project.
 * resetConnectedComponents clears connected components and posts without the loaded check.
 */
#include "BarrelController.h"

#include "Barrel+Additions.h"
#include "BarrelNotification.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Barrel.h>
#include <Quendle/ConnectedComponent.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/WorkflowStatus.h>

namespace Moxary {

void BarrelController::updateLoaded(
    Quendle::Barrel& barrel, const QString& keyPath, const std::function<void()>& set)
{
    // If the barrel is not loaded, set is not called and nothing is posted, so an unloaded barrel
    // is left untouched.
    if (!this->barrel(barrel.identifier))
        return;
    set();
    ModelChangeNotification::post(*m_center, BarrelNotification::didChange, { keyPath }, &barrel);
}

// This applies only to project-kind barrels. It scans every styleguide's linked-project list for
// the first entry with this barrel's identifier and returns a pointer into the controller's own
// map, or nullptr.
Quendle::Styleguide::LinkedProject* BarrelController::linkedProjectEntry(const Quendle::Barrel& barrel)
{
    if (!classKind(barrel).isProject())
        return nullptr;
    for (auto& [styleguide, projects] : m_linkedProjectsByStyleguideIdentifier) {
        for (auto& project : projects) {
            if (project && project->identifier == barrel.identifier)
                return project.get();
        }
    }
    return nullptr;
}

void BarrelController::updateName(Quendle::Barrel& barrel, const std::string& name)
{
    updateLoaded(barrel, BarrelNotification::KeyPath::name, [&] {
        // The linked entry is written before the barrel itself, inside the same gated closure, so
        // both change or neither does.
        if (auto* linked = linkedProjectEntry(barrel))
            linked->name = name;
        barrel.name = name;
    });
}

void BarrelController::updateDescription(Quendle::Barrel& barrel, const std::string& description)
{
    updateLoaded(barrel, BarrelNotification::KeyPath::description,
        [&] { barrel.description = description; });
}

void BarrelController::updateThumbnailURL(Quendle::Barrel& barrel, const std::string& thumbnailURL)
{
    updateLoaded(barrel, BarrelNotification::KeyPath::thumbnailURL,
        [&] { barrel.thumbnailURL = thumbnailURL; });
}

void BarrelController::updateDensityScale(Quendle::Barrel& barrel, double densityScale)
{
    updateLoaded(barrel, BarrelNotification::KeyPath::densityScale,
        [&] { barrel.densityScale = densityScale; });
}

void BarrelController::updateUpdateDate(Quendle::Barrel& barrel, Quendle::Date updateDate)
{
    updateLoaded(barrel, BarrelNotification::KeyPath::updateDate, [&] {
        if (auto* linked = linkedProjectEntry(barrel))
            linked->updateDate = updateDate;
        barrel.updateDate = updateDate;
    });
}

void BarrelController::updateWorkflowStatus(
    Quendle::Barrel& barrel, std::shared_ptr<Quendle::WorkflowStatus> workflowStatus)
{
    updateLoaded(barrel, BarrelNotification::KeyPath::workflowStatus,
        [&] { barrel.workflowStatus = std::move(workflowStatus); });
}

void BarrelController::updateJiraIntegrationWorkspace(
    Quendle::Barrel& barrel, std::shared_ptr<Quendle::JiraWorkspace> workspace)
{
    updateLoaded(barrel, BarrelNotification::KeyPath::jiraIntegrationWorkspace,
        [&] { barrel.jiraIntegrationWorkspace = std::move(workspace); });
}

void BarrelController::resetConnectedComponents(Quendle::Barrel& barrel)
{
    // Unlike the other setters, this one does not check whether the barrel is loaded.
    barrel.setConnectedComponents(std::nullopt);
    ModelChangeNotification::post(
        *m_center, BarrelNotification::didChange, { BarrelNotification::KeyPath::connectedComponents }, &barrel);
}

} // namespace Moxary
