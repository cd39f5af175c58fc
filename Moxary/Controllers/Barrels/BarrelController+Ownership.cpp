/*
 * Sends leave and ownership-transfer requests for a barrel. leaveBarrel changes local state before
 * the request: it removes the user's member entry and, for personal barrels or restricted
 * workspace profiles, the barrel itself from its list. It then hands sendChange a closure that
 * puts both back. transferOwnership builds a path for a user or workspace target and checks that
 * the destination list is loaded. sendTransfer decodes the reply, and only a reply carrying a
 * members array moves the barrel locally.
 */
#include "BarrelController.h"

#include "BarrelActionRequests.h"

#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <algorithm>

namespace Moxary {

namespace {

// The workspace section that holds a project, so that putting it back leaves it where it was.
std::optional<Quendle::Identifier> sectionHolding(
    const std::shared_ptr<Quendle::Organization>& organization, const Quendle::Identifier& project)
{
    // Returns the first section whose project identifiers include the project. Returns nullopt
    // without an organization, without loaded sections, or when no section lists it.
    if (!organization || !organization->sections())
        return std::nullopt;
    for (const auto& section : *organization->sections()) {
        const auto& ids = section->projectIdentifiers;
        if (std::find(ids.begin(), ids.end(), project) != ids.end())
            return section->identifier;
    }
    return std::nullopt;
}

// A decoded reply without members is logged and reported as findingFailed with no local move.
// Otherwise move runs before the completion reports success, so the caller already sees the moved
// state.
void finishTransfer(const std::optional<std::vector<Quendle::BarrelMember::Partial>>& members, const char* word,
    const BarrelController::Completion& completion, const std::function<void(const std::vector<Quendle::BarrelMember::Partial>&)>& move)
{
    if (!members) {
        const QString what = QStringLiteral("partial %1 users").arg(QLatin1String(word));
        Logger::log(Logger::Level::error, QStringLiteral("Finding %1 failed").arg(what));
        if (completion)
            completion(Error::findingFailed(what));
        return;
    }
    move(*members);
    if (completion)
        completion(std::nullopt);
}

// "Project.Partial" / "Styleguide.Partial", the record a transfer answer decodes into.
QString classKindTypeName(const char* word)
{
    // Capitalises the first letter and appends the suffix: "project" becomes "Project.Partial".
    QString name = QLatin1String(word);
    name[0] = name[0].toUpper();
    return name + QStringLiteral(".Partial");
}

} // namespace

// Returns null without sending when no user is signed in, the barrel is null or has no source, or
// the barrel object is not in its source's loaded list.
BarrelController::Task BarrelController::leaveBarrel(const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion)
{
    const auto& user = UserController::shared().user();
    if (!user || !barrel)
        return nullptr;
    const auto barrelSource = source(*barrel);
    if (!barrelSource)
        return nullptr;
    const bool isProject = classKind(*barrel).isProject();
    std::optional<qsizetype> index;
    // Matches by pointer and records the index so the restore closure can put the barrel back in
    // the same slot.
    const auto findIn = [&](const auto& lists) {
        if (const auto list = lists.find(*barrelSource); list != lists.end()) {
            const auto at = std::find_if(list->second.begin(), list->second.end(),
                [&](const auto& listed) { return listed.get() == barrel.get(); });
            if (at != list->second.end())
                index = at - list->second.begin();
        }
    };
    if (isProject)
        findIn(projectsBySource());
    else
        findIn(styleguidesBySource());
    if (!index)
        return nullptr;

    const auto& members = barrel->members();
    const auto found = std::find_if(members.begin(), members.end(), [&](const auto& member) {
        return member && member->user && member->user->identifier == user->user.identifier;
    });
    // The removed member is kept so the restore closure can add it back.
    const std::shared_ptr<Quendle::BarrelMember> removedMember = found == members.end() ? nullptr : *found;
    if (removedMember)
        removeMember(*barrel, removedMember, ChangeSource::api);

    // Personal barrels always leave the list. Workspace barrels leave only when the lookup reports
    // a restricted profile.
    bool leavesList = barrelSource->isPersonal();
    if (!leavesList && m_memberProfileLookup) {
        const auto profile = m_memberProfileLookup(*barrelSource->organizationIdentifier());
        leavesList = profile && profile->isRestricted.value_or(false);
    }
    std::optional<Quendle::Identifier> sectionIdentifier;
    if (leavesList) {
        // The section is read before the project is removed, so the restore can return it to the
        // same section.
        if (isProject) {
            if (barrelSource->organizationIdentifier() && m_organizationLookup)
                sectionIdentifier
                    = sectionHolding(m_organizationLookup(*barrelSource->organizationIdentifier()), barrel->identifier);
            removeProject(std::static_pointer_cast<Quendle::Project>(barrel), false);
        } else {
            removeStyleguide(std::static_pointer_cast<Quendle::Styleguide>(barrel), false);
        }
    }

    NetworkClient::RequestDescription description;
    description.method = "DELETE";
    description.path = barrelActionPath(*barrel,
        QStringLiteral("/users/") + NetworkClient::pathSegment(user->user.identifier.rawValue));
    // The restore closure appends the member at the end rather than at its old index. It puts the
    // barrel back at its old list index only when it left the list and has not been loaded again
    // since.
    return sendChange(description,
        [this, barrel, removedMember, leavesList, index = *index, source = *barrelSource, isProject, sectionIdentifier] {
            if (removedMember)
                insertMember(*barrel, removedMember, static_cast<qsizetype>(barrel->members().size()));
            // A list fetched since then may hold the barrel again; it is never listed twice.
            if (!leavesList || this->barrel(barrel->identifier))
                return;
            if (isProject)
                insertProject(std::static_pointer_cast<Quendle::Project>(barrel), index, source, sectionIdentifier, 0, true);
            else
                insertStyleguide(std::static_pointer_cast<Quendle::Styleguide>(barrel), index, source);
        },
        std::move(completion));
}

// Returns null without sending for a null member or a member without a user. For a workspace
// target, it also returns null when the organization is not the very object the lookup returns, or
// when the destination list for this barrel's kind is not loaded. A member target moves the barrel
// to the personal source.
BarrelController::Task BarrelController::transferOwnership(
    const std::shared_ptr<Quendle::Barrel>& barrel, const OwnershipTarget& target, Completion completion)
{
    if (!barrel || !this->barrel(barrel->identifier))
        return nullptr;
    QString tail;
    BarrelSource destination = BarrelSource::personal();
    std::shared_ptr<Quendle::Organization> organization;
    if (const auto* member = std::get_if<std::shared_ptr<Quendle::BarrelMember>>(&target)) {
        if (!*member || !(*member)->user)
            return nullptr;
        tail = QStringLiteral("/users/") + NetworkClient::pathSegment((*member)->user->identifier.rawValue)
            + QStringLiteral("/ownership");
    } else {
        organization = std::get<std::shared_ptr<Quendle::Organization>>(target);
        // Only one of the signed-in user's own workspaces, the very object loaded, can receive it.
        if (!organization || !m_organizationLookup || m_organizationLookup(organization->identifier) != organization)
            return nullptr;
        tail = QStringLiteral("/organizations/") + NetworkClient::pathSegment(organization->identifier.rawValue)
            + QStringLiteral("/ownership");
        destination = BarrelSource::organization(organization->identifier);
    }
    const auto kind = classKind(*barrel);
    // Transferring a styleguide to workspace X, for example, needs styleguidesBySource to hold an
    // entry for X's source.
    const bool destinationLoaded = kind.isProject() ? projectsBySource().contains(destination)
                                                    : styleguidesBySource().contains(destination);
    if (!destinationLoaded)
        return nullptr;

    NetworkClient::RequestDescription description;
    description.method = "POST";
    description.path = barrelActionPath(*barrel, tail);
    description.loggerInfo = kind.logUserInfo();
    if (kind.isProject()) {
        const auto project = std::static_pointer_cast<Quendle::Project>(barrel);
        // After a successful transfer, the project leaves the focus list and moves to its new
        // source with the returned members. Its screen versions are refreshed only when screens
        // are loaded and a refresher is set.
        return sendTransfer<Quendle::Project>(description, "project", std::move(completion),
            [this, project, organization](const auto& members) {
                removeFocusBarrelItem(project, false, true);
                moveProject(project, organization, members);
                if (project->screensByIdentifier() && m_screenVersionsRefresher)
                    m_screenVersionsRefresher(project);
            });
    }
    const auto styleguide = std::static_pointer_cast<Quendle::Styleguide>(barrel);
    return sendTransfer<Quendle::Styleguide>(description, "styleguide", std::move(completion),
        [this, styleguide, organization](const auto& members) { moveStyleguide(styleguide, organization, members); });
}

// Decodes the reply as T::Partial under the type name from classKindTypeName. Network or decode
// errors go to the completion unchanged and skip the move; a decoded reply goes to finishTransfer.
template <class T>
BarrelController::Task BarrelController::sendTransfer(const NetworkClient::RequestDescription& description,
    const char* word, Completion completion, std::function<void(const std::vector<Quendle::BarrelMember::Partial>&)> move)
{
    const QString typeName = classKindTypeName(word);
    auto request = networkClient().send<typename T::Partial>(description,
        modelValueDecoder<typename T::Partial>(typeName), &m_replyContext,
        [word, completion = std::move(completion), move = std::move(move)](NetworkResult<typename T::Partial> result) {
            if (auto* error = std::get_if<Error>(&result)) {
                if (completion)
                    completion(*error);
                return;
            }
            finishTransfer(std::get<0>(result).members, word, completion, move);
        });
    return std::make_shared<NetworkClient::Request>(std::move(request));
}

} // namespace Moxary
