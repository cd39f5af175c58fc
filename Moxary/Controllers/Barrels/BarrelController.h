#pragma once

// Atomic.h uses std::unique_lock without including its header.
#include <mutex>

#include <Moxary/Foundation/Routing/BarrelIdentifier.h>
#include <Moxary/Controllers/Barrels/BarrelPinStatus.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Uploads/S3Credentials.h>
#include <Moxary/Foundation/Atomic.h>
#include <Moxary/Foundation/CancelableTask.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/RequestRegistry.h>

#include <Quendle/DateCoding.h>
#include <Quendle/Identifier.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <QFuture>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace Quendle {
class Barrel;
class Organization;
class BarrelMember;
class ComponentSection;
class ConnectedComponent;
class Metadata;
class JiraWorkspace;
class Project;
class User;
class WorkflowStatus;
} // namespace Quendle

namespace Moxary {

class NotificationCenter;

// The one owner of the projects and styleguides the application has loaded: per source the
// project, styleguide and pinned ("focus") lists, the styleguides loaded outside every list, the
// projects linked to each styleguide, and for each kind of request the request in flight with the
// callers waiting for it. Driven from the main thread; the per-source maps may also be read from
// other threads.
class BarrelController
{
public:
    using Completion = std::function<void(const std::optional<Error>&)>;
    using Task = std::shared_ptr<CancelableTask>;

    using ProjectList = std::vector<std::shared_ptr<Quendle::Project>>;
    using StyleguideList = std::vector<std::shared_ptr<Quendle::Styleguide>>;

    struct FocusBarrelItem
    {
        std::shared_ptr<Quendle::Barrel> barrel;
        BarrelIdentifier::Kind barrelKind = BarrelIdentifier::Kind::project;
    };

    template <typename Value> using BySource = std::unordered_map<BarrelSource, Value>;
    template <typename Value> using ByIdentifier = std::unordered_map<Quendle::Identifier, Value>;

    struct Lookup
    {
        BarrelSource source;
        std::shared_ptr<Quendle::Barrel> barrel;
    };

    // Notification names of the lists.
    static const QString projectsDidChangeNotification;
    static const QString styleguidesDidChangeNotification;
    static const QString focusBarrelsDidChangeNotification;
    static const QString observedStyleguidesDidChangeNotification;
    static const QString linkedProjectsDidChangeNotification;
    // User-info key of the BarrelSource a list notification is about (its object is the interned
    // source too).
    static constexpr const char* barrelSourceKey = "barrelSource";

    // Tests make their own; the application uses shared().
    explicit BarrelController(NotificationCenter* center = nullptr);
    ~BarrelController();
    BarrelController(const BarrelController&) = delete;
    BarrelController& operator=(const BarrelController&) = delete;

    static BarrelController& shared();

    NotificationCenter& notificationCenter() const { return *m_center; }

    // Lookups.
    std::optional<Lookup> barrel(const Quendle::Identifier& identifier) const;
    std::optional<std::vector<std::shared_ptr<Quendle::Project>>> allProjects() const;
    // The loaded project with this identifier, from any source; null when none is loaded.
    std::shared_ptr<Quendle::Project> loadedProject(const QString& identifier) const;
    std::optional<std::vector<std::shared_ptr<Quendle::Styleguide>>> allStyleguides() const;
    std::vector<std::shared_ptr<Quendle::BarrelMember>> sortedMembers(const Quendle::Barrel& barrel);
    // Every change of a barrel's member list drops its cached order.
    void dropSortedMembers(const Quendle::Identifier& identifier);
    bool isDetailed(const Quendle::Identifier& identifier) const;

    // The per-source lists. Assigning the project or styleguide map fails the waiting callers of
    // the barrels it drops.
    BySource<ProjectList> projectsBySource() const { return m_projectsBySource.value(); }
    void setProjectsBySource(BySource<ProjectList> projects);
    BySource<StyleguideList> styleguidesBySource() const { return m_styleguidesBySource.value(); }
    void setStyleguidesBySource(BySource<StyleguideList> styleguides);
    BySource<std::vector<FocusBarrelItem>> focusBarrelItemsBySource() const
    {
        return m_focusBarrelItemsBySource.value();
    }
    void setFocusBarrelItemsBySource(BySource<std::vector<FocusBarrelItem>> items);
    void modifyFocusBarrelItemsBySource(
        const std::function<void(BySource<std::vector<FocusBarrelItem>>&)>& change);
    using UnfocusedItems = std::unordered_map<int, std::shared_ptr<Quendle::Barrel>>;
    BySource<UnfocusedItems> recentlyUnfocusedBarrelItemsBySource() const
    {
        return m_recentlyUnfocusedBarrelItemsBySource.value();
    }
    void modifyRecentlyUnfocusedBarrelItemsBySource(
        const std::function<void(BySource<UnfocusedItems>&)>& change);

    // Styleguides loaded outside every list (ancestors of an open barrel, for example).
    const ByIdentifier<std::shared_ptr<Quendle::Styleguide>>& observedStyleguidesByIdentifier() const
    {
        return m_observedStyleguidesByIdentifier;
    }
    void setObservedStyleguidesByIdentifier(
        ByIdentifier<std::shared_ptr<Quendle::Styleguide>> styleguides);
    void addObservedStyleguide(const std::shared_ptr<Quendle::Styleguide>& styleguide);
    void removeObservedStyleguide(const Quendle::Styleguide& styleguide);

    using LinkedProjects = std::vector<std::shared_ptr<Quendle::Styleguide::LinkedProject>>;
    ByIdentifier<LinkedProjects>& linkedProjectsByStyleguideIdentifier()
    {
        return m_linkedProjectsByStyleguideIdentifier;
    }

    // The request registries. A request kind keeps the request in flight per key and the
    // callers waiting for its answer.
    template <typename Key> using Registry = RequestRegistry<Key, Completion>;
    Atomic<BySource<Task>>& projectsTasksBySource() { return m_projectsTasksBySource; }
    Atomic<BySource<Task>>& styleguidesTasksBySource() { return m_styleguidesTasksBySource; }
    Atomic<BySource<Task>>& focusBarrelsTasksBySource() { return m_focusBarrelsTasksBySource; }
    Atomic<BySource<std::vector<Completion>>>& projectsBlocksBySource()
    {
        return m_projectsBlocksBySource;
    }
    Atomic<BySource<std::vector<Completion>>>& styleguidesBlocksBySource()
    {
        return m_styleguidesBlocksBySource;
    }
    Atomic<BySource<std::vector<Completion>>>& focusBarrelsBlocksBySource()
    {
        return m_focusBarrelsBlocksBySource;
    }
    Registry<Quendle::Identifier>& linkedProjectsRequests() { return m_linkedProjectsRequests; }
    Registry<Quendle::Identifier>& detailRequests() { return m_detailRequests; }
    Registry<Quendle::Identifier>& componentSectionsRequests() { return m_componentSectionsRequests; }
    Registry<Quendle::Identifier>& connectedComponentsRequests()
    {
        return m_connectedComponentsRequests;
    }
    std::unordered_set<Quendle::Identifier>& detailedIdentifiers() { return m_detailedIdentifiers; }

    // The client requests go through; the shared one unless a test sets another.
    void setNetworkClient(NetworkClient* client) { m_client = client; }
    NetworkClient& networkClient() const;

    // How a detail reply that does not decode is reported ("Failed to decode project" with the
    // identifier and the failure); the default sends it as a support-chat event of the user
    // controller on this controller's client, unless the tracker sends no events (debug builds).
    using SupportEventSender = std::function<void(const QString& name, const QVariantMap& metadata)>;
    void setSupportEventSender(SupportEventSender sender) { m_supportEventSender = std::move(sender); }

    // Loads a barrel's full content into the object already held (views keep their object).
    // Concurrent callers share one request; a detailed barrel answers at once unless forced; a
    // barrel no list holds anymore answers "not available anymore". `contextBarrel` names the
    // barrel through which the user reached this one.
    void fetchBarrel(const std::shared_ptr<Quendle::Barrel>& barrel,
        const std::shared_ptr<Quendle::Barrel>& contextBarrel, bool force, Completion completion);
    // Loads a styleguide no list holds (an ancestor) and keeps it among the observed ones.
    void fetchStyleguide(const Quendle::Identifier& identifier,
        const std::shared_ptr<Quendle::Barrel>& contextBarrel, Completion completion);

    // The project, styleguide and pinned lists of a source, one request per list and source at a
    // time. A loaded list answers at once unless forced; every caller is answered exactly once.
    void fetchProjects(const BarrelSource& source, bool force, Completion completion);
    void fetchStyleguides(const BarrelSource& source, bool force, Completion completion);
    void fetchFocusBarrels(const BarrelSource& source, bool force, Completion completion);
    static QString projectsPath(const BarrelSource& source);
    static QString styleguidesPath(const BarrelSource& source);

    // The users of a workspace's loaded member list by identifier, or nothing while it is not
    // loaded: fetched barrels share these user objects.
    using WorkspaceUsers = std::function<std::optional<
        std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::User>>>(
        const Quendle::Identifier& workspace)>;
    void setWorkspaceUsers(WorkspaceUsers users) { m_workspaceUsers = std::move(users); }

    // Forgets every list, request and waiting caller (sign-out, network back after an outage);
    // the sorted members stay. Requests in flight are cancelled and their callers are answered
    // with the cancellation.
    void reset();

    // A project's component sections (a styleguide's come with its details).
    void fetchComponentSections(const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion);
    // A loaded barrel's connected components and their metadata; a 404 means it has none.
    void fetchConnectedComponents(const std::shared_ptr<Quendle::Barrel>& barrel,
        const std::shared_ptr<Quendle::Barrel>& contextBarrel, bool force, Completion completion);
    // The connected components of an ancestor styleguide that no list holds, asked for through
    // the requesting barrel. They are kept in a store of their own, never on the requesting
    // barrel, which has its own.
    void fetchConnectedComponents(const Quendle::Identifier& styleguideIdentifier,
        const std::shared_ptr<Quendle::Barrel>& requestingBarrel, Completion completion);
    struct ConnectedComponents
    {
        std::optional<std::vector<std::shared_ptr<Quendle::ConnectedComponent>>> components;
        std::shared_ptr<Quendle::Metadata> metadata;
    };
    std::optional<ConnectedComponents> ancestorConnectedComponents(
        const Quendle::Identifier& styleguideIdentifier) const;
    // Asks the companion service on this machine; no credential is ever sent to it.
    void fetchLocalConnectedComponents(const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion);
    // The projects that use a styleguide.
    void fetchLinkedProjects(const std::shared_ptr<Quendle::Styleguide>& styleguide, Completion completion);

    // The loaded styleguides above a barrel (its source's list and the observed ones), nearest
    // first.
    StyleguideList ancestorStyleguides(const Quendle::Barrel& barrel) const;
    // Loads the details of the ancestors its source's list holds and fetches the others; answers
    // once all are there, or with the first failure.
    void loadAncestorStyleguides(const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion);
    void fetchAncestorConnectedComponents(const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion);
    void fetchAncestorLocalConnectedComponents(const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion);
    // A personal project or styleguide below a barrel the user is not a member of.
    std::shared_ptr<Quendle::Barrel> loadedPersonalDescendant(const Quendle::Barrel& barrel) const;

    // The loaded workspace with an identifier; the organization controller provides it.
    using OrganizationLookup
        = std::function<std::shared_ptr<Quendle::Organization>(const Quendle::Identifier&)>;
    void setOrganizationLookup(OrganizationLookup lookup) { m_organizationLookup = std::move(lookup); }

    // Project list mutations. Each changes only what is loaded and posts what it changed.
    // Removes this very project object from its source's list; its former index, or nothing.
    std::optional<qsizetype> removeProject(const std::shared_ptr<Quendle::Project>& project, bool updatingSections);
    void insertProject(const std::shared_ptr<Quendle::Project>& project, qsizetype index,
        const BarrelSource& source, const std::optional<Quendle::Identifier>& sectionIdentifier = std::nullopt,
        qsizetype sectionIndex = 0, bool keepsSectionPosition = false);
    // A workspace was added: its projects leave the personal list.
    void removePersonalProjects(const std::vector<std::shared_ptr<Quendle::Project>>& matching);
    void setStyleguideLink(std::shared_ptr<Quendle::Project::StyleguideLink> link, Quendle::Project& project);
    void setIsPublic(bool isPublic, Quendle::Project& project);
    void appendLinkedProject(const std::shared_ptr<Quendle::Styleguide::LinkedProject>& linked,
        const Quendle::Identifier& styleguide);
    void insertLinkedProject(const std::shared_ptr<Quendle::Styleguide::LinkedProject>& linked,
        qsizetype index, const Quendle::Identifier& styleguide);
    std::optional<qsizetype> removeLinkedProject(
        const std::shared_ptr<Quendle::Styleguide::LinkedProject>& linked, const Quendle::Identifier& styleguide);

    // What undoing a styleguide removal needs; no source when nothing was removed.
    struct StyleguideRemoval
    {
        std::optional<BarrelSource> source;
        qsizetype index = 0;
        std::optional<std::vector<Quendle::Identifier>> reparentedIdentifiers;
        std::optional<std::unordered_map<Quendle::Identifier, qsizetype>> ancestorPositions;
        std::optional<std::unordered_map<Quendle::Identifier, Quendle::Project::StyleguideLink::Status>> linkStatuses;
    };
    // Removes this very styleguide object from its source's list; with `updatingReferences` its
    // children move up to its parent and the projects linked to it link to its parent (or to
    // nothing). Without, a personal barrel below it keeps it reachable as an observed one.
    StyleguideRemoval removeStyleguide(const std::shared_ptr<Quendle::Styleguide>& styleguide, bool updatingReferences);
    // Inserts at the index (clamped); an observed object of the same identifier is the one put back.
    void insertStyleguide(const std::shared_ptr<Quendle::Styleguide>& styleguide, qsizetype index, const BarrelSource& source);
    void removePersonalStyleguides(const std::vector<std::shared_ptr<Quendle::Styleguide>>& matching);
    void detachStyleguideFromParent(Quendle::Styleguide& styleguide);
    void attachStyleguide(Quendle::Styleguide& styleguide, std::optional<Quendle::Identifier> parent,
        std::vector<Quendle::Identifier> ancestorIdentifiers);
    static const QString styleguideDidChangeNotification;

    static const QString projectDidChangeNotification;
    static const QString projectSectionsDidChangeNotification;
    static const QString projectScreensDidChangeNotification;
    static const QString variantGroupsDidChangeNotification;
    static const QString flowsDidChangeNotification;

    // Notifying updates of a loaded barrel: each sets the property on the object given and posts
    // "BarrelDidChangeNotification" naming it, even when the value is unchanged. A barrel no list
    // holds is left alone. Renaming or re-dating a project also updates its linked-project entry.
    void updateName(Quendle::Barrel& barrel, const std::string& name);
    void updateDescription(Quendle::Barrel& barrel, const std::string& description);
    void updateThumbnailURL(Quendle::Barrel& barrel, const std::string& thumbnailURL);
    void updateDensityScale(Quendle::Barrel& barrel, double densityScale);
    void updateUpdateDate(Quendle::Barrel& barrel, Quendle::Date updateDate);
    void updateWorkflowStatus(
        Quendle::Barrel& barrel, std::shared_ptr<Quendle::WorkflowStatus> workflowStatus);
    void updateJiraIntegrationWorkspace(
        Quendle::Barrel& barrel, std::shared_ptr<Quendle::JiraWorkspace> workspace);
    // Forgets the barrel's connected components, loaded or not, and says so.
    void resetConnectedComponents(Quendle::Barrel& barrel);

    // Lookups go through an index of the loaded lists; a caller that changes the identifier of a
    // loaded barrel (a created barrel getting the service's identifier) calls this afterwards.
    void invalidateLookupIndex() const;

    // Focus item edits; only a loaded focus list changes. Positions are clamped to the list.
    void insertFocusBarrelItem(const std::shared_ptr<Quendle::Barrel>& barrel, qsizetype position, const BarrelSource& source);
    // `asRemoval` posts a removal, else a replacement. The position the item had, or nothing.
    std::optional<qsizetype> removeFocusBarrelItem(
        const std::shared_ptr<Quendle::Barrel>& barrel, bool asRemoval, bool postsNotification);
    // Appends, first dropping the oldest item silently when the limit is reached.
    void addFocusBarrelItem(const std::shared_ptr<Quendle::Barrel>& barrel, const BarrelSource& source);
    void rememberRecentlyUnfocusedBarrel(
        const std::shared_ptr<Quendle::Barrel>& barrel, int position, const BarrelSource& source);
    // Forgets a position; the later ones move up by one.
    void forgetRecentlyUnfocusedBarrel(int position, const BarrelSource& source);

    // Property changes sent to the service: applied locally first, put back when the service
    // refuses (only while the applied value still stands, so a later change is never undone).
    // Nothing is sent, and the completion never runs, for a barrel no list holds.
    Task changeThumbnail(const std::shared_ptr<Quendle::Barrel>& barrel, const QUrl& url, Completion completion);
    Task changeName(const std::shared_ptr<Quendle::Barrel>& barrel, const std::string& name, Completion completion);
    Task changeDescription(
        const std::shared_ptr<Quendle::Barrel>& barrel, const std::string& description, Completion completion);
    Task changeDensityScale(const std::shared_ptr<Quendle::Barrel>& barrel, double densityScale, Completion completion);
    Task changeWorkflowStatus(const std::shared_ptr<Quendle::Barrel>& barrel,
        std::shared_ptr<Quendle::WorkflowStatus> workflowStatus, Completion completion);

    // Member list changes of a loaded barrel; each drops the barrel's sorted-members entry and
    // posts "BarrelMembersDidChangeNotification". A member whose user is there already is not
    // added twice; positions are clamped.
    void insertMember(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::BarrelMember>& member, qsizetype index);
    void removeMember(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::BarrelMember>& member,
        ChangeSource changeSource = ChangeSource::unspecified);

    // The signed-in user's own member profile in a workspace (its role, whether it is restricted);
    // the organization controller provides it.
    using MemberProfileLookup
        = std::function<std::shared_ptr<Quendle::BarrelMember>(const Quendle::Identifier& workspace)>;
    void setMemberProfileLookup(MemberProfileLookup lookup) { m_memberProfileLookup = std::move(lookup); }

    // Status changes of a loaded barrel: a styleguide's whole family follows, and so do the links
    // of the projects to it; a styleguide with a parent is detached from it.
    void markArchived(const std::shared_ptr<Quendle::Barrel>& barrel);
    void markActive(const std::shared_ptr<Quendle::Barrel>& barrel);
    void setStatus(const std::shared_ptr<Quendle::Barrel>& barrel, Quendle::Barrel::Status status,
        Quendle::Project::StyleguideLink::Status linkStatus);
    std::vector<Quendle::Identifier> setStatusOfStyleguideFamily(
        const std::shared_ptr<Quendle::Styleguide>& styleguide, Quendle::Barrel::Status status);
    // A push said the signed-in user joined or left a barrel.
    void applyMembershipAdded(const std::shared_ptr<Quendle::Barrel>& barrel, const BarrelSource& source,
        const std::optional<Quendle::Identifier>& sectionIdentifier);
    void applyMembershipRemoved(const std::shared_ptr<Quendle::Barrel>& barrel);

    // Pinning within a workspace's focus limit. Only active workspace barrels can be pinned.
    BarrelPinStatus pinStatus(const Quendle::Barrel& barrel) const;
    bool isFocusLimitReached(const BarrelSource& source) const;
    // The focus limit of the service's configuration; 6 until one has arrived.
    static int focusItemLimit();
    static QString archivedBarrelsExplanation(bool isStyleguide, const BarrelSource& source);

    // A workspace went away: the signed-in user's own barrels move to the personal space, the
    // rest is dropped, and every caller still waiting for the workspace's lists or for a dropped
    // barrel gets an error.
    void removeSource(const BarrelSource& source);

    // --- Links, the styleguide tree, style moves, flows, design tokens and previews ---
    // Each returns the request it started, or nothing (and never calls its completion) when the
    // barrels it needs are not loaded. Changes shown before the answer are undone on a refusal.

    // The public flag changes only once the service has accepted it.
    Task updateIsPublic(const std::shared_ptr<Quendle::Project>& project, bool isPublic, Completion completion);
    Task linkStyleguide(const std::shared_ptr<Quendle::Project>& project,
        std::shared_ptr<Quendle::Project::StyleguideLink> link, Completion completion);
    // Always sent, also for a project no list holds or one without a link.
    Task unlinkStyleguide(const std::shared_ptr<Quendle::Project>& project, Completion completion);

    Task updateParent(const std::shared_ptr<Quendle::Styleguide>& styleguide,
        const std::shared_ptr<Quendle::Styleguide>& parent, Completion completion);
    Task removeParent(const std::shared_ptr<Quendle::Styleguide>& styleguide, Completion completion);
    // The whole loaded list of the source moves; locally only when the target's list is loaded.
    Task moveColorsToStyleguide(const std::shared_ptr<Quendle::Barrel>& source,
        const std::shared_ptr<Quendle::Styleguide>& target, Completion completion);
    Task moveTextStylesToStyleguide(const std::shared_ptr<Quendle::Barrel>& source,
        const std::shared_ptr<Quendle::Styleguide>& target, Completion completion);
    Task moveComponentSectionToStyleguide(const std::shared_ptr<Quendle::ComponentSection>& section,
        const std::shared_ptr<Quendle::Barrel>& source, const std::shared_ptr<Quendle::Styleguide>& target,
        Completion completion);

    // Every call sends its own request; nothing is shared or cancelled by a reset.
    void fetchFlows(const std::shared_ptr<Quendle::Project>& project, Completion completion);
    // Merges into the flow object the project holds already; an unknown flow changes nothing.
    void fetchFlow(const Quendle::Identifier& flowIdentifier, const std::shared_ptr<Quendle::Project>& project,
        Completion completion);

    using TextCompletion = std::function<void(const std::optional<QString>&, const std::optional<Error>&)>;
    Task fetchDesignTokens(const std::shared_ptr<Quendle::Barrel>& barrel, bool includeLinkedStyleguides,
        TextCompletion completion);
    // Saves the archive into `folder` and nowhere else: a suggested name is reduced to a plain
    // file name, and one that cannot be used gives way to the barrel's own name.
    Task downloadDesignTokens(const std::shared_ptr<Quendle::Barrel>& barrel, bool includeLinkedStyleguides,
        const QString& folder, Completion completion);
    using CredentialsCompletion
        = std::function<void(const std::optional<S3Credentials>&, const std::optional<Error>&)>;
    // Needs no loaded barrel.
    Task fetchExportCredentials(
        const std::vector<std::shared_ptr<Quendle::Barrel>>& barrels, CredentialsCompletion completion);

    using FetchedBarrelCompletion
        = std::function<void(const std::shared_ptr<Quendle::Barrel>&, const std::optional<Error>&)>;
    // Moves a full copy's screens (projects) or sections, colours and text styles (styleguides)
    // into the barrel given, without a notification.
    Task fetchPreviewContents(const std::shared_ptr<Quendle::Barrel>& barrel, FetchedBarrelCompletion completion);
    using OrganizationCompletion = std::function<void(
        const std::shared_ptr<Quendle::Organization>&, const std::optional<Error>&)>;
    Task fetchOrganization(const std::shared_ptr<Quendle::Barrel>& barrel, OrganizationCompletion completion);

    // Takes a fetched project list for a source as its reply does: projects loaded already stay
    // the objects they are, the list is replaced and announced, waiting detail fetches start.
    void applyFetchedProjects(const BarrelSource& source, const ProjectList& fetched);

    // Replies to requests made on the controller's behalf by the barrel actions arrive only while
    // the controller lives.
    QObject* replyContext() { return &m_replyContext; }

    // Posts a list notification about a source: its object is the interned source.
    void postListChange(const QString& name, const BarrelSource& source, ChangeType type,
        std::optional<qint64> index = std::nullopt, const QVariant& child = {},
        ChangeSource changeSource = ChangeSource::unspecified) const;

    // ---- Choosers, moves between workspaces and the barrel actions sent to the service ----

    // Which loaded barrels the link and move choosers offer. `owner` is the reference barrel's
    // owner (its first member with the owner role), null when it has none.
    ProjectList linkableProjects(const Quendle::Styleguide& styleguide) const;
    bool isLinkableStyleguide(const Quendle::Styleguide& candidate, const BarrelSource& source,
        const Quendle::BarrelMember* owner, const Quendle::Barrel& reference) const;
    bool isMoveTargetStyleguide(const Quendle::Styleguide& candidate, const BarrelSource& source,
        const Quendle::BarrelMember* owner, const Quendle::Barrel& barrel, bool requiringSameDensity) const;

    // A barrel changed workspace (a null destination is the personal space): its members take
    // their new roles, it moves between the loaded lists, loses its workflow status, and the
    // styleguide links it touches become active or invalid. A styleguide takes its loaded
    // descendants along.
    void moveProject(const std::shared_ptr<Quendle::Project>& project,
        const std::shared_ptr<Quendle::Organization>& destination,
        const std::vector<Quendle::BarrelMember::Partial>& memberUpdates);
    void moveStyleguide(const std::shared_ptr<Quendle::Styleguide>& styleguide,
        const std::shared_ptr<Quendle::Organization>& destination,
        const std::vector<Quendle::BarrelMember::Partial>& memberUpdates);

    // A barrel to create; no workspace is the personal space.
    struct NewBarrel
    {
        std::string name = {};
        std::optional<Quendle::Barrel::Kind> kind = {};
        std::optional<double> densityScale = {};
        std::optional<Quendle::Identifier> workspace = {};
    };
    template <class T>
    using BarrelCompletion = std::function<void(const std::shared_ptr<T>&, const std::optional<Error>&)>;
    // Built locally, sent as the body, completed from the answer and only then listed. Nothing is
    // sent, and the completion never runs, while nobody is signed in.
    Task createProject(const NewBarrel& barrel, const std::optional<Quendle::Identifier>& sectionIdentifier,
        BarrelCompletion<Quendle::Project> completion);
    // The same as a future; rejected (with an ErrorException) also while nobody is signed in, so
    // that a chain waiting on it always ends.
    QFuture<std::shared_ptr<Quendle::Project>> createProject(
        const NewBarrel& barrel, const std::optional<Quendle::Identifier>& sectionIdentifier);
    Task createStyleguide(const NewBarrel& barrel, const std::optional<Quendle::Identifier>& parentIdentifier,
        BarrelCompletion<Quendle::Styleguide> completion);

    // Taken out of the lists at once and put back where it stood when the service refuses.
    Task deleteProject(const std::shared_ptr<Quendle::Project>& project, Completion completion);
    Task deleteStyleguide(const std::shared_ptr<Quendle::Styleguide>& styleguide, Completion completion);

    // Where the service put a copy.
    struct BarrelOrder
    {
        std::optional<Quendle::Identifier> sectionIdentifier = {}; // "sectionId"
        std::optional<qint64> index = {}; // "index"
    };
    struct ProjectCopyOptions
    {
        std::optional<bool> withUsers = {};
        std::optional<bool> withDots = {};
        std::optional<bool> withVersions = {};
        std::optional<bool> withFlows = {};
    };
    // The new barrel's identifier; neither identifier nor error for an answer without a copy.
    using CopyCompletion
        = std::function<void(const std::optional<Quendle::Identifier>&, const std::optional<Error>&)>;
    Task copyProject(const std::shared_ptr<Quendle::Project>& project, const ProjectCopyOptions& options,
        CopyCompletion completion);
    Task copyStyleguide(const std::shared_ptr<Quendle::Styleguide>& styleguide, std::optional<bool> withUsers,
        CopyCompletion completion);

    // The new owner of a barrel: one of its members, or a workspace.
    using OwnershipTarget
        = std::variant<std::shared_ptr<Quendle::BarrelMember>, std::shared_ptr<Quendle::Organization>>;
    Task leaveBarrel(const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion);
    Task transferOwnership(
        const std::shared_ptr<Quendle::Barrel>& barrel, const OwnershipTarget& target, Completion completion);
    // Refetches the versions of a project's loaded screens after a transfer; none unless set.
    using ScreenVersionsRefresher = std::function<void(const std::shared_ptr<Quendle::Project>&)>;
    void setScreenVersionsRefresher(ScreenVersionsRefresher refresher) { m_screenVersionsRefresher = std::move(refresher); }

    // Applied at once; a refusal puts back exactly the statuses, links, lineage and pinned place
    // the barrel and its family had.
    Task archiveBarrel(const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion);
    Task activateBarrel(const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion);

    // The signed-in user's pinned barrels of a workspace; pinning into a full list displaces the
    // first item. `asRemoval` is handed to removeFocusBarrelItem.
    Task pinBarrel(const std::shared_ptr<Quendle::Barrel>& barrel, Completion completion);
    Task unpinBarrel(const std::shared_ptr<Quendle::Barrel>& barrel, bool asRemoval, Completion completion);

private:
    // Starts the detail request of a barrel; `merge` runs only for the request that is still
    // the registered one, so an answer to a request called off never touches a newer one's state.
    void startDetailRequest(const Quendle::Identifier& identifier, bool isProject,
        const std::shared_ptr<Quendle::Barrel>& contextBarrel,
        std::function<void(std::shared_ptr<Quendle::Barrel>, std::vector<Completion>)> merge);
    template <class Response>
    void sendListRequest(Atomic<BySource<Task>>& tasks, Atomic<BySource<std::vector<Completion>>>& blocks,
        const BarrelSource& source, const QString& path, const QString& typeName,
        std::function<void(const std::shared_ptr<Response>&)> success,
        std::function<void()> failure);
    // Sends a request whose callers wait in `registry` under `identifier`. The handler gets the
    // callers to answer; it runs only while the request is still the registered one.
    template <class Response>
    void sendRegistered(Registry<Quendle::Identifier>& registry, const Quendle::Identifier& identifier,
        NetworkClient::RequestDescription description, const QString& typeName,
        std::function<void(std::variant<std::shared_ptr<Response>, Error>, std::vector<Completion>)> handler);
    void startConnectedComponentsRequest(const Quendle::Identifier& identifier, bool isProject,
        const std::shared_ptr<Quendle::Barrel>& contextBarrel,
        std::function<void(const ConnectedComponents&, bool notFound)> store);
    struct AncestorSplit
    {
        // The ancestors the source's list holds, each with the barrel to name in the request
        // (none when the user is a member), and the identifiers of the others, nearest first.
        std::vector<std::pair<std::shared_ptr<Quendle::Styleguide>, std::shared_ptr<Quendle::Barrel>>> loaded;
        std::vector<Quendle::Identifier> missing;
    };
    std::optional<AncestorSplit> splitAncestors(const std::shared_ptr<Quendle::Barrel>& barrel) const;
    void shareWorkspaceUsers(const BarrelSource& source,
        const std::vector<std::shared_ptr<Quendle::Barrel>>& barrels) const;
    void fetchWaitingDetails(const std::vector<std::shared_ptr<Quendle::Barrel>>& barrels);
    void reportDecodingFailure(const QString& kindWord, const Quendle::Identifier& identifier,
        const Error& error);

    // Cuts the ancestors of every loaded descendant of `styleguide` down to it and puts
    // `newAncestors` in front, posting each change.
    void rebaseDescendants(const Quendle::Styleguide& styleguide, const std::vector<Quendle::Identifier>& newAncestors);
    // Sends an ownership transfer; `move` applies the members of the answer.
    template <class T>
    Task sendTransfer(const NetworkClient::RequestDescription& description, const char* word, Completion completion,
        std::function<void(const std::vector<Quendle::BarrelMember::Partial>&)> move);
    // Sends a change and, when it fails, runs `restore` before answering.
    Task sendChange(const NetworkClient::RequestDescription& description, std::function<void()> restore,
        Completion completion);
    // Runs `set` on a loaded barrel and posts the key path.
    void updateLoaded(Quendle::Barrel& barrel, const QString& keyPath, const std::function<void()>& set);
    // The first linked-project entry of a project, over every styleguide's list.
    Quendle::Styleguide::LinkedProject* linkedProjectEntry(const Quendle::Barrel& barrel);
    // Every write of a list box goes through here, so that the identifier index is rebuilt.
    template <class Box, class Mutate> auto writeLists(Box& box, Mutate&& mutate)
    {
        struct Invalidate
        {
            BarrelController* controller;
            ~Invalidate() { controller->invalidateLookupIndex(); }
        } invalidate { this };
        return box.mutate(std::forward<Mutate>(mutate));
    }

    void projectsBySourceDidChange(const BySource<ProjectList>& old);
    void styleguidesBySourceDidChange(const BySource<StyleguideList>& old);
    void observedStyleguidesDidChange(
        const ByIdentifier<std::shared_ptr<Quendle::Styleguide>>& old);
    // Fails the waiting detail callers of a barrel that left its list, cancels its detail request
    // and forgets that its details were loaded; with `componentSections` the same for its
    // component-section request.
    void forgetRemovedBarrel(const Quendle::Barrel& barrel, bool componentSections);

    NotificationCenter* m_center;
    // The first loaded barrel of each identifier, in lookup order; rebuilt on demand after a
    // list changes, so that lookups stay flat however many barrels are loaded.
    mutable std::mutex m_lookupMutex;
    mutable std::optional<std::unordered_map<Quendle::Identifier, Lookup>> m_lookupIndex;
    NetworkClient* m_client = nullptr;
    SupportEventSender m_supportEventSender;
    WorkspaceUsers m_workspaceUsers;
    OrganizationLookup m_organizationLookup;
    MemberProfileLookup m_memberProfileLookup;
    ScreenVersionsRefresher m_screenVersionsRefresher;
    // Replies are delivered only while the controller lives.
    QObject m_replyContext;

    Atomic<BySource<ProjectList>> m_projectsBySource;
    Atomic<BySource<StyleguideList>> m_styleguidesBySource;
    Atomic<BySource<std::vector<FocusBarrelItem>>> m_focusBarrelItemsBySource;
    Atomic<BySource<UnfocusedItems>> m_recentlyUnfocusedBarrelItemsBySource;
    ByIdentifier<std::shared_ptr<Quendle::Styleguide>> m_observedStyleguidesByIdentifier;
    ByIdentifier<LinkedProjects> m_linkedProjectsByStyleguideIdentifier;
    ByIdentifier<ConnectedComponents> m_ancestorConnectedComponents;
    ByIdentifier<std::vector<std::shared_ptr<Quendle::BarrelMember>>> m_sortedMembersByIdentifier;
    Atomic<BySource<Task>> m_projectsTasksBySource;
    Atomic<BySource<Task>> m_styleguidesTasksBySource;
    Atomic<BySource<Task>> m_focusBarrelsTasksBySource;
    Atomic<BySource<std::vector<Completion>>> m_projectsBlocksBySource;
    Atomic<BySource<std::vector<Completion>>> m_styleguidesBlocksBySource;
    Atomic<BySource<std::vector<Completion>>> m_focusBarrelsBlocksBySource;
    Registry<Quendle::Identifier> m_linkedProjectsRequests;
    std::unordered_set<Quendle::Identifier> m_detailedIdentifiers;
    Registry<Quendle::Identifier> m_detailRequests;
    Registry<Quendle::Identifier> m_componentSectionsRequests;
    Registry<Quendle::Identifier> m_connectedComponentsRequests;
    // A forced connected-components fetch that found a request in flight: the one request that
    // follows it (how to start it) and the callers that wait for that one, per barrel.
    ByIdentifier<std::pair<std::function<void()>, std::vector<Completion>>> m_connectedComponentsFollowUps;
};

// Whether member `x` is shown before member `y` in a barrel's member list: higher roles first,
// then registered users by username and invited ones by e-mail (both descending), then by status.
bool memberPrecedes(const Quendle::BarrelMember& x, const Quendle::BarrelMember& y);

} // namespace Moxary
