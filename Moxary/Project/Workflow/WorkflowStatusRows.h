#pragma once

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {
class WorkflowStatus;
}

namespace Moxary {

using WorkflowStatusList = std::vector<std::shared_ptr<Quendle::WorkflowStatus>>;

enum class WorkflowStatusesMode { filter, assign };
enum class WorkflowStatusesState { normal, customizing };

// The rows of the statuses popover. Filtering offers "All" first and "No status" last (once some
// project is counted); assigning offers "No status" only to a project that has a status.
// Customizing lists the workspace's own statuses alone.
WorkflowStatusList workflowStatusRows(WorkflowStatusesMode mode, WorkflowStatusesState state,
    const WorkflowStatusList& statuses, bool hasCounts, bool projectHasStatus);

inline constexpr int workflowStatusRowHeight = 30;
// The list's height: one row at least, eight at most (it scrolls beyond).
int workflowStatusTableHeight(std::size_t rowCount);
// The popover's height with the rows shown, or with the empty-state text.
int workflowStatusContentHeight(std::size_t rowCount, bool showsEmptyState);

// Before a fetched configuration says otherwise, a workspace has at most 20 statuses.
inline constexpr int defaultWorkflowStatusLimit = 20;
int effectiveWorkflowStatusLimit(std::optional<int> configured);
// The tool tip of a disabled "Add"; none while another status fits.
std::optional<QString> workflowStatusLimitToolTip(std::size_t count, int limit);

// Whether another status than `status` already has exactly `name` (letter case counts).
bool isTakenWorkflowStatusName(const WorkflowStatusList& statuses, const Quendle::WorkflowStatus* status, const std::string& name);

// The question before deleting a status that projects use; none when no project uses it.
std::optional<QString> workflowStatusDeletionQuestion(std::optional<int> projectCount);

} // namespace Moxary
