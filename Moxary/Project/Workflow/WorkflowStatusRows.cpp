/*
 * Pure helpers for the statuses popover. They build its rows, size it, apply the status limit,
 * check for name clashes and word the delete question. None of them keeps state, so callers can
 * recompute whenever the statuses change.
 */
#include "WorkflowStatusRows.h"

#include <Moxary/Controllers/Organizations/WorkflowStatus+PseudoStatuses.h>

#include <Quendle/WorkflowStatus.h>

#include <algorithm>

namespace Moxary {

WorkflowStatusList workflowStatusRows(WorkflowStatusesMode mode, WorkflowStatusesState state,
    const WorkflowStatusList& statuses, bool hasCounts, bool projectHasStatus)
{
    WorkflowStatusList rows;
    // Customizing adds neither pseudo row, so the caller's list comes back as it is.
    if (state == WorkflowStatusesState::customizing)
        return statuses;
    if (mode == WorkflowStatusesMode::filter)
        rows.push_back(allWorkflowStatus());
    rows.insert(rows.end(), statuses.begin(), statuses.end());
    // For example, filtering two statuses with counts gives four rows: "All", the two statuses,
    // then "No status".
    if (mode == WorkflowStatusesMode::filter ? hasCounts : projectHasStatus)
        rows.push_back(noWorkflowStatus());
    return rows;
}

int workflowStatusTableHeight(std::size_t rowCount)
{
    // The cap keeps the multiplication from overflowing int. For example, 0 rows clamp up to 30, 3
    // rows give 90, and 20 rows give 600, which clamps down to 228.
    const std::size_t capped = std::min<std::size_t>(rowCount, 1000);
    return std::clamp(static_cast<int>(capped) * workflowStatusRowHeight, workflowStatusRowHeight, 228);
}

int workflowStatusContentHeight(std::size_t rowCount, bool showsEmptyState)
{
    if (showsEmptyState)
        return 182;
    return workflowStatusTableHeight(rowCount) + 6 + 24 + 26;
}

int effectiveWorkflowStatusLimit(std::optional<int> configured)
{
    // A missing, zero or negative configured limit falls back to the default of 20.
    return configured && *configured > 0 ? *configured : defaultWorkflowStatusLimit;
}

std::optional<QString> workflowStatusLimitToolTip(std::size_t count, int limit)
{
    // A negative limit counts as 0, so every count then gets the tool tip. A count of 20 against a
    // limit of 20 also gets it.
    if (count < static_cast<std::size_t>(std::max(limit, 0)))
        return std::nullopt;
    return QStringLiteral("A workspace can have at most ") + QString::number(limit) + QStringLiteral(" statuses.");
}

bool isTakenWorkflowStatusName(const WorkflowStatusList& statuses, const Quendle::WorkflowStatus* status, const std::string& name)
{
    // Null entries are skipped. The status itself is excluded by pointer, so keeping its own name
    // is no clash.
    return std::any_of(statuses.begin(), statuses.end(),
        [&](const auto& other) { return other && other.get() != status && other->name == name; });
}

std::optional<QString> workflowStatusDeletionQuestion(std::optional<int> projectCount)
{
    if (!projectCount || *projectCount < 1)
        return std::nullopt;
    const bool one = *projectCount == 1;
    return QStringLiteral("There ") + (one ? QStringLiteral("is") : QStringLiteral("are")) + QLatin1Char(' ')
        + QString::number(*projectCount) + (one ? QStringLiteral(" project") : QStringLiteral(" projects"))
        + QStringLiteral(" using this status. Deleting the status will remove it from ")
        + (one ? QStringLiteral("this project.") : QStringLiteral("all of these projects."));
}

} // namespace Moxary
