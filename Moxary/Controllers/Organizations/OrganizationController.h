#pragma once

// Atomic.h uses std::unique_lock without including its header.
#include <mutex>

#include <Moxary/Foundation/Atomic.h>
#include <Moxary/Foundation/CancelableTask.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/RequestRegistry.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Identifier.h>
#include <Quendle/Organization.h>
#include <Quendle/User.h>

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Quendle {
class BarrelMember;
class Organization;
class Project;
class Styleguide;
class User;
} // namespace Quendle

namespace Moxary {

class BarrelController;
class NetworkClient;
class NotificationCenter;

// The one keeper of the signed-in user's workspaces: the list, and per workspace the member list
// and the user's own membership. Concurrent callers of one fetch share one request; what is
// loaded answers later callers at once. Driven from the main thread; the per-workspace maps may
// also be read from other threads.
class OrganizationController
{
public:
    using Task = std::shared_ptr<CancelableTask>;
    using Organizations = std::vector<std::shared_ptr<Quendle::Organization>>;
    using Members = std::vector<std::shared_ptr<Quendle::BarrelMember>>;
    template <typename Value> using ByIdentifier = std::unordered_map<Quendle::Identifier, Value>;

    using OrganizationsCompletion
        = std::function<void(const std::optional<Organizations>&, const std::optional<Error>&)>;
    using MemberProfileCompletion
        = std::function<void(const std::shared_ptr<Quendle::BarrelMember>&, const std::optional<Error>&)>;
    using MembersCompletion = std::function<void(const std::optional<Members>&, const std::optional<Error>&)>;
    using DetailCompletion = std::function<void(const std::optional<Error>&)>;

    // The signed-in user's identifier, or nothing while nobody is signed in.
    using SignedInUserIdentifier = std::function<std::optional<Quendle::Identifier>()>;

    static const QString organizationsDidChangeNotification;
    static const QString organizationUserRoleDidChangeNotification;
    static const QString organizationMemberTagsDidUpdateNotification;
    static const QString sectionsDidChangeNotification;
    static const QString sectionIdentifiersDidChangeNotification;
    static const QString organizationDidChangeNotification;
    static const QString organizationMembersDidChangeNotification;

    static constexpr int alreadyAddedCode = -97;
    static constexpr int notAvailableCode = -98;
    static QString errorDomain();
    static Error organizationNotAvailableError();
    // Answers a member-profile caller while nobody is signed in.
    static Error noSignedInUserError();

    // Tests make their own; the application uses shared().
    explicit OrganizationController(NotificationCenter* center = nullptr);
    ~OrganizationController();
    OrganizationController(const OrganizationController&) = delete;
    OrganizationController& operator=(const OrganizationController&) = delete;

    static OrganizationController& shared();

    void setNetworkClient(NetworkClient* client) { m_client = client; }
    void setSignedInUserIdentifier(SignedInUserIdentifier lookup) { m_signedInUser = std::move(lookup); }

    // Absent until the first list reply and again after reset(). Assigning drops the state of
    // every workspace that is no longer listed.
    const std::optional<Organizations>& organizations() const { return m_organizations; }
    void setOrganizations(std::optional<Organizations> organizations);
    std::shared_ptr<Quendle::Organization> organization(const Quendle::Identifier& identifier) const;

    void fetchOrganizations(OrganizationsCompletion completion);
    // The signed-in user's own membership in a workspace.
    void fetchMemberProfile(const Quendle::Identifier& organization, MemberProfileCompletion completion);
    // Detailed records only when the cached profile says the user is not restricted.
    void fetchMembers(const Quendle::Identifier& organization, MembersCompletion completion);

    // Merges a workspace's note kinds, workflow statuses, section identifiers and member-management
    // role into the given object. Unforced, a workspace that is not listed is refused and a
    // detailed one answered at once.
    void fetchDetail(const std::shared_ptr<Quendle::Organization>& organization, bool force,
        DetailCompletion completion);
    bool isDetailed(const Quendle::Identifier& organization) const;
    // Sets the given workspace object's sections, with its archived and restricted projects; while
    // the barrel controller has no project list for the workspace, the reply's partial projects
    // become that list. `sectionIdentifier` names a section the caller highlights.
    void fetchSections(const std::shared_ptr<Quendle::Organization>& organization,
        const std::optional<Quendle::Identifier>& sectionIdentifier, bool force, DetailCompletion completion);
    // The barrel controller whose project lists the sections fetch fills; the shared one unless set.
    void setBarrelController(BarrelController* barrels) { m_barrels = barrels; }

    ByIdentifier<std::shared_ptr<Quendle::BarrelMember>> memberProfilesByOrganizationIdentifier() const
    {
        return m_memberProfiles.value();
    }
    ByIdentifier<Members> membersByOrganizationIdentifier() const { return m_members.value(); }
    ByIdentifier<std::vector<Quendle::Identifier>> archivedProjectIdentifiersByOrganizationIdentifier() const
    {
        return m_archivedProjectIdentifiers.value();
    }
    ByIdentifier<std::vector<Quendle::Identifier>> restrictedMemberProjectIdentifiersByOrganizationIdentifier() const
    {
        return m_restrictedMemberProjectIdentifiers.value();
    }

    // Hands the barrel controller what it reads of the workspaces: the loaded workspaces, the
    // users of each cached member list and the signed-in user's member profiles. The barrel
    // controller must not outlive this one (both shared instances live for the whole process).
    void provideLookups(BarrelController& barrels) const;

    // The users of a workspace's cached member list by identifier; nothing while none is cached.
    std::optional<ByIdentifier<std::shared_ptr<Quendle::User>>> workspaceUsers(
        const Quendle::Identifier& organization) const;

    // The signed-in user's cached member profile in a workspace, or null.
    std::shared_ptr<Quendle::BarrelMember> memberProfile(const Quendle::Identifier& organization) const;

    // Pushed changes. Each acts only on what is loaded (a listed workspace object, a cached
    // profile or member list) and otherwise does nothing and posts nothing.
    // Removes the very object from the list (an equal copy changes nothing).
    void removeOrganization(const std::shared_ptr<Quendle::Organization>& organization);
    void updateName(const std::string& name, Quendle::Organization& organization);
    void updateLogoURL(const std::optional<std::string>& logoURL, Quendle::Organization& organization);
    void updateMinRoleForMemberManagement(
        std::optional<Quendle::BarrelMember::Role> role, Quendle::Organization& organization);
    // Posts only when the status changes.
    void updateStatus(std::optional<Quendle::Organization::Status> status, Quendle::Organization& organization);
    void updateRole(Quendle::BarrelMember::Role role, const Quendle::Organization& organization);
    void updateIsRestricted(bool isRestricted, const Quendle::Organization& organization);
    void addMembers(const Members& members, const Quendle::Identifier& organization);
    // Removes every membership of the user; posts whenever the workspace's list is cached.
    void removeMember(const Quendle::Identifier& user, const Quendle::Identifier& organization);
    void addTags(const std::vector<std::string>& tags, const Quendle::Identifier& user,
        const Quendle::Organization& organization);
    // Removes one occurrence of each given tag.
    void removeTags(const std::vector<std::string>& tags, const Quendle::Identifier& user,
        const Quendle::Organization& organization);
    void updateUser(const Quendle::Identifier& user, const std::optional<std::string>& fullName,
        std::optional<Quendle::User::Emotar> emotar, const Quendle::Organization& organization);

    // Answers the workspace's waiting callers with the unavailable-workspace error, cancels its
    // requests and forgets what was loaded for it.
    void removeOrganizationState(const Quendle::Organization& organization);
    // Sign-out, network back after an outage: forgets everything but the archived and restricted
    // project identifiers; every waiting caller is answered with an error.
    void reset();

    // Single sections, joining a workspace, a workspace's loaded barrels.
    using SectionCompletion = std::function<void(
        const std::shared_ptr<Quendle::Organization::Section>&, const std::optional<Error>&)>;
    // One section of a listed workspace: one already loaded answers at once; a fetched one is
    // inserted at the position the reply gives (clamped). Callers of one section share a request.
    void fetchSection(const Quendle::Identifier& section, const Quendle::Identifier& organization,
        SectionCompletion completion);
    // Loads a workspace the user has just joined completely (membership, members, pinned barrels,
    // projects and styleguides, sections, details) and only then appends it to the list. A
    // workspace already listed by identifier, or a list not loaded yet, fails with code -97.
    void addOrganization(const std::shared_ptr<Quendle::Organization>& organization, DetailCompletion completion);
    static Error alreadyAddedError();
    // The workspace's projects and styleguides as the barrel controller lists them; empty when
    // none were fetched.
    std::vector<std::shared_ptr<Quendle::Project>> projects(const Quendle::Organization& organization) const;
    std::vector<std::shared_ptr<Quendle::Styleguide>> styleguides(const Quendle::Organization& organization) const;
    BarrelController& barrels() const { return barrelController(); }

    template <typename Completion> using Registry = RequestRegistry<Quendle::Identifier, Completion>;

private:
    NetworkClient& networkClient() const;
    BarrelController& barrelController() const;
    bool isListed(const Quendle::Organization& organization) const;
    // Sets one field of a listed workspace and posts its key path.
    void updateField(Quendle::Organization& organization, const QString& keyPath, const std::function<void()>& set);
    std::shared_ptr<Quendle::BarrelMember> cachedMember(
        const Quendle::Identifier& user, const Quendle::Organization& organization) const;
    // True when the callers waiting under `identifier` were answered without a request.
    bool answerUnlessToBeFetched(
        Registry<DetailCompletion>& registry, const Quendle::Identifier& identifier, bool loaded);
    void installPartialProjects(const Quendle::Identifier& organization,
        std::vector<std::shared_ptr<Quendle::Project>> projects);
    NotificationCenter& notificationCenter() const;
    std::optional<Quendle::Identifier> signedInUserIdentifier() const;

    NotificationCenter* m_center;
    NetworkClient* m_client = nullptr;
    SignedInUserIdentifier m_signedInUser;
    // Replies are delivered only while the controller lives.
    QObject m_replyContext;

    std::optional<Organizations> m_organizations;
    Task m_task;
    std::vector<OrganizationsCompletion> m_blocks;

    Atomic<ByIdentifier<std::vector<Quendle::Identifier>>> m_archivedProjectIdentifiers;
    Atomic<ByIdentifier<std::vector<Quendle::Identifier>>> m_restrictedMemberProjectIdentifiers;
    Atomic<ByIdentifier<std::shared_ptr<Quendle::BarrelMember>>> m_memberProfiles;
    Registry<MemberProfileCompletion> m_memberProfileRequests;
    Atomic<ByIdentifier<Members>> m_members;
    Registry<MembersCompletion> m_membersRequests;
    Atomic<std::unordered_set<Quendle::Identifier>> m_detailedIdentifiers;
    Registry<DetailCompletion> m_detailRequests;
    Registry<DetailCompletion> m_sectionsRequests;
    BarrelController* m_barrels = nullptr;

    struct SectionRequest
    {
        Quendle::Identifier organization;
        Task task;
        std::vector<SectionCompletion> blocks;
    };
    // By section identifier; main thread only.
    std::unordered_map<Quendle::Identifier, SectionRequest> m_sectionRequests;
    // Answers and forgets the single-section callers, of one workspace or of all.
    void dropSectionRequests(const std::optional<Quendle::Identifier>& organization, const Error& error);
    void finishAdding(const std::shared_ptr<Quendle::Organization>& organization, const DetailCompletion& completion);
    void failAdding(const std::shared_ptr<Quendle::Organization>& organization, const Error& error,
        const DetailCompletion& completion);
};

} // namespace Moxary
