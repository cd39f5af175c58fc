/*
 * Applies pushed membership events for projects and styleguides: invitations, removals, role
 * changes and ownership transfers. handleBarrelMemberEvent sends each kind to a helper. The helper
 * decodes the event with decodeEventData, finds the local barrel from the event parameters, and
 * then changes the barrel and workspace controllers held by the PushEnvironment. Invitations and
 * transfers that concern the signed-in user add, remove or move the whole barrel, while events
 * about other users only edit the member list. Events that do not decode, or that name a member
 * this machine does not list, are dropped without effect.
 */
#include "PushEnvironment.h"
#include "PushEventLookups.h"
#include "PushEventNameTable.h"
#include "PusherController+BarrelMemberEvents.h"
#include "PusherEventDecoding.h"

#include <Moxary/Controllers/Barrels/Barrel+Actions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Screens/ModelActionContext.h>
#include <Moxary/Controllers/Screens/Project+ScreenActions.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QFuture>

#include <algorithm>

namespace Moxary {

namespace {

using Kind = BarrelMemberEventKind;

// The workspace an own-channel invitation brings along; a body without one does not decode.
struct OrganizationBody
{
    // Filled from the "organization" key; a null value is treated by acceptOwnInvitation like a
    // body without a workspace.
    std::shared_ptr<Quendle::Organization> organization;

    static OrganizationBody decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decode<std::shared_ptr<Quendle::Organization>>("organization") };
    }
};

// Within invite only the two invitation kinds arrive, so this tells inviteProjectUser apart from
// inviteStyleguideUser; any kind not listed here counts as a styleguide kind.
bool isProjectKind(Kind kind)
{
    return kind == Kind::inviteProjectUser || kind == Kind::removeUserFromProject
        || kind == Kind::transferProjectOwnership || kind == Kind::updateProjectUserRole;
}

// Returns the first member whose user has the given identifier, skipping null members and members
// without a user; returns null when no one matches.
std::shared_ptr<Quendle::BarrelMember> memberWithUser(
    const Quendle::Barrel& barrel, const Quendle::Identifier& user)
{
    const auto& members = barrel.members();
    const auto found = std::find_if(members.begin(), members.end(), [&](const auto& member) {
        return member && member->user && member->user->identifier == user;
    });
    return found == members.end() ? nullptr : *found;
}

// The workspace controller's answer for a workspace that is listed already; compared by what
// identifies an error, not by its sentences.
bool isAlreadyAdded(const Error& error)
{
    const Error expected = OrganizationController::alreadyAddedError();
    return error.domain() == expected.domain() && error.code() == expected.code();
}

// Handles an invitation on the signed-in user's own channel, where the body is the whole project
// or styleguide. The barrel goes to the workspace named by the parameters, or to the personal list
// when none is named; only projects carry a workspace section.
template <class Barrel>
void acceptOwnInvitation(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<std::shared_ptr<Barrel>>(event);
    if (!data || !data->body)
        return;
    const auto& parameters = data->parameters;
    const auto source = parameters.organizationIdentifier
        ? BarrelSource::organization(*parameters.organizationIdentifier)
        : BarrelSource::personal();
    std::optional<Quendle::Identifier> section;
    if constexpr (std::is_same_v<Barrel, Quendle::Project>)
        section = parameters.organizationSectionIdentifier;
    // The insertion is wrapped so it can run now or later from the workspace callback; it holds
    // controller pointers and its own copies, not the event data. When both a section and a
    // workspace are known, the section is requested with its result ignored, and the barrel is
    // added right after the request is made.
    auto add = [barrels = &environment.barrels, organizations = &environment.organizations,
                   barrel = std::shared_ptr<Quendle::Barrel>(data->body), source, section,
                   workspace = parameters.organizationIdentifier] {
        if (section && workspace)
            organizations->fetchSection(*section, *workspace, [](const auto&, const auto&) {});
        barrels->applyMembershipAdded(barrel, source, section);
    };
    // The same event is decoded a second time for the workspace it may bring. When there is one,
    // the barrel is added only after the workspace is added or turns out to be listed already; any
    // other error leaves the invitation unapplied.
    const auto workspace = decodeEventData<OrganizationBody>(event);
    if (!workspace || !workspace->body.organization) {
        add();
        return;
    }
    environment.organizations.addOrganization(
        workspace->body.organization, [add](const std::optional<Error>& error) {
            if (!error || isAlreadyAdded(*error))
                add();
        });
}

// Two shapes arrive. On the own channel the invited user is the signed-in one and the body is the
// whole barrel. Otherwise the body is a member with a user, added to a barrel this machine already
// lists.
void invite(
    Kind kind, const PusherEvent& event, bool isOwnChannel, const PushEnvironment& environment)
{
    if (isOwnChannel) {
        if (isProjectKind(kind))
            acceptOwnInvitation<Quendle::Project>(event, environment);
        else
            acceptOwnInvitation<Quendle::Styleguide>(event, environment);
        return;
    }
    const auto data = decodeEventData<std::shared_ptr<Quendle::BarrelMember>>(event);
    if (!data || !data->body || !data->body->user)
        return;
    const auto barrel = data->parameters.barrel(environment.barrels);
    if (!barrel)
        return;
    // A repeated invitation replaces the member it announced before, where it stood.
    if (const auto previous = memberWithUser(*barrel, data->body->user->identifier)) {
        const auto& members = barrel->members();
        // Example: members [A, B, C] with B invited again gives at = 1; B is removed and the new B
        // is inserted at 1, giving [A, B', C]. The position is taken before the removal, while
        // previous is still in the list.
        const auto at = std::find(members.begin(), members.end(), previous) - members.begin();
        environment.barrels.removeMember(*barrel, previous);
        environment.barrels.insertMember(*barrel, data->body, static_cast<qsizetype>(at));
        return;
    }
    // A user not yet listed goes to the end, at the current member count.
    environment.barrels.insertMember(
        *barrel, data->body, static_cast<qsizetype>(barrel->members().size()));
}

// When the removed user is the signed-in one, the whole barrel is dropped through
// applyMembershipRemoved instead of editing its member list. Otherwise the member is removed with
// a push change source, and an unlisted user changes nothing.
void remove(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<EmptyDataBody>(event);
    if (!data)
        return;
    const auto barrel = data->parameters.barrel(environment.barrels);
    const auto& user = data->parameters.memberIdentifier;
    if (!barrel || !user)
        return;
    if (pushedEventSignedInUser(environment) == *user) {
        environment.barrels.applyMembershipRemoved(barrel);
        return;
    }
    if (const auto member = memberWithUser(*barrel, *user))
        environment.barrels.removeMember(*barrel, member, ChangeSource::push);
}

// Needs the barrel, the member's user identifier and a role in the partial body; if any of them is
// missing, or the user is not listed, nothing changes.
void updateRole(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto data = decodeEventData<Quendle::BarrelMember::Partial>(event);
    if (!data)
        return;
    const auto barrel = data->parameters.barrel(environment.barrels);
    const auto& user = data->parameters.memberIdentifier;
    if (!barrel || !user || !data->body.role)
        return;
    if (const auto member = memberWithUser(*barrel, *user))
        updateMemberRole(environment.barrels, *barrel, member, data->body.role);
}

// Runs only with a client and loaded screens. Success is ignored and a failure is logged; both
// continuations run in the barrel controller's reply context, and the future is captured so the
// failure log can read it.
void refreshScreenVersions(
    const std::shared_ptr<Quendle::Project>& project, const PushEnvironment& environment)
{
    if (!environment.client || !project->screensByIdentifier())
        return;
    ModelActionContext context;
    context.client = environment.client;
    context.center = &environment.center;
    QFuture<void> fetched = fetchScreenVersions(*project->screensByIdentifier(), context);
    fetched.then(environment.barrels.replyContext(), [] {})
        .onFailed(
            environment.barrels.replyContext(), [fetched] { logScreenVersionsFailure(fetched); });
}

// A transfer moves a barrel into a workspace or out of one. For a barrel this machine does not
// hold, the body is the whole barrel. For one it holds, the body is a partial whose member list
// decides whether the signed-in user keeps access.
template <class Barrel, class Partial>
void transfer(const PusherEvent& event, const PushEnvironment& environment)
{
    const auto parameters = decodeEventData<EmptyDataBody>(event);
    if (!parameters)
        return;
    const auto& workspace = parameters->parameters.organizationIdentifier;
    const auto barrel
        = std::dynamic_pointer_cast<Barrel>(parameters->parameters.barrel(environment.barrels));
    if (!barrel) {
        // A barrel this machine did not have arrives whole when it lands in a workspace whose
        // channel is open here.
        if (!workspace || !environment.isChannelSubscribed
            || !environment.isChannelSubscribed("private-organization@" + workspace->rawValue))
            return;
        const auto whole = decodeEventData<std::shared_ptr<Barrel>>(event);
        if (!whole || !whole->body)
            return;
        // The barrel is appended to the end of that workspace's list, and only when such a list
        // already exists here; a workspace with no loaded list gets nothing.
        const auto source = BarrelSource::organization(*workspace);
        if constexpr (std::is_same_v<Barrel, Quendle::Project>) {
            const auto lists = environment.barrels.projectsBySource();
            if (const auto list = lists.find(source); list != lists.end())
                environment.barrels.insertProject(
                    whole->body, static_cast<qsizetype>(list->second.size()), source);
        } else {
            const auto lists = environment.barrels.styleguidesBySource();
            if (const auto list = lists.find(source); list != lists.end())
                environment.barrels.insertStyleguide(
                    whole->body, static_cast<qsizetype>(list->second.size()), source);
        }
        return;
    }
    const auto data = decodeEventData<Partial>(event);
    const auto user = pushedEventSignedInUser(environment);
    if (!data || !user || !data->body.members)
        return;
    const auto& members = *data->body.members;
    // Moving into a workspace always counts as keeping access; moving out keeps it only if the
    // signed-in user is in the new member list.
    const bool keepsAccess = workspace
        || std::any_of(members.begin(), members.end(),
            [&](const auto& member) { return member.user && member.user->identifier == *user; });
    if (!keepsAccess) {
        if constexpr (std::is_same_v<Barrel, Quendle::Project>)
            environment.barrels.removeProject(barrel, true);
        else
            environment.barrels.removeStyleguide(barrel, true);
        return;
    }
    // Null when no workspace is named, and also when the named workspace is not among the loaded
    // organizations.
    const auto destination
        = workspace ? environment.organizations.organization(*workspace) : nullptr;
    if constexpr (std::is_same_v<Barrel, Quendle::Project>) {
        environment.barrels.moveProject(barrel, destination, members);
        // After a project moves, its screen versions are fetched again.
        refreshScreenVersions(barrel, environment);
    } else {
        environment.barrels.moveStyleguide(barrel, destination, members);
    }
}

} // namespace

// Goes through lookUpEventName with barrelMemberEventNames, whose order the enum follows.
std::optional<BarrelMemberEventKind> barrelMemberEventKind(std::string_view name)
{
    return lookUpEventName<BarrelMemberEventKind>(barrelMemberEventNames, name);
}

// The controller argument is not used. Every kind has a case; project and styleguide kinds share
// helpers, except transfer, which is instantiated for each barrel type, and only invitations use
// isOwnChannel.
void handleBarrelMemberEvent(BarrelMemberEventKind kind, const PusherEvent& event,
    bool isOwnChannel, PusherController* /*controller*/, const PushEnvironment& environment)
{
    switch (kind) {
    case Kind::inviteProjectUser:
    case Kind::inviteStyleguideUser:
        invite(kind, event, isOwnChannel, environment);
        break;
    case Kind::removeUserFromProject:
    case Kind::removeUserFromStyleguide:
        remove(event, environment);
        break;
    case Kind::updateProjectUserRole:
    case Kind::updateStyleguideUserRole:
        updateRole(event, environment);
        break;
    case Kind::transferProjectOwnership:
        transfer<Quendle::Project, Quendle::Project::Partial>(event, environment);
        break;
    case Kind::transferStyleguideOwnership:
        transfer<Quendle::Styleguide, Quendle::Styleguide::Partial>(event, environment);
        break;
    }
}

} // namespace Moxary
