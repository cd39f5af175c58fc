/*
 * Holds the two process-wide pseudo statuses, each created on first use and recognised by pointer
 * identity. It also decides whether a barrel passes the selected status filter.
 */
#include "WorkflowStatus+PseudoStatuses.h"

namespace Moxary {

const std::shared_ptr<Quendle::WorkflowStatus>& allWorkflowStatus()
{
    // The same object is returned on every call; the identity checks below depend on that.
    static const auto status = std::make_shared<Quendle::WorkflowStatus>(
        Quendle::Identifier("WorkflowStatusAllIdentifier"), "All", nullptr);
    return status;
}

const std::shared_ptr<Quendle::WorkflowStatus>& noWorkflowStatus()
{
    static const auto status = std::make_shared<Quendle::WorkflowStatus>(
        Quendle::Identifier("WorkflowStatusEmptyIdentifier"), "No status", nullptr);
    return status;
}

bool isAllWorkflowStatus(const Quendle::WorkflowStatus* status)
{
    return status == allWorkflowStatus().get();
}

bool isNoWorkflowStatus(const Quendle::WorkflowStatus* status)
{
    return status == noWorkflowStatus().get();
}

bool isPseudoWorkflowStatus(const Quendle::WorkflowStatus* status)
{
    return isAllWorkflowStatus(status) || isNoWorkflowStatus(status);
}

bool passesWorkflowStatusFilter(const Quendle::WorkflowStatus* selected, const Quendle::WorkflowStatus* barrelStatus)
{
    // A null filter lets every barrel through, the same as "All".
    if (!selected || isAllWorkflowStatus(selected))
        return true;
    if (isNoWorkflowStatus(selected))
        return barrelStatus == nullptr;
    // A real filter is compared by identifier, so a different object with the same identifier
    // still passes. A barrel without a status fails.
    return barrelStatus && barrelStatus->identifier == selected->identifier;
}

} // namespace Moxary
