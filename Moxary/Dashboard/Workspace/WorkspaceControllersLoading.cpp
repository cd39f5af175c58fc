/*
 * Carries out the workspace's loading steps on the organization, barrel and push controllers. Each
 * step forwards to controller fetches and reports through a Done callback, guarded by a QPointer
 * to the caller's context so nothing is called after the context is destroyed. Loading a usable
 * organization runs in order: member profile, then members, then focus barrels and sections
 * together. Organization content and personal loading start all their fetches at once. JoinedParts
 * merges such parallel answers into one callback carrying the first error.
 */
#include "WorkspaceControllersLoading.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Push/PusherController.h>
#include <Quendle/Organization.h>

#include <QObject>
#include <QPointer>

namespace Moxary {

namespace {

// Runs `done` once every one of `count` parts has answered, with the first failure among them;
// nothing reaches a context that is gone.
class JoinedParts
{
public:
    // State is shared by every callback from part(), so the count outlives this object, which goes
    // out of scope once the fetches are started.
    JoinedParts(QObject* context, int count, WorkspaceLoading::Done done)
        : m_state(std::make_shared<State>(State { context, count, std::nullopt, std::move(done) }))
    { }

    WorkspaceLoading::Done part() const
    {
        return [state = m_state](const std::optional<Error>& error) {
            // Only the first error is kept. Example: parts answering none, error A, error B report
            // A.
            if (error && !state->error)
                state->error = error;
            // Each answer counts one part down; done runs on the answer that reaches zero.
            if (--state->remaining > 0)
                return;
            // done is skipped when the context was destroyed while waiting.
            if (state->context && state->done)
                state->done(state->error);
        };
    }

private:
    struct State
    {
        QPointer<QObject> context;
        int remaining;
        std::optional<Error> error;
        WorkspaceLoading::Done done;
    };
    std::shared_ptr<State> m_state;
};

std::size_t sectionProjectCount(const Quendle::Organization& organization)
{
    std::size_t count = 0;
    // An organization without sections gives zero, and null sections are skipped.
    if (!organization.sections())
        return count;
    for (const auto& section : *organization.sections()) {
        if (section)
            count += section->projectIdentifiers.size();
    }
    return count;
}

} // namespace

WorkspaceControllersLoading::WorkspaceControllersLoading(
    OrganizationController& organizations, BarrelController& barrels, PusherController* push)
    : m_organizations(organizations)
    , m_barrels(barrels)
    , m_push(push)
{ }

std::optional<WorkspaceLoading::Organizations> WorkspaceControllersLoading::organizations() const
{
    return m_organizations.organizations();
}

void WorkspaceControllersLoading::fetchOrganizations(QObject* context, OrganizationsDone done)
{
    // The result is passed on only if the context is still alive.
    m_organizations.fetchOrganizations(
        [context = QPointer<QObject>(context), done = std::move(done)](
            const auto& organizations, const auto& error) {
            if (context)
                done(organizations, error);
        });
}

void WorkspaceControllersLoading::loadUsableOrganization(QObject* context,
    const std::shared_ptr<Quendle::Organization>& organization,
    const std::optional<QString>& highlightedSectionIdentifier, Done done)
{
    const QPointer<QObject> guard(context);
    const Quendle::Identifier identifier = organization->identifier;
    std::optional<Quendle::Identifier> highlighted;
    // The optional highlighted section is converted to an identifier for fetchSections.
    if (highlightedSectionIdentifier)
        highlighted = Quendle::Identifier(highlightedSectionIdentifier->toStdString());
    m_organizations.fetchMemberProfile(identifier,
        [this, guard, organization, identifier, highlighted, done](const auto&, const auto& error) {
            if (!guard)
                return;
            // A member profile error ends loading with that error; members, barrels and sections
            // are not fetched.
            if (error) {
                done(error);
                return;
            }
            // Without the member list the workspace still works: only the members stay unknown.
            m_organizations.fetchMembers(identifier,
                [this, guard, organization, identifier, highlighted, done](
                    const auto&, const auto&) {
                    if (!guard)
                        return;
                    // Both fetches report into one joined done, which receives the first error of
                    // either.
                    JoinedParts joined(guard, 2, done);
                    m_barrels.fetchFocusBarrels(
                        BarrelSource::organization(identifier), false, joined.part());
                    m_organizations.fetchSections(organization, highlighted, false, joined.part());
                });
        });
}

void WorkspaceControllersLoading::loadOrganizationContent(
    QObject* context, const std::shared_ptr<Quendle::Organization>& organization, Done done)
{
    const auto source = BarrelSource::organization(organization->identifier);
    const auto projects = m_barrels.projectsBySource();
    const auto held = projects.find(source);
    // A source not held yet counts as zero projects.
    const std::size_t heldCount = held == projects.end() ? 0 : held->second.size();
    // The sections name every project of the workspace: a list of another size is out of date.
    const bool force = heldCount != sectionProjectCount(*organization);
    JoinedParts joined(context, 3, std::move(done));
    m_barrels.fetchProjects(source, force, joined.part());
    m_barrels.fetchStyleguides(source, false, joined.part());
    m_organizations.fetchDetail(organization, false, joined.part());
}

void WorkspaceControllersLoading::loadPersonal(QObject* context, Done done)
{
    JoinedParts joined(context, 2, std::move(done));
    m_barrels.fetchProjects(BarrelSource::personal(), false, joined.part());
    m_barrels.fetchStyleguides(BarrelSource::personal(), false, joined.part());
}

std::optional<BarrelSource> WorkspaceControllersLoading::sourceOfBarrel(
    const QString& identifier) const
{
    // An empty identifier, or a barrel that is not found or not loaded, gives no source.
    if (identifier.isEmpty())
        return std::nullopt;
    const auto found = m_barrels.barrel(Quendle::Identifier(identifier.toStdString()));
    if (!found || !found->barrel)
        return std::nullopt;
    return found->source;
}

void WorkspaceControllersLoading::flushPushSubscriptions()
{
    // The push controller is optional; without one nothing is called.
    if (m_push)
        m_push->initialLoadingDidFinish();
}

} // namespace Moxary
