/*
 * Keeps a workspace's workflow statuses, and the copies that its projects and styleguides carry,
 * in step both in memory and with the service. The in-memory helpers insert, remove or update a
 * status and post a change notification; an update reaches every carrying barrel through
 * updateEverywhere. The networked actions change the model first and then send one request. On
 * failure they run an undo that restores the former state only while the workspace still exists
 * and the change has not been replaced. Creating appends the status and later takes its identifier
 * from the reply's "_id"; deleting also clears the status from its carrying barrels.
 */
#include "Organization+WorkflowStatusActions.h"

#include "ModelParameters.h"
#include "OrganizationController.h"

#include <Moxary/Controllers/Analytics/TrackerPropertyKey.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Styles/Color+StringRepresentation.h>
#include <Moxary/Foundation/ModelChangeNotification.h>

#include <Quendle/Barrel.h>
#include <Quendle/Color.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/WorkflowStatus.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace Moxary {

namespace {

using Barrels = std::vector<std::shared_ptr<Quendle::Barrel>>;

// The workspace's barrels that carry the status: projects first, then styleguides.
Barrels carriers(const Quendle::Organization& organization, const Quendle::Identifier& status,
    const WorkflowStatusContext& context)
{
    Barrels result;
    // Matches on identifier, not on object, so a barrel counts even when its status is a different
    // object from the workspace's. Null barrels and barrels with no status never match.
    const auto carries = [&](const auto& barrel) {
        return barrel && barrel->workflowStatus && barrel->workflowStatus->identifier == status;
    };
    for (const auto& project : context.organizations.projects(organization)) {
        if (carries(project))
            result.push_back(project);
    }
    for (const auto& styleguide : context.organizations.styleguides(organization)) {
        if (carries(styleguide))
            result.push_back(styleguide);
    }
    return result;
}

// False when the workspace's status list is not loaded, as well as when no entry has the
// identifier.
bool holdsIdentifier(const Quendle::Organization& organization, const Quendle::Identifier& identifier)
{
    const auto& list = organization.workflowStatuses;
    return list && std::any_of(list->begin(), list->end(), [&](const auto& status) {
        return status && status->identifier == identifier;
    });
}

template <typename Set>
bool updateEverywhere(Quendle::Organization& organization, Quendle::WorkflowStatus& status, const QString& keyPath,
    const WorkflowStatusContext& context, const Set& set)
{
    // A status whose identifier is not in the workspace's list changes nothing: neither the status
    // itself nor any barrel is touched, and no notification is posted.
    if (!holdsIdentifier(organization, status.identifier))
        return false;
    set(status);
    // Each carrying barrel's own status object gets the same setter, so views of the barrels show
    // the new value as well.
    for (const auto& barrel : carriers(organization, status.identifier, context))
        set(*barrel->workflowStatus);
    // One notification is posted, after every copy has been set, naming only the changed key path
    // and sent from the workspace's status.
    ModelChangeNotification::post(context.center, workflowStatusDidChangeNotification, QStringList { keyPath }, &status);
    return true;
}

NetworkClient& clientOf(const WorkflowStatusContext& context)
{
    // With no client in the context, requests go through the shared client.
    return context.client ? *context.client : NetworkClient::shared();
}

QString statusesPath(const Quendle::Organization& organization)
{
    // The identifier passes through pathSegment, giving organizations/<segment>/workflowStatuses;
    // statusPath appends the status's own segment to this.
    return QStringLiteral("organizations/") + NetworkClient::pathSegment(organization.identifier.rawValue)
        + QStringLiteral("/workflowStatuses");
}

QString statusPath(const Quendle::Organization& organization, const Quendle::WorkflowStatus& status)
{
    return statusesPath(organization) + QLatin1Char('/') + NetworkClient::pathSegment(status.identifier.rawValue);
}

std::optional<NetworkClient::Request> sendChange(const WorkflowStatusContext& context,
    const NetworkClient::RequestDescription& description, const std::shared_ptr<Quendle::Organization>& organization,
    std::function<void(const std::shared_ptr<Quendle::Organization>&)> undo, WorkflowStatusCompletion completion)
{
    // A weak reference keeps a pending request from holding the workspace alive. The undo receives
    // null once the workspace is gone, and each undo checks for that.
    std::weak_ptr<Quendle::Organization> held = organization;
    return clientOf(context).send(description, context.replyContext,
        [held, undo = std::move(undo), completion = std::move(completion)](std::optional<Error> error) {
            // The undo runs before the completion, so a completion that sees an error also sees
            // the restored model.
            if (error)
                undo(held.lock());
            if (completion)
                completion(error);
        });
}

void setCarried(const Barrels& barrels, const std::shared_ptr<Quendle::WorkflowStatus>& status,
    const WorkflowStatusContext& context)
{
    // Used both to clear a deleted status from barrels (status null) and to put it back when the
    // deletion fails; each barrel that is changed gets its own notification.
    for (const auto& barrel : barrels) {
        // Only barrels still loaded are changed: one dropped meanwhile is nobody's to show.
        if (!context.organizations.barrels().barrel(barrel->identifier))
            continue;
        barrel->workflowStatus = status;
        ModelChangeNotification::post(
            context.center, BarrelNotification::didChange, { BarrelNotification::KeyPath::workflowStatus }, barrel.get());
    }
}

} // namespace

void insertWorkflowStatus(Quendle::Organization& organization, const std::shared_ptr<Quendle::WorkflowStatus>& status,
    qsizetype index, const WorkflowStatusContext& context)
{
    auto& list = organization.workflowStatuses;
    if (!list || !status)
        return;
    // The index is clamped to the list, so -3 inserts at 0 and 10 on a list of 4 appends at 4; the
    // clamped value is what the notification reports.
    const auto at = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(list->size()));
    list->insert(list->begin() + at, status);
    ModelChangeNotification::post(context.center, workflowStatusesDidChangeNotification, ChangeType::insert, at,
        QVariant::fromValue(static_cast<const void*>(status.get())), &organization);
}

std::optional<qsizetype> removeWorkflowStatus(Quendle::Organization& organization,
    const std::shared_ptr<Quendle::WorkflowStatus>& status, const WorkflowStatusContext& context)
{
    auto& list = organization.workflowStatuses;
    if (!list || !status)
        return std::nullopt;
    // Searches by pointer, so an equal but distinct status object is not removed and gives
    // nullopt.
    const auto it = std::find(list->begin(), list->end(), status);
    if (it == list->end())
        return std::nullopt;
    // The position is taken before erasing and returned, so deleteWorkflowStatus can put the
    // status back at the same place if the request fails.
    const auto at = static_cast<qsizetype>(it - list->begin());
    list->erase(it);
    ModelChangeNotification::post(context.center, workflowStatusesDidChangeNotification, ChangeType::remove, at,
        QVariant::fromValue(static_cast<const void*>(status.get())), &organization);
    return at;
}

bool updateWorkflowStatus(Quendle::Organization& organization, Quendle::WorkflowStatus& status, const std::string& name,
    const WorkflowStatusContext& context)
{
    return updateEverywhere(organization, status, QStringLiteral("name"), context,
        [&](Quendle::WorkflowStatus& target) { target.name = name; });
}

bool updateWorkflowStatus(Quendle::Organization& organization, Quendle::WorkflowStatus& status,
    const std::shared_ptr<Quendle::Color>& color, const WorkflowStatusContext& context)
{
    return updateEverywhere(organization, status, QStringLiteral("color"), context,
        [&](Quendle::WorkflowStatus& target) { target.color = color; });
}

QVariantMap trackerProperties(const Quendle::WorkflowStatus& status)
{
    QVariantMap properties { { rawValue(TrackerPropertyKey::name), QString::fromStdString(status.name) } };
    // A status without a colour gives only the name property.
    if (status.color)
        properties.insert(rawValue(TrackerPropertyKey::color), colorString(*status.color, ColorStringRepresentation::hex));
    return properties;
}

std::optional<NetworkClient::Request> createWorkflowStatus(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<Quendle::WorkflowStatus>& status, const WorkflowStatusContext& context,
    WorkflowStatusCompletion completion)
{
    if (!organization || !status)
        return std::nullopt;
    // The body is encoded from the status before it is inserted, while it still holds its local
    // identifier.
    const auto body = modelParameters(*status, "Encoding WorkflowStatus model failed.");
    // The status is appended only when the workspace's list is loaded, but the request is sent
    // either way.
    if (organization->workflowStatuses)
        insertWorkflowStatus(*organization, status, static_cast<qsizetype>(organization->workflowStatuses->size()), context);
    std::weak_ptr<Quendle::Organization> held = organization;
    // On failure the appended status is taken out again if the workspace still exists, then the
    // caller is told and the error is logged.
    const auto fail = [held, status, context](const Error& error, const WorkflowStatusCompletion& completion) {
        if (const auto organization = held.lock())
            removeWorkflowStatus(*organization, status, context);
        if (completion)
            completion(error);
        Logger::log(Logger::Level::error, error.localizedDescription().value_or(QString()));
    };
    return clientOf(context).sendForData({ .method = "POST", .path = statusesPath(*organization), .parameters = body },
        context.replyContext, [status, fail, completion = std::move(completion)](NetworkResult<QByteArray> result) {
            if (const auto* error = std::get_if<Error>(&result))
                return fail(*error, completion);
            // A reply that is not a JSON object parses to an empty object, so it fails through the
            // empty-identifier check below.
            const QJsonObject answer = QJsonDocument::fromJson(std::get<0>(result)).object();
            const QString identifier = answer.value(QStringLiteral("_id")).toString();
            if (identifier.isEmpty())
                return fail(Error::findingFailed(QStringLiteral("partial workflow status identifier")), completion);
            // The identifier is set on the same shared object that was inserted, so the list entry
            // now carries the service's identifier.
            status->identifier = Quendle::Identifier(identifier.toStdString());
            if (completion)
                completion(std::nullopt);
        });
}

std::optional<NetworkClient::Request> updateWorkflowStatus(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<Quendle::WorkflowStatus>& status, const std::string& name,
    const WorkflowStatusContext& context, WorkflowStatusCompletion completion)
{
    // A local identifier has no service path yet, so no request is made and nothing changes in
    // memory.
    if (!organization || !status || status->identifier.isLocal())
        return std::nullopt;
    // The name is kept before the change for the undo.
    const std::string former = status->name;
    // When the workspace has no status with this identifier, nothing was changed and no request is
    // sent.
    if (!updateWorkflowStatus(*organization, *status, name, context))
        return std::nullopt;
    return sendChange(context,
        { .method = "PUT",
            .path = statusPath(*organization, *status),
            .parameters = NetworkClient::Parameters { { QStringLiteral("name"), QString::fromStdString(name) } } },
        organization,
        [status, former, name, context](const std::shared_ptr<Quendle::Organization>& organization) {
            // A later rename (a push, another action) stands.
            if (organization && status->name == name)
                updateWorkflowStatus(*organization, *status, former, context);
        },
        std::move(completion));
}

std::optional<NetworkClient::Request> updateWorkflowStatus(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<Quendle::WorkflowStatus>& status, const std::shared_ptr<Quendle::Color>& color,
    const WorkflowStatusContext& context, WorkflowStatusCompletion completion)
{
    if (!organization || !status || !color || status->identifier.isLocal())
        return std::nullopt;
    // The colour is encoded before anything changes; an encoding that is not a JSON object leaves
    // the model untouched and sends nothing.
    const QJsonDocument encoded
        = QJsonDocument::fromJson(QByteArray::fromStdString(Quendle::encodeJson(*color, makeJSONEncoderOptions(false, false))));
    if (!encoded.isObject())
        return std::nullopt;
    // The former colour may be null, and the undo sets it back as it is.
    const auto former = status->color;
    if (!updateWorkflowStatus(*organization, *status, color, context))
        return std::nullopt;
    return sendChange(context,
        { .method = "PUT",
            .path = statusPath(*organization, *status),
            .parameters = NetworkClient::Parameters { { QStringLiteral("color"), encoded.object().toVariantMap() } } },
        organization,
        [status, former, color, context](const std::shared_ptr<Quendle::Organization>& organization) {
            // The comparison is of pointers, so a later recolour with a different Color object
            // stands even when its value is equal.
            if (organization && status->color == color)
                updateWorkflowStatus(*organization, *status, former, context);
        },
        std::move(completion));
}

std::optional<NetworkClient::Request> deleteWorkflowStatus(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<Quendle::WorkflowStatus>& status, const WorkflowStatusContext& context,
    WorkflowStatusCompletion completion)
{
    if (!organization || !status || status->identifier.isLocal())
        return std::nullopt;
    // Removing first also checks membership: a status not in the list gives no request, and the
    // barrels are left alone.
    const auto index = removeWorkflowStatus(*organization, status, context);
    if (!index)
        return std::nullopt;
    // The carriers are found by identifier, which the removal above leaves unchanged.
    const auto barrels = carriers(*organization, status->identifier, context);
    // The carrying barrels are cleared at once, before the request is answered.
    setCarried(barrels, nullptr, context);
    return sendChange(context, { .method = "DELETE", .path = statusPath(*organization, *status) }, organization,
        [status, index = *index, barrels, context](const std::shared_ptr<Quendle::Organization>& organization) {
            if (organization) {
                const auto& list = organization->workflowStatuses;
                // The status is reinserted only if nothing has put it back meanwhile;
                // insertWorkflowStatus clamps the old position to the list as it is now.
                if (list && std::find(list->begin(), list->end(), status) == list->end())
                    insertWorkflowStatus(*organization, status, index, context);
            }
            // Only barrels that still carry nothing get the status back; a newer choice stands.
            Barrels bare;
            std::copy_if(barrels.begin(), barrels.end(), std::back_inserter(bare),
                [](const auto& barrel) { return !barrel->workflowStatus; });
            setCarried(bare, status, context);
        },
        std::move(completion));
}

} // namespace Moxary
