/*
 * Applies optimistic edits to single properties of a loaded barrel. Each change method checks that
 * the barrel is non-null and loaded, saves the old value, applies the new one locally through an
 * update helper that posts a change notification, and then sends a request built from the barrel's
 * kind segment, identifier and property name. sendChange gives the request to the network client
 * along with a restore closure that runs only when the reply carries an error, and always before
 * the caller's completion. Most restores first check that the property still holds the value this
 * call applied, so an edit made in the meantime is not rolled back.
 */
#include "BarrelController.h"

#include "Barrel+Additions.h"
#include "BarrelNotification.h"

#include <Quendle/Barrel.h>
#include <Quendle/WorkflowStatus.h>

#include <QPointer>

namespace Moxary {

namespace {

// Builds "<kind segment>/<identifier segment>/<property>". For example, with kind segment S, an
// identifier passed through NetworkClient::pathSegment as X, and property "name", the result is
// S/X/name.
QString barrelPath(const Quendle::Barrel& barrel, const QString& property)
{
    return classKind(barrel).pathSegment() + QLatin1Char('/') + NetworkClient::pathSegment(barrel.identifier.rawValue)
        + QLatin1Char('/') + property;
}

// Fills only the method, path and parameters. A caller may change the method afterwards, as
// changeWorkflowStatus does for a cleared status.
NetworkClient::RequestDescription put(const QString& path, const NetworkClient::Parameters& body)
{
    NetworkClient::RequestDescription description;
    description.method = "PUT";
    description.path = path;
    description.parameters = body;
    return description;
}

} // namespace

// Because restore runs before completion, the completion sees a model that has already been rolled
// back on error. The request is returned wrapped in a shared_ptr as the caller's Task.
BarrelController::Task BarrelController::sendChange(
    const NetworkClient::RequestDescription& description, std::function<void()> restore, Completion completion)
{
    auto request = networkClient().send(description, &m_replyContext,
        [restore = std::move(restore), completion = std::move(completion)](const std::optional<Error>& error) {
            if (error)
                restore();
            if (completion)
                completion(error);
        });
    return std::make_shared<NetworkClient::Request>(std::move(request));
}

BarrelController::Task BarrelController::changeThumbnail(
    const std::shared_ptr<Quendle::Barrel>& barrel, const QUrl& url, Completion completion)
{
    // With a null barrel, or one this controller has not loaded, nothing changes locally, nothing
    // is sent, and no task is returned.
    if (!barrel || !this->barrel(barrel->identifier))
        return nullptr;
    const auto old = barrel->thumbnailURL;
    // The same fully encoded string is stored locally and sent, so the restore's equality check
    // compares like with like.
    const std::string applied = url.toString(QUrl::FullyEncoded).toStdString();
    updateThumbnailURL(*barrel, applied);
    return sendChange(put(barrelPath(*barrel, QStringLiteral("thumbnail")),
                          { { QStringLiteral("thumbnail"), QString::fromStdString(applied) } }),
        [this, barrel, old, applied] {
            if (barrel->thumbnailURL != applied)
                return;
            barrel->thumbnailURL = old;
            // The field is written directly instead of through updateThumbnailURL, so the rollback
            // skips updateLoaded's loaded check. It still posts the same notification.
            ModelChangeNotification::post(*m_center, BarrelNotification::didChange,
                { BarrelNotification::KeyPath::thumbnailURL }, barrel.get());
        },
        std::move(completion));
}

BarrelController::Task BarrelController::changeName(
    const std::shared_ptr<Quendle::Barrel>& barrel, const std::string& name, Completion completion)
{
    if (!barrel || !this->barrel(barrel->identifier))
        return nullptr;
    const std::string old = barrel->name;
    updateName(*barrel, name);
    return sendChange(put(barrelPath(*barrel, QStringLiteral("name")), { { QStringLiteral("name"), QString::fromStdString(name) } }),
        [this, barrel, old, name] {
            if (barrel->name != name)
                return;
            // The linked-project entry was renamed with the barrel; it goes back with it.
            if (auto* linked = linkedProjectEntry(*barrel); linked && linked->name == name)
                linked->name = old;
            barrel->name = old;
            ModelChangeNotification::post(
                *m_center, BarrelNotification::didChange, { BarrelNotification::KeyPath::name }, barrel.get());
        },
        std::move(completion));
}

BarrelController::Task BarrelController::changeDescription(
    const std::shared_ptr<Quendle::Barrel>& barrel, const std::string& description, Completion completion)
{
    if (!barrel || !this->barrel(barrel->identifier))
        return nullptr;
    const std::string old = barrel->description;
    updateDescription(*barrel, description);
    return sendChange(put(barrelPath(*barrel, QStringLiteral("description")),
                          { { QStringLiteral("description"), QString::fromStdString(description) } }),
        [this, barrel, old, description] {
            // This rollback goes through updateDescription, so it does nothing if the barrel is no
            // longer loaded by the time the error arrives.
            if (barrel->description == description)
                updateDescription(*barrel, old);
        },
        std::move(completion));
}

BarrelController::Task BarrelController::changeDensityScale(
    const std::shared_ptr<Quendle::Barrel>& barrel, double densityScale, Completion completion)
{
    if (!barrel || !this->barrel(barrel->identifier))
        return nullptr;
    const auto old = barrel->densityScale;
    updateDensityScale(*barrel, densityScale);
    // The path is all lower case; the body key is not.
    return sendChange(put(barrelPath(*barrel, QStringLiteral("densityscale")),
                          { { QStringLiteral("densityScale"), densityScale } }),
        [this, barrel, old, densityScale] {
            if (barrel->densityScale != densityScale)
                return;
            barrel->densityScale = old;
            ModelChangeNotification::post(*m_center, BarrelNotification::didChange,
                { BarrelNotification::KeyPath::densityScale }, barrel.get());
        },
        std::move(completion));
}

BarrelController::Task BarrelController::changeWorkflowStatus(const std::shared_ptr<Quendle::Barrel>& barrel,
    std::shared_ptr<Quendle::WorkflowStatus> workflowStatus, Completion completion)
{
    if (!barrel || !this->barrel(barrel->identifier))
        return nullptr;
    const auto old = barrel->workflowStatus;
    updateWorkflowStatus(*barrel, workflowStatus);
    const QString segment = classKind(*barrel).pathSegment();
    // The body is keyed by the kind segment and holds a one-element list with this barrel's
    // identifier. The path is the kind segment plus "/workflowStatus", with no barrel identifier
    // in it.
    NetworkClient::Parameters body {
        { segment, QVariantList { QString::fromStdString(barrel->identifier.rawValue) } } };
    if (workflowStatus)
        body.insert(QStringLiteral("wsid"), QString::fromStdString(workflowStatus->identifier.rawValue));
    NetworkClient::RequestDescription description = put(segment + QStringLiteral("/workflowStatus"), body);
    // A null status clears it: the same path and body, without "wsid", are sent as a DELETE.
    if (!workflowStatus)
        description.method = "DELETE";
    return sendChange(description,
        [this, barrel, old, workflowStatus] {
            // The comparison is by shared_ptr identity, so an equal but different status object
            // counts as a newer change and is left alone.
            if (barrel->workflowStatus == workflowStatus)
                updateWorkflowStatus(*barrel, old);
        },
        std::move(completion));
}

} // namespace Moxary
