/*
 * Fetches and caches the signed-in user's workspace list and, per workspace, the user's member
 * profile, the member list, the details and the sections. Concurrent callers for one workspace
 * share a single request through a RequestRegistry, and cached data answers later callers at once.
 * Unforced detail and section fetches are refused until the workspace is listed. When the list
 * arrives, workspaces that already have waiting detail callers get their details and sections
 * fetched. removeOrganizationState and reset answer waiting callers with errors, cancel the
 * requests and clear the cached maps. Each reply handler checks its token first, so the late
 * delivery of a cancelled request changes nothing.
 */
#include "OrganizationController.h"

#include "OrganizationResponses.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>

#include <algorithm>

namespace Moxary {

const QString OrganizationController::organizationsDidChangeNotification
    = QStringLiteral("OrganizationControllerOrganizationsDidChangeNotification");
const QString OrganizationController::organizationUserRoleDidChangeNotification
    = QStringLiteral("OrganizationControllerOrganizationUserRoleDidChangeNotification");
const QString OrganizationController::organizationMemberTagsDidUpdateNotification
    = QStringLiteral("OrganizationMemberTagsDidUpdateNotification");
const QString OrganizationController::sectionsDidChangeNotification
    = QStringLiteral("SectionsDidChangeNotification");
const QString OrganizationController::sectionIdentifiersDidChangeNotification
    = QStringLiteral("SectionIdentifiersDidChangeNotification");

namespace {

// Turns an identifier into the QString form used for query parameters and logger info.
QString text(const Quendle::Identifier& identifier)
{
    return QString::fromStdString(identifier.rawValue);
}

// Callers without a completion are not kept.
template <typename Completion>
void enqueue(OrganizationController::Registry<Completion>& registry, const Quendle::Identifier& key,
    Completion completion)
{
    if (completion)
        registry.enqueue(key, std::move(completion));
}

// Sends one registered request for `key`. The handler answers only while its own request is the
// one registered: a request called off by a reset or a removal has had its callers answered, and
// its late cancellation must not touch a newer request's callers.
template <typename Response, typename Completion, typename Handler>
void sendRegistered(NetworkClient& client, QObject* context,
    OrganizationController::Registry<Completion>& registry, const Quendle::Identifier& key,
    const NetworkClient::RequestDescription& description, const QString& typeName, Handler handler)
{
    // The token is captured empty and filled once send returns, so the handler can check that the
    // registered request is its own.
    auto token = std::make_shared<OrganizationController::Task>();
    auto request = client.send<std::shared_ptr<Response>>(description,
        modelResponseDecoder<Response>(typeName), context,
        [&registry, key, token, handler = std::move(handler)](NetworkResult<std::shared_ptr<Response>> result) {
            if (registry.finish(key, *token))
                handler(std::move(result));
        });
    *token = std::make_shared<NetworkClient::Request>(std::move(request));
    // Marks the key in flight, which later callers check to join this request instead of sending
    // another.
    registry.start(key, *token);
}

template <typename Value>
void answerAll(const std::vector<OrganizationController::DetailCompletion>& waiting, const NetworkResult<Value>& result)
{
    // The fetched value is dropped; each caller only learns whether the request failed.
    const auto* error = std::get_if<Error>(&result);
    for (const auto& block : waiting)
        block(error ? std::optional(*error) : std::nullopt);
}

} // namespace

QString OrganizationController::errorDomain()
{
    return ApplicationIdentity::errorDomain(QStringLiteral("organizationController"));
}

// Shares notAvailableCode with noSignedInUserError, so only the messages tell the two apart.
Error OrganizationController::organizationNotAvailableError()
{
    return Error(errorDomain(), notAvailableCode, QStringLiteral("Workspace not available anymore"),
        QStringLiteral("It was either deleted or you were removed, please contact the owner."));
}

Error OrganizationController::noSignedInUserError()
{
    return Error(errorDomain(), notAvailableCode, QStringLiteral("Workspace not available anymore"),
        QStringLiteral("Sign in to see your workspaces."));
}

// A null center falls back to the default one. Each Atomic map starts empty and is given its own
// name string.
OrganizationController::OrganizationController(NotificationCenter* center)
    : m_center(center ? center : &NotificationCenter::defaultCenter())
    , m_archivedProjectIdentifiers({}, QStringLiteral("archivedProjectIdentifiersByOrganizationIdentifier"))
    , m_restrictedMemberProjectIdentifiers(
          {}, QStringLiteral("restrictedMemberProjectIdentifiersByOrganizationIdentifier"))
    , m_memberProfiles({}, QStringLiteral("memberProfilesByOrganizationIdentifier"))
    , m_members({}, QStringLiteral("membersByOrganizationIdentifier"))
    , m_detailedIdentifiers({}, QStringLiteral("detailedIdentifiers"))
{ }

OrganizationController::~OrganizationController() = default;

OrganizationController& OrganizationController::shared()
{
    // Never released: requests may still name it while the process ends.
    static auto* controller = new OrganizationController();
    return *controller;
}

NetworkClient& OrganizationController::networkClient() const
{
    // An injected client takes precedence over the shared one, and likewise for the barrel
    // controller below.
    return m_client ? *m_client : NetworkClient::shared();
}

BarrelController& OrganizationController::barrelController() const
{
    return m_barrels ? *m_barrels : BarrelController::shared();
}

NotificationCenter& OrganizationController::notificationCenter() const
{
    return *m_center;
}

std::optional<Quendle::Identifier> OrganizationController::signedInUserIdentifier() const
{
    // An injected lookup is used even when it returns nothing; the shared UserController is asked
    // only when none is set.
    if (m_signedInUser)
        return m_signedInUser();
    if (const auto& user = UserController::shared().user())
        return user->user.identifier;
    return std::nullopt;
}

std::shared_ptr<Quendle::Organization> OrganizationController::organization(
    const Quendle::Identifier& identifier) const
{
    // Does a linear search by identifier and returns the first match, or null while no list is
    // loaded.
    if (!m_organizations)
        return nullptr;
    const auto it = std::find_if(m_organizations->begin(), m_organizations->end(),
        [&](const auto& organization) { return organization->identifier == identifier; });
    return it == m_organizations->end() ? nullptr : *it;
}

void OrganizationController::setOrganizations(std::optional<Organizations> organizations)
{
    // Drops the state of each old workspace whose identifier is missing from the new list. For
    // example, old [A, B] and new [B, C] drop only A, even if B is now a different object. A first
    // load, when there was no old list, drops nothing, while assigning nothing drops everything.
    auto old = std::exchange(m_organizations, std::move(organizations));
    if (!old)
        return;
    for (const auto& organization : *old) {
        if (!this->organization(organization->identifier))
            removeOrganizationState(*organization);
    }
}

void OrganizationController::fetchOrganizations(OrganizationsCompletion completion)
{
    // A loaded list answers at once, even an empty one.
    if (m_organizations) {
        if (completion)
            completion(m_organizations, std::nullopt);
        return;
    }
    if (completion)
        m_blocks.push_back(std::move(completion));
    // Callers that arrive while a request is in flight only queue, and the one reply answers them
    // all.
    if (m_task)
        return;
    auto token = std::make_shared<Task>();
    auto request = networkClient().send<std::shared_ptr<OrganizationsResponse>>(
        { .path = QStringLiteral("organizations") },
        modelResponseDecoder<OrganizationsResponse>(QStringLiteral("OrganizationsResponse")),
        &m_replyContext, [this, token](NetworkResult<std::shared_ptr<OrganizationsResponse>> result) {
            // reset nulls m_task, so a reply from a request it cancelled stops here.
            if (m_task != *token)
                return;
            m_task.reset();
            // The queue is emptied before any caller runs, so a completion that calls
            // fetchOrganizations queues afresh instead of being iterated here.
            auto waiting = std::exchange(m_blocks, {});
            // After an error the list stays absent, so the next call sends a new request.
            if (auto* error = std::get_if<Error>(&result)) {
                for (const auto& block : waiting)
                    block(std::nullopt, *error);
                return;
            }
            setOrganizations(std::get<0>(result)->organizations);
            // A caller may reset from its completion; each gets the list as the reply gave it.
            const auto organizations = m_organizations;
            for (const auto& block : waiting)
                block(organizations, std::nullopt);
            ModelChangeNotification::post(notificationCenter(), organizationsDidChangeNotification,
                ChangeType::reload, std::nullopt, {}, this, ChangeSource::unspecified);
            // Callers that asked for details before the list arrived were refused or are still
            // waiting; the listed workspaces get their details now.
            for (const auto& organization : organizations.value_or(Organizations {})) {
                // Only workspaces with waiting detail callers are fetched. Their sections are
                // fetched too, with no completion, whether or not anyone asked for them.
                if (m_detailRequests.hasWaiting(organization->identifier)) {
                    fetchDetail(organization, false, nullptr);
                    fetchSections(organization, std::nullopt, false, nullptr);
                }
            }
        });
    *token = std::make_shared<NetworkClient::Request>(std::move(request));
    m_task = *token;
}

void OrganizationController::fetchMemberProfile(
    const Quendle::Identifier& organization, MemberProfileCompletion completion)
{
    // The completion is queued first, so the cached and no-user answers below reach this caller
    // and any earlier waiting ones alike.
    enqueue(m_memberProfileRequests, organization, std::move(completion));
    if (const auto cached = memberProfile(organization)) {
        for (const auto& block : m_memberProfileRequests.takeWaiting(organization))
            block(cached, std::nullopt);
        return;
    }
    const auto user = signedInUserIdentifier();
    if (!user) {
        // Nobody to ask about: answering now keeps the caller from waiting for a sign-in that may
        // never come.
        const auto error = noSignedInUserError();
        for (const auto& block : m_memberProfileRequests.takeWaiting(organization))
            block(nullptr, error);
        return;
    }
    // Reached only with a user and no cached profile; a request already in flight will answer the
    // caller that was just queued.
    if (m_memberProfileRequests.isInFlight(organization))
        return;
    NetworkClient::RequestDescription description;
    // For example, the path is organizations/<workspace>/members/<user>/profile, with each
    // identifier escaped as a path segment.
    description.path = QStringLiteral("organizations/") + NetworkClient::pathSegment(organization.rawValue)
        + QStringLiteral("/members/") + NetworkClient::pathSegment(user->rawValue) + QStringLiteral("/profile");
    description.loggerInfo = { { QLatin1String(Logger::UserInfoKey::userID), text(*user) } };
    sendRegistered<Quendle::BarrelMember>(networkClient(), &m_replyContext, m_memberProfileRequests,
        organization, description, QStringLiteral("BarrelMember"),
        [this, organization](NetworkResult<std::shared_ptr<Quendle::BarrelMember>> result) {
            // Only a successful reply is stored, so after an error the next call asks again.
            if (const auto* member = std::get_if<0>(&result))
                m_memberProfiles.mutate([&](auto& byIdentifier) { byIdentifier[organization] = *member; });
            const auto waiting = m_memberProfileRequests.takeWaiting(organization);
            for (const auto& block : waiting) {
                if (const auto* error = std::get_if<Error>(&result))
                    block(nullptr, *error);
                else
                    block(std::get<0>(result), std::nullopt);
            }
        });
}

void OrganizationController::fetchMembers(const Quendle::Identifier& organization, MembersCompletion completion)
{
    enqueue(m_membersRequests, organization, std::move(completion));
    // Any cached entry counts as loaded, including an empty list.
    const auto cached = m_members.read([&](const auto& byIdentifier) {
        const auto it = byIdentifier.find(organization);
        return it == byIdentifier.end() ? std::optional<Members>() : it->second;
    });
    if (cached) {
        for (const auto& block : m_membersRequests.takeWaiting(organization))
            block(cached, std::nullopt);
        return;
    }
    if (m_membersRequests.isInFlight(organization))
        return;
    // Restricted members, and a user whose restriction is not known yet, get the plain records.
    const bool detailed = m_memberProfiles.read([&](const auto& byIdentifier) {
        const auto it = byIdentifier.find(organization);
        // An uncached profile, or one with a restricted flag that is not false, asks for plain
        // records.
        return it != byIdentifier.end() && it->second && it->second->isRestricted == false;
    });
    NetworkClient::RequestDescription description;
    description.path = QStringLiteral("v3/organizations/") + NetworkClient::pathSegment(organization.rawValue)
        + QStringLiteral("/members");
    description.parameters = NetworkClient::Parameters {
        { QStringLiteral("detailed"), detailed ? QStringLiteral("true") : QStringLiteral("false") }
    };
    description.loggerInfo = { { QLatin1String(Logger::UserInfoKey::organizationID), text(organization) } };
    sendRegistered<OrganizationMembersResponse>(networkClient(), &m_replyContext, m_membersRequests,
        organization, description, QStringLiteral("OrganizationMembersResponse"),
        [this, organization](NetworkResult<std::shared_ptr<OrganizationMembersResponse>> result) {
            std::optional<Members> members;
            if (const auto* response = std::get_if<0>(&result)) {
                members = (*response)->members;
                // Replaces the whole cached list for the workspace; callers get the same vector
                // that was stored.
                m_members.mutate([&](auto& byIdentifier) { byIdentifier[organization] = *members; });
            }
            const auto waiting = m_membersRequests.takeWaiting(organization);
            for (const auto& block : waiting) {
                if (const auto* error = std::get_if<Error>(&result))
                    block(std::nullopt, *error);
                else
                    block(members, std::nullopt);
            }
        });
}

bool OrganizationController::answerUnlessToBeFetched(
    Registry<DetailCompletion>& registry, const Quendle::Identifier& identifier, bool loaded)
{
    // Unforced, a workspace that is not listed is refused and a loaded one answered at once.
    const bool listed = organization(identifier) != nullptr;
    // Only a listed workspace that is not yet loaded goes on to a request. A listed, loaded one
    // answers with no error, and an unlisted one answers with the unavailable-workspace error
    // whether or not it was loaded.
    if (listed && !loaded)
        return false;
    const auto answer = listed ? std::optional<Error>() : std::optional(organizationNotAvailableError());
    for (const auto& block : registry.takeWaiting(identifier))
        block(answer);
    return true;
}

bool OrganizationController::isDetailed(const Quendle::Identifier& organization) const
{
    return m_detailedIdentifiers.read([&](const auto& identifiers) { return identifiers.contains(organization); });
}

void OrganizationController::fetchDetail(
    const std::shared_ptr<Quendle::Organization>& organization, bool force, DetailCompletion completion)
{
    // A null workspace returns before queueing, so its completion is never called.
    if (!organization)
        return;
    const auto identifier = organization->identifier;
    enqueue(m_detailRequests, identifier, std::move(completion));
    // A forced call skips the refusal and sends a request even for an unlisted workspace.
    if (!force && answerUnlessToBeFetched(m_detailRequests, identifier, isDetailed(identifier)))
        return;
    // A forced call made while a request is in flight only joins that request.
    if (m_detailRequests.isInFlight(identifier))
        return;
    // The reply does not keep the workspace alive; if the object is gone, the identifier is still
    // marked detailed.
    std::weak_ptr<Quendle::Organization> target = organization;
    sendRegistered<Quendle::Organization>(networkClient(), &m_replyContext, m_detailRequests, identifier,
        { .path = QStringLiteral("organizations/") + NetworkClient::pathSegment(identifier.rawValue) },
        QStringLiteral("Organization"),
        [this, target, identifier](NetworkResult<std::shared_ptr<Quendle::Organization>> result) {
            if (const auto* fetched = std::get_if<0>(&result)) {
                if (const auto organization = target.lock()) {
                    // Only what the reply carries replaces what the workspace holds.
                    const auto& details = **fetched;
                    if (details.noteKinds)
                        organization->noteKinds = details.noteKinds;
                    if (details.workflowStatuses)
                        organization->workflowStatuses = details.workflowStatuses;
                    if (details.sectionIdentifiers)
                        organization->sectionIdentifiers = details.sectionIdentifiers;
                    if (details.minRoleForMemberManagement)
                        organization->minRoleForMemberManagement = details.minRoleForMemberManagement;
                }
                m_detailedIdentifiers.mutate([&](auto& identifiers) { identifiers.insert(identifier); });
            }
            answerAll(m_detailRequests.takeWaiting(identifier), result);
        });
}

// The loaded test is whether the object already has sections; otherwise it follows the same flow
// as fetchDetail.
void OrganizationController::fetchSections(const std::shared_ptr<Quendle::Organization>& organization,
    const std::optional<Quendle::Identifier>& sectionIdentifier, bool force, DetailCompletion completion)
{
    if (!organization)
        return;
    const auto identifier = organization->identifier;
    enqueue(m_sectionsRequests, identifier, std::move(completion));
    if (!force && answerUnlessToBeFetched(m_sectionsRequests, identifier, organization->sections().has_value()))
        return;
    if (m_sectionsRequests.isInFlight(identifier))
        return;
    NetworkClient::RequestDescription description;
    description.path = QStringLiteral("v2/organizations/") + NetworkClient::pathSegment(identifier.rawValue)
        + QStringLiteral("/sections");
    if (sectionIdentifier)
        description.parameters = NetworkClient::Parameters { { QStringLiteral("oseid"), text(*sectionIdentifier) } };
    description.loggerInfo = { { QLatin1String(Logger::UserInfoKey::organizationID), text(identifier) } };
    std::weak_ptr<Quendle::Organization> target = organization;
    sendRegistered<SectionsResponse>(networkClient(), &m_replyContext, m_sectionsRequests, identifier,
        description, QStringLiteral("SectionsResponse"),
        [this, target, identifier](NetworkResult<std::shared_ptr<SectionsResponse>> result) {
            if (const auto* response = std::get_if<0>(&result)) {
                const auto& reply = **response;
                // The archived identifiers are replaced outright, and the restricted ones are
                // removed when the reply has none.
                m_archivedProjectIdentifiers.mutate(
                    [&](auto& byIdentifier) { byIdentifier[identifier] = reply.archivedProjectIdentifiers; });
                m_restrictedMemberProjectIdentifiers.mutate([&](auto& byIdentifier) {
                    if (reply.restrictedMemberProjectIdentifiers)
                        byIdentifier[identifier] = *reply.restrictedMemberProjectIdentifiers;
                    else
                        byIdentifier.erase(identifier);
                });
                const auto source = BarrelSource::organization(identifier);
                // Partial projects are installed only while the barrel controller has no list for
                // the workspace, so a list it already has is never overwritten.
                if (!barrelController().projectsBySource().contains(source))
                    installPartialProjects(identifier, reply.partialProjects);
                if (const auto organization = target.lock()) {
                    // Sections are set only on a live object; the maps above are updated either
                    // way.
                    organization->setSections(reply.sections);
                    ModelChangeNotification::post(notificationCenter(), sectionsDidChangeNotification,
                        ChangeType::reload, std::nullopt, {}, organization.get(), ChangeSource::unspecified);
                }
            }
            answerAll(m_sectionsRequests.takeWaiting(identifier), result);
        });
}

void OrganizationController::installPartialProjects(
    const Quendle::Identifier& organization, std::vector<std::shared_ptr<Quendle::Project>> projects)
{
    // One user is one object in the member list and in the projects.
    if (const auto users = workspaceUsers(organization)) {
        for (const auto& project : projects) {
            for (const auto& member : project->members()) {
                if (!member || !member->user)
                    continue;
                // Each project member's user is replaced by the object from the cached member
                // list, when the list has that user.
                if (const auto it = users->find(member->user->identifier); it != users->end())
                    member->user = it->second;
            }
        }
    }
    auto& barrels = barrelController();
    const auto source = BarrelSource::organization(organization);
    // A project already loaded as a focus barrel of this workspace replaces the partial record, so
    // one object stands for it; every other partial project gets the workspace source set.
    const auto focusBySource = barrels.focusBarrelItemsBySource();
    const auto focus = focusBySource.find(source);
    for (auto& project : projects) {
        std::shared_ptr<Quendle::Project> loaded;
        if (focus != focusBySource.end()) {
            const auto item = std::find_if(focus->second.begin(), focus->second.end(),
                [&](const auto& item) { return item.barrel && item.barrel->identifier == project->identifier; });
            if (item != focus->second.end())
                loaded = std::dynamic_pointer_cast<Quendle::Project>(item->barrel);
        }
        if (loaded)
            project = loaded;
        else
            setSource(*project, source);
    }
    // The whole map is copied, changed and handed back through the setter rather than edited in
    // place.
    auto lists = barrels.projectsBySource();
    lists[source] = std::move(projects);
    barrels.setProjectsBySource(std::move(lists));
}

void OrganizationController::removeOrganizationState(const Quendle::Organization& organization)
{
    const auto& identifier = organization.identifier;
    const auto error = organizationNotAvailableError();
    // Callers are answered before the cancellation, whose own delivery is then ignored.
    const auto profileWaiting = m_memberProfileRequests.takeWaiting(identifier);
    m_memberProfileRequests.cancel(identifier);
    m_memberProfiles.mutate([&](auto& byIdentifier) { byIdentifier.erase(identifier); });
    const auto membersWaiting = m_membersRequests.takeWaiting(identifier);
    m_membersRequests.cancel(identifier);
    m_members.mutate([&](auto& byIdentifier) { byIdentifier.erase(identifier); });
    const auto detailWaiting = m_detailRequests.takeWaiting(identifier);
    m_detailRequests.cancel(identifier);
    m_detailedIdentifiers.mutate([&](auto& identifiers) { identifiers.erase(identifier); });
    const auto sectionsWaiting = m_sectionsRequests.takeWaiting(identifier);
    m_sectionsRequests.cancel(identifier);
    // Callers are answered only after all of the workspace's state is cleared, so a completion
    // that asks again finds nothing stale.
    for (const auto& block : detailWaiting)
        block(error);
    for (const auto& block : sectionsWaiting)
        block(error);
    for (const auto& block : profileWaiting)
        block(nullptr, error);
    for (const auto& block : membersWaiting)
        block(std::nullopt, error);
    dropSectionRequests(identifier, error);
}

void OrganizationController::reset()
{
    const auto error = organizationNotAvailableError();
    auto waiting = std::exchange(m_blocks, {});
    // Clearing m_task makes the cancelled request's handler fail its token check.
    if (auto task = std::exchange(m_task, nullptr))
        task->cancel();
    // Dropping the list runs removeOrganizationState for each listed workspace, which answers
    // their callers with the unavailable-workspace error; the clears below answer callers of
    // workspaces that were never listed.
    setOrganizations(std::nullopt);
    m_memberProfiles.mutate([](auto& byIdentifier) { byIdentifier.clear(); });
    m_memberProfileRequests.clear([&](const auto& block) { block(nullptr, error); });
    m_members.mutate([](auto& byIdentifier) { byIdentifier.clear(); });
    m_membersRequests.clear([&](const auto& block) { block(std::nullopt, error); });
    m_detailedIdentifiers.mutate([](auto& identifiers) { identifiers.clear(); });
    m_detailRequests.clear([&](const auto& block) { block(error); });
    m_sectionsRequests.clear([&](const auto& block) { block(error); });
    // Single-section callers of every workspace are answered with the same error.
    dropSectionRequests(std::nullopt, error);
    // The list callers last, once nothing of the old state is left for them to find.
    for (const auto& block : waiting)
        block(std::nullopt, Error::cancelled());
}

} // namespace Moxary
