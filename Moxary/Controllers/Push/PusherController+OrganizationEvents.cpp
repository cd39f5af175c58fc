/*
 * Applies pushed workspace events to the local organization and barrel controllers.
 * handleOrganizationEvent routes each kind to a helper. The helper decodes the event's parameters
 * and body, resolves the target workspace through pushedEventWorkspace, and stops quietly when
 * decoding fails or the workspace is unknown. A removal that names the signed-in user drops the
 * whole workspace locally. Role and restriction changes apply only to that user, and a restriction
 * change also starts a chain of refetches. Workflow statuses are matched by identifier and changed
 * through the workflow status actions, using a context built from the center and the organization
 * controller.
 */
#include "PushEnvironment.h"
#include "PushEventLookups.h"
#include "PushEventNameTable.h"
#include "PusherController+OrganizationEvents.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/Organization+WorkflowStatusActions.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/User.h>
#include <Quendle/WorkflowStatus.h>

#include <algorithm>
#include <memory>

namespace Moxary {

namespace {

using Kind = OrganizationEventName;
using Members = OrganizationController::Members;

// The members invited into a workspace.
struct InviteBody
{
    Members members;

    // The member list is read from the "members" key of the body.
    static InviteBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<Members>("members") };
    }
};

// Tag changes of several members; an operation other than "add" or "remove" fails the whole body.
struct UpdateTagsBody
{
    // One member's tag change: whose tags change, whether they are added or removed, and which
    // tags.
    struct Item
    {
        Quendle::Identifier identifier;
        bool adds = true;
        std::vector<std::string> tags;

        static Item decode(const Quendle::Decoder& decoder)
        {
            const auto operation = decoder.decode<std::string>("operation");
            if (operation != "add" && operation != "remove")
                throw decoder.error(Quendle::DecodingError::Kind::dataCorrupted,
                    "Cannot initialize Operation from invalid String value " + operation);
            // The member identifier comes from "_id"; adds is true only for "add", so "remove"
            // yields false.
            return { decoder.decode<Quendle::Identifier>("_id"), operation == "add",
                decoder.decode<std::vector<std::string>>("tags") };
        }
    };
    std::vector<Item> items;

    // The items sit under "members"; if any one item fails to decode, the whole list fails with
    // it.
    static UpdateTagsBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::vector<Item>>("members") };
    }
};

// Only the signed-in user's own standing changes through the role and restriction events.
bool isAboutSignedInUser(
    const PusherEventParameters& parameters, const PushEnvironment& environment)
{
    // False when the event names no member, so events without a member identifier never change the
    // signed-in user's standing.
    return parameters.memberIdentifier
        && pushedEventSignedInUser(environment) == *parameters.memberIdentifier;
}

// A decoding failure or a null body adds nothing; any error the completion reports is ignored.
void addOrganization(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<std::shared_ptr<Quendle::Organization>>(event);
    if (data && data->body)
        environment.organizations.addOrganization(data->body, [](const std::optional<Error>&) {});
}

// New members are added under the identifier of the workspace resolved from the event's
// parameters.
void inviteMembers(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<InviteBody>(event);
    if (!data)
        return;
    if (const auto workspace = pushedEventWorkspace(data->parameters, environment))
        environment.organizations.addMembers(data->body.members, workspace->identifier);
}

// With wholeWorkspace set (deleteOrganization), the workspace is dropped whatever member is named.
// Otherwise the named member decides: the signed-in user loses the whole workspace locally, and
// anyone else is removed as a single member entry.
void removeMember(const PusherEvent& event, const PushEnvironment& environment, bool wholeWorkspace)
{
    const auto data = decodeEventData<EmptyDataBody>(event);
    if (!data)
        return;
    const auto workspace = pushedEventWorkspace(data->parameters, environment);
    if (!workspace)
        return;
    if (wholeWorkspace) {
        environment.organizations.removeOrganization(workspace);
        return;
    }
    const auto& member = data->parameters.memberIdentifier;
    if (!member)
        return;
    if (pushedEventSignedInUser(environment) == *member)
        environment.organizations.removeOrganization(workspace);
    else
        environment.organizations.removeMember(*member, workspace->identifier);
}

void updateTags(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<UpdateTagsBody>(event);
    if (!data)
        return;
    const auto workspace = pushedEventWorkspace(data->parameters, environment);
    if (!workspace)
        return;
    for (const auto& item : data->body.items) {
        // An item with no tags is skipped, so no add or remove call is made for it.
        if (item.tags.empty())
            continue;
        if (item.adds)
            environment.organizations.addTags(item.tags, item.identifier, *workspace);
        else
            environment.organizations.removeTags(item.tags, item.identifier, *workspace);
    }
}

// What a member may see changed: the workspace's lists are fetched again, members and pinned
// barrels only where they are missing. Failures end the chain quietly; the fetches report
// their own.
void refreshVisibleBarrels(
    const std::shared_ptr<Quendle::Organization>& workspace, const PushEnvironment& environment)
{
    // Pointers to the two controllers are captured into the asynchronous callbacks, so those
    // controllers must outlive every pending fetch in the chain.
    auto* barrels = &environment.barrels;
    auto* organizations = &environment.organizations;
    const auto source = BarrelSource::organization(workspace->identifier);
    // The result of the member fetch is ignored: the focus barrels are fetched next in any case.
    // Projects, styleguides and sections are requested together, and only when the focus fetch
    // reports no error.
    organizations->fetchMembers(workspace->identifier, [=](const auto&, const auto&) {
        barrels->fetchFocusBarrels(source, false, [=](const std::optional<Error>& error) {
            if (error)
                return;
            barrels->fetchProjects(source, true, [](const auto&) {});
            barrels->fetchStyleguides(source, false, [](const auto&) {});
            organizations->fetchSections(workspace, std::nullopt, true, [](const auto&) {});
        });
    });
}

// The body is decoded as a partial member. A role event updates the role when the body carries
// one. An accessibility event updates the restriction flag when present and then refreshes what
// the workspace shows.
void updateMemberStanding(Kind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<Quendle::BarrelMember::Partial>(event);
    if (!data || !isAboutSignedInUser(data->parameters, environment))
        return;
    const auto workspace = pushedEventWorkspace(data->parameters, environment);
    if (!workspace)
        return;
    if (kind == Kind::updateOrganizationMemberRole) {
        if (data->body.role)
            environment.organizations.updateRole(*data->body.role, *workspace);
        return;
    }
    // An accessibility event with no restriction value changes nothing and triggers no refetch.
    if (!data->body.isRestricted)
        return;
    environment.organizations.updateIsRestricted(*data->body.isRestricted, *workspace);
    refreshVisibleBarrels(workspace, environment);
}

// Each setting is applied only when the partial carries it. The exception is status, which is
// passed on without a presence check. Kinds routed elsewhere fall into default and do nothing.
void updateSettings(Kind kind, const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<Quendle::Organization::Partial>(event);
    if (!data)
        return;
    const auto workspace = pushedEventWorkspace(data->parameters, environment);
    if (!workspace)
        return;
    const auto& partial = data->body;
    switch (kind) {
    case Kind::updateOrganizationLogo:
        if (partial.logoURL)
            environment.organizations.updateLogoURL(partial.logoURL, *workspace);
        break;
    case Kind::updateOrganizationMinRoleForMemberManagement:
        if (partial.minRoleForMemberManagement)
            environment.organizations.updateMinRoleForMemberManagement(
                partial.minRoleForMemberManagement, *workspace);
        break;
    case Kind::updateOrganizationName:
        if (partial.name)
            environment.organizations.updateName(*partial.name, *workspace);
        break;
    case Kind::updateOrganizationStatus:
        environment.organizations.updateStatus(partial.status, *workspace);
        break;
    default:
        break;
    }
}

// Dereferences workflowStatuses without checking it, so callers must first make sure the list is
// set, as both callers here do. Null entries never match.
std::shared_ptr<Quendle::WorkflowStatus> statusWithIdentifier(
    const Quendle::Organization& workspace, const Quendle::Identifier& identifier)
{
    const auto& statuses = *workspace.workflowStatuses;
    const auto found = std::find_if(statuses.begin(), statuses.end(),
        [&](const auto& status) { return status && status->identifier == identifier; });
    return found == statuses.end() ? nullptr : *found;
}

// A new status goes to the end of the list. If a status with the same identifier already exists,
// the new one takes its place instead. For example, with [A, B, C] and B announced again,
// removeWorkflowStatus reports 1 and B is inserted at 1, giving [A, B, C] with the new B.
void addWorkflowStatus(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<std::shared_ptr<Quendle::WorkflowStatus>>(event);
    if (!data || !data->body)
        return;
    const auto workspace = pushedEventWorkspace(data->parameters, environment);
    if (!workspace || !workspace->workflowStatuses)
        return;
    const WorkflowStatusContext context { environment.center, environment.organizations };
    // The end position is computed before any removal; it is used only when removal reports no
    // position.
    auto index = static_cast<qsizetype>(workspace->workflowStatuses->size());
    // A repeated announcement replaces the status where it stands instead of listing it twice.
    if (const auto previous = statusWithIdentifier(*workspace, data->body->identifier)) {
        if (const auto at = removeWorkflowStatus(*workspace, previous, context))
            index = *at;
    }
    insertWorkflowStatus(*workspace, data->body, index, context);
}

// Deletion decodes an empty body and update decodes a partial status. Both need the status
// identifier in the parameters and the status already present in the workspace; otherwise nothing
// happens.
void changeWorkflowStatus(
    const PusherEvent& event, const PushEnvironment& environment, bool deleting)
{
    std::optional<PusherEventParameters> parameters;
    std::optional<Quendle::WorkflowStatus::Partial> partial;
    if (deleting) {
        if (auto data = decodeEventData<EmptyDataBody>(event))
            parameters = std::move(data->parameters);
    } else if (auto data = decodeEventData<Quendle::WorkflowStatus::Partial>(event)) {
        parameters = std::move(data->parameters);
        partial = std::move(data->body);
    }
    if (!parameters || !parameters->workflowStatusIdentifier)
        return;
    const auto workspace = pushedEventWorkspace(*parameters, environment);
    if (!workspace || !workspace->workflowStatuses)
        return;
    const auto status = statusWithIdentifier(*workspace, *parameters->workflowStatusIdentifier);
    if (!status)
        return;
    const WorkflowStatusContext context { environment.center, environment.organizations };
    if (deleting) {
        removeWorkflowStatus(*workspace, status, context);
        return;
    }
    // partial is set here, because on the update path parameters is only filled together with it.
    // Name and colour are applied independently, each only when present.
    if (partial->name)
        updateWorkflowStatus(*workspace, *status, *partial->name, context);
    if (partial->color)
        updateWorkflowStatus(*workspace, *status, partial->color, context);
}

} // namespace

// Linear lookup in organizationEventNames; the position found becomes the enum value, so the table
// and the enum must keep the same order.
std::optional<OrganizationEventName> organizationEventName(std::string_view name)
{
    return lookUpEventName<OrganizationEventName>(organizationEventNames, name);
}

// On the channel flagged as own, an invitation body is read as a whole workspace and added. On
// other channels it is read as a member list for a workspace that is already known.
void handleOrganizationEvent(OrganizationEventName kind, const PusherEvent& event,
    bool isOwnChannel, const PushEnvironment& environment)
{
    switch (kind) {
    case Kind::createOrganization:
        addOrganization(event, environment);
        break;
    case Kind::inviteOrganizationMembers:
        if (isOwnChannel)
            addOrganization(event, environment);
        else
            inviteMembers(event, environment);
        break;
    case Kind::deleteOrganization:
        removeMember(event, environment, true);
        break;
    case Kind::removeMemberFromOrganization:
        removeMember(event, environment, false);
        break;
    case Kind::updateOrganizationMemberRole:
    case Kind::updateOrganizationMemberAccessibility:
        updateMemberStanding(kind, event, environment);
        break;
    case Kind::updateOrganizationMembersTags:
        updateTags(event, environment);
        break;
    case Kind::updateOrganizationLogo:
    case Kind::updateOrganizationMinRoleForMemberManagement:
    case Kind::updateOrganizationName:
    case Kind::updateOrganizationStatus:
        updateSettings(kind, event, environment);
        break;
    case Kind::addOrganizationWorkflowStatus:
        addWorkflowStatus(event, environment);
        break;
    case Kind::deleteOrganizationWorkflowStatus:
        changeWorkflowStatus(event, environment, true);
        break;
    case Kind::updateOrganizationWorkflowStatus:
        changeWorkflowStatus(event, environment, false);
        break;
    }
}

} // namespace Moxary
