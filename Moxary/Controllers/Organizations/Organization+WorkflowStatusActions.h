#pragma once

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/Error.h>

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Quendle {
class Color;
class Organization;
class WorkflowStatus;
} // namespace Quendle

namespace Moxary {

class NotificationCenter;
class OrganizationController;

inline const QString workflowStatusesDidChangeNotification = QStringLiteral("WorkflowStatusesDidChangeNotification");
inline const QString workflowStatusDidChangeNotification = QStringLiteral("WorkflowStatusDidChangeNotification");

// What the workflow-status operations read besides the workspace: the organization controller
// lists the workspace's barrels (through its barrel controller), whose copies of a status follow
// the workspace's own.
struct WorkflowStatusContext
{
    NotificationCenter& center;
    const OrganizationController& organizations;
    NetworkClient* client = nullptr; // the shared one when null
    QObject* replyContext = nullptr;
};

// The workspace's status list, in memory. Inserting clamps the index to the list; removing
// takes the very object out and gives the position it had.
void insertWorkflowStatus(Quendle::Organization& organization, const std::shared_ptr<Quendle::WorkflowStatus>& status,
    qsizetype index, const WorkflowStatusContext& context);
std::optional<qsizetype> removeWorkflowStatus(Quendle::Organization& organization,
    const std::shared_ptr<Quendle::WorkflowStatus>& status, const WorkflowStatusContext& context);
// Sets the value on the given status and on every barrel's copy of it; false when the workspace
// has no status with that identifier.
bool updateWorkflowStatus(Quendle::Organization& organization, Quendle::WorkflowStatus& status,
    const std::string& name, const WorkflowStatusContext& context);
bool updateWorkflowStatus(Quendle::Organization& organization, Quendle::WorkflowStatus& status,
    const std::shared_ptr<Quendle::Color>& color, const WorkflowStatusContext& context);

// Analytics properties: the status's name and its colour as "#rrggbb".
QVariantMap trackerProperties(const Quendle::WorkflowStatus& status);

// The actions change the model at once, send one request and undo the change when it fails
// (while the workspace exists and the change still stands). A status with a local identifier
// is not renamed, recoloured or deleted through the service.
using WorkflowStatusCompletion = std::function<void(const std::optional<Error>&)>;
std::optional<NetworkClient::Request> createWorkflowStatus(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<Quendle::WorkflowStatus>& status, const WorkflowStatusContext& context,
    WorkflowStatusCompletion completion);
std::optional<NetworkClient::Request> updateWorkflowStatus(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<Quendle::WorkflowStatus>& status, const std::string& name,
    const WorkflowStatusContext& context, WorkflowStatusCompletion completion);
std::optional<NetworkClient::Request> updateWorkflowStatus(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<Quendle::WorkflowStatus>& status, const std::shared_ptr<Quendle::Color>& color,
    const WorkflowStatusContext& context, WorkflowStatusCompletion completion);
std::optional<NetworkClient::Request> deleteWorkflowStatus(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<Quendle::WorkflowStatus>& status, const WorkflowStatusContext& context,
    WorkflowStatusCompletion completion);

} // namespace Moxary
