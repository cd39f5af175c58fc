#pragma once

#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Foundation/Error.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace Quendle {
class Organization;
}

namespace Moxary {

// What the workspace dashboard asks of the organization and barrel controllers while it loads
// workspaces. Every completion runs on the main thread, and only while `context` lives.
class WorkspaceLoading
{
public:
    using Organizations = std::vector<std::shared_ptr<Quendle::Organization>>;
    using Done = std::function<void(const std::optional<Error>&)>;
    using OrganizationsDone
        = std::function<void(const std::optional<Organizations>&, const std::optional<Error>&)>;

    virtual ~WorkspaceLoading() = default;

    // The organizations loaded so far; none before the first list arrived.
    virtual std::optional<Organizations> organizations() const = 0;
    virtual void fetchOrganizations(QObject* context, OrganizationsDone done) = 0;
    // The part that makes a workspace usable: the user's membership, the members (whose failure
    // only leaves them absent), the pinned barrels and the sections.
    virtual void loadUsableOrganization(QObject* context,
        const std::shared_ptr<Quendle::Organization>& organization,
        const std::optional<QString>& highlightedSectionIdentifier, Done done)
        = 0;
    // The rest: projects, styleguides and the workspace's details.
    virtual void loadOrganizationContent(
        QObject* context, const std::shared_ptr<Quendle::Organization>& organization, Done done)
        = 0;
    // The personal workspace's projects and styleguides.
    virtual void loadPersonal(QObject* context, Done done) = 0;
    // The workspace of a loaded project or styleguide; none when no loaded list holds it.
    virtual std::optional<BarrelSource> sourceOfBarrel(const QString& identifier) const = 0;
    // Nothing loads any more: the push channel may subscribe the channels that waited.
    virtual void flushPushSubscriptions() = 0;
};

} // namespace Moxary
