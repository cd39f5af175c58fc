#pragma once

#include <Quendle/WorkflowStatus.h>

#include <memory>

// The two statuses that stand for filters rather than a workspace's own statuses. Each is one
// shared object, recognised by identity: a service status that happens to carry the same
// identifier is still a real status.
namespace Moxary {

// "All": no status filter.
const std::shared_ptr<Quendle::WorkflowStatus>& allWorkflowStatus();
// "No status": the barrels without a status.
const std::shared_ptr<Quendle::WorkflowStatus>& noWorkflowStatus();

bool isAllWorkflowStatus(const Quendle::WorkflowStatus* status);
bool isNoWorkflowStatus(const Quendle::WorkflowStatus* status);
bool isPseudoWorkflowStatus(const Quendle::WorkflowStatus* status);

// Whether a barrel whose status is `barrelStatus` (null for none) passes the filter `selected`;
// a missing filter lets everything through, like "All".
bool passesWorkflowStatusFilter(const Quendle::WorkflowStatus* selected, const Quendle::WorkflowStatus* barrelStatus);

} // namespace Moxary
