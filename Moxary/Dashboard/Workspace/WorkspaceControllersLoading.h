/*
 * Implements WorkspaceLoading on top of an organization controller and a barrel controller, with
 * an optional push controller. The workspace dashboard sees only the WorkspaceLoading interface,
 * and each call is forwarded to these controllers. The controllers are held by reference, so they
 * must outlive this object.
 */
#pragma once

#include "WorkspaceLoading.h"

namespace Moxary {

class BarrelController;
class OrganizationController;
class PusherController;

// The workspace loads through the organization and barrel controllers the application shares.
class WorkspaceControllersLoading final : public WorkspaceLoading
{
public:
    // Both controllers are taken by reference and must outlive this object; `push` may be null.
    WorkspaceControllersLoading(OrganizationController& organizations, BarrelController& barrels,
        PusherController* push = nullptr);

    std::optional<Organizations> organizations() const override;
    void fetchOrganizations(QObject* context, OrganizationsDone done) override;
    void loadUsableOrganization(QObject* context,
        const std::shared_ptr<Quendle::Organization>& organization,
        const std::optional<QString>& highlightedSectionIdentifier, Done done) override;
    void loadOrganizationContent(QObject* context,
        const std::shared_ptr<Quendle::Organization>& organization, Done done) override;
    void loadPersonal(QObject* context, Done done) override;
    std::optional<BarrelSource> sourceOfBarrel(const QString& identifier) const override;
    void flushPushSubscriptions() override;

private:
    // Never reseated, so this object cannot be copy-assigned.
    OrganizationController& m_organizations;
    BarrelController& m_barrels;
    // May be null when no push controller was given.
    PusherController* m_push;
};

} // namespace Moxary
