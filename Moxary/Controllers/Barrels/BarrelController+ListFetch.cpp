/*
 * Loads the per-source lists of projects, styleguides and focus barrels. When a list is present
 * and the call is not forced, each fetch answers at once. Otherwise it queues the completion and
 * starts a request through sendListRequest only if none is registered for the source.
 * sendListRequest registers a token per source, and the reply handler answers the queued
 * completions only while its token is still registered, which lets reset cancel requests and
 * answer their callers itself. On success the list is written, a reload is posted, and detail
 * fetches that callers are waiting on for the listed barrels are started.
 */
#include "BarrelController.h"

#include "Barrel+Additions.h"
#include "BarrelRequests.h"
#include "BarrelResponses.h"

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

namespace Moxary {

namespace {

// For workspace w1 and rest "/projects" this gives "v2/organizations/w1/projects", with
// pathSegment applied to the identifier.
QString organizationPath(const Quendle::Identifier& workspace, const QString& rest)
{
    return QStringLiteral("v2/organizations/") + NetworkClient::pathSegment(workspace.rawValue)
        + rest;
}

Logger::UserInfo loggerInfo(const BarrelSource& source)
{
    // Personal sources add no logger info; workspace sources add the organization identifier.
    if (source.isPersonal())
        return {};
    return { { QLatin1String(Logger::UserInfoKey::organizationID),
        QString::fromStdString(source.organizationIdentifier()->rawValue) } };
}

bool hasEntry(const auto& box, const BarrelSource& source)
{
    // The presence of the key counts, so an empty list is still an entry.
    return box.read([&](const auto& bySource) { return bySource.contains(source); });
}

// Joins a request in flight or tells the caller to start one.
bool enqueue(Atomic<BarrelController::BySource<BarrelController::Task>>& tasks,
    Atomic<BarrelController::BySource<std::vector<BarrelController::Completion>>>& blocks,
    const BarrelSource& source, BarrelController::Completion completion)
{
    // The completion is queued even when a request is running; the return value is true only when
    // no task is registered, and then the caller must start one.
    if (completion)
        blocks.mutate([&](auto& bySource) { bySource[source].push_back(std::move(completion)); });
    return !hasEntry(tasks, source);
}

} // namespace

QString BarrelController::projectsPath(const BarrelSource& source)
{
    if (source.isPersonal())
        return QStringLiteral("v3/projects");
    return organizationPath(*source.organizationIdentifier(), QStringLiteral("/projects"));
}

QString BarrelController::styleguidesPath(const BarrelSource& source)
{
    if (source.isPersonal())
        return QStringLiteral("styleguides");
    return organizationPath(*source.organizationIdentifier(), QStringLiteral("/styleguides"));
}

template <class Response>
void BarrelController::sendListRequest(Atomic<BySource<Task>>& tasks,
    Atomic<BySource<std::vector<Completion>>>& blocks, const BarrelSource& source,
    const QString& path, const QString& typeName,
    std::function<void(const std::shared_ptr<Response>&)> success, std::function<void()> failure)
{
    NetworkClient::RequestDescription description;
    description.path = path;
    description.loggerInfo = loggerInfo(source);
    // The token is shared with the handler and is filled only after send returns, so the handler
    // compares against the very task that gets registered.
    auto token = std::make_shared<Task>();
    auto handler = [this, &tasks, &blocks, source, token, success = std::move(success),
                       failure = std::move(failure)](NetworkResult<std::shared_ptr<Response>> result) {
        // Only the request still registered for the source may answer its callers: one called
        // off by a reset or a workspace removal has had its callers answered already.
        const bool current = tasks.mutate([&](auto& bySource) {
            const auto it = bySource.find(source);
            // A missing entry or another token means this request was cancelled or replaced.
            if (it == bySource.end() || it->second != *token)
                return false;
            bySource.erase(it);
            return true;
        });
        if (!current)
            return;
        // The queued completions are taken out together with the task, so callers that arrive
        // after this start a new request.
        auto waiting = blocks.mutate([&](auto& bySource) {
            auto node = bySource.extract(source);
            return node.empty() ? std::vector<Completion>() : std::move(node.mapped());
        });
        if (auto* error = std::get_if<Error>(&result)) {
            // The failure hook runs before the callers are answered, so they already see the
            // updated list state.
            failure();
            answer(std::move(waiting), *error);
            return;
        }
        success(std::get<0>(result));
        answer(std::move(waiting), std::nullopt);
    };
    auto request = networkClient().send<std::shared_ptr<Response>>(description,
        modelResponseDecoder<Response>(typeName), &m_replyContext, std::move(handler));
    *token = std::make_shared<NetworkClient::Request>(std::move(request));
    // Registering replaces any task held for the source.
    tasks.mutate([&](auto& bySource) { bySource[source] = *token; });
}

void BarrelController::shareWorkspaceUsers(
    const BarrelSource& source, const std::vector<std::shared_ptr<Quendle::Barrel>>& barrels) const
{
    // Nothing is shared for personal sources, when no user provider is set, or when it returns
    // nothing.
    if (source.isPersonal() || !m_workspaceUsers)
        return;
    const auto users = m_workspaceUsers(*source.organizationIdentifier());
    if (!users)
        return;
    for (const auto& barrel : barrels) {
        for (const auto& member : barrel->members()) {
            if (!member->user)
                continue;
            const auto it = users->find(member->user->identifier);
            // A member's user is swapped for the workspace's object with the same identifier;
            // members not found keep their own.
            if (it != users->end())
                member->user = it->second;
        }
    }
}

void BarrelController::fetchWaitingDetails(const std::vector<std::shared_ptr<Quendle::Barrel>>& barrels)
{
    for (const auto& barrel : barrels) {
        // Only barrels with waiting detail callers are fetched, unforced and without a context
        // barrel.
        if (m_detailRequests.hasWaiting(barrel->identifier))
            fetchBarrel(barrel, nullptr, false, nullptr);
    }
}

void BarrelController::applyFetchedProjects(const BarrelSource& source, const ProjectList& fetchedProjects)
{
    shareWorkspaceUsers(source, { fetchedProjects.begin(), fetchedProjects.end() });
    const auto current = m_projectsBySource.read([&](const auto& bySource) {
        const auto it = bySource.find(source);
        return it == bySource.end() ? ProjectList() : it->second;
    });
    const auto focus = m_focusBarrelItemsBySource.read([&](const auto& bySource) {
        const auto it = bySource.find(source);
        return it == bySource.end() ? std::vector<FocusBarrelItem>() : it->second;
    });
    // One project is one object everywhere: what is loaded already keeps its place.
    std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Project>> loaded;
    // Reverse order makes the earliest element win when identifiers repeat in the current list.
    for (auto it = current.rbegin(); it != current.rend(); ++it)
        loaded[(*it)->identifier] = *it;
    for (auto it = focus.rbegin(); it != focus.rend(); ++it) {
        // try_emplace lets projects already in the list take precedence over those found only in
        // the focus list.
        if (auto project = std::dynamic_pointer_cast<Quendle::Project>(it->barrel))
            loaded.try_emplace(project->identifier, project);
    }
    ProjectList projects;
    projects.reserve(fetchedProjects.size());
    // The order follows the reply, but an already loaded object stands in for the fetched copy, so
    // that copy's data is dropped here.
    for (const auto& fetched : fetchedProjects) {
        const auto it = loaded.find(fetched->identifier);
        if (it != loaded.end()) {
            projects.push_back(it->second);
        } else {
            // Only objects new to the controller get their source set.
            setSource(*fetched, source);
            projects.push_back(fetched);
        }
    }
    writeLists(m_projectsBySource, [&](auto& bySource) { bySource[source] = projects; });
    postListChange(projectsDidChangeNotification, source, ChangeType::reload);
    fetchWaitingDetails({ projects.begin(), projects.end() });
}

void BarrelController::fetchProjects(const BarrelSource& source, bool force, Completion completion)
{
    // A present list, even an empty one, answers success without a request.
    if (!force && hasEntry(m_projectsBySource, source)) {
        if (completion)
            completion(std::nullopt);
        return;
    }
    if (!enqueue(m_projectsTasksBySource, m_projectsBlocksBySource, source, std::move(completion)))
        return;
    sendListRequest<ProjectsResponse>(m_projectsTasksBySource, m_projectsBlocksBySource, source,
        projectsPath(source), QStringLiteral("ProjectsResponse"),
        [this, source](const std::shared_ptr<ProjectsResponse>& response) {
            applyFetchedProjects(source, response->projects);
        },
        [this, source, force] {
            // A refresh that fails keeps what is shown; a first load that fails leaves nothing.
            if (!force)
                writeLists(m_projectsBySource, [&](auto& bySource) { bySource.erase(source); });
        });
}

void BarrelController::fetchStyleguides(const BarrelSource& source, bool force, Completion completion)
{
    // Unlike projects, fetched styleguides replace the list wholesale with no reuse of held
    // objects.
    if (!force && hasEntry(m_styleguidesBySource, source)) {
        if (completion)
            completion(std::nullopt);
        return;
    }
    if (!enqueue(m_styleguidesTasksBySource, m_styleguidesBlocksBySource, source, std::move(completion)))
        return;
    sendListRequest<StyleguidesResponse>(m_styleguidesTasksBySource, m_styleguidesBlocksBySource,
        source, styleguidesPath(source), QStringLiteral("StyleguidesResponse"),
        [this, source](const std::shared_ptr<StyleguidesResponse>& response) {
            const auto& styleguides = response->styleguides;
            shareWorkspaceUsers(source, { styleguides.begin(), styleguides.end() });
            for (const auto& styleguide : styleguides)
                setSource(*styleguide, source);
            writeLists(m_styleguidesBySource, [&](auto& bySource) { bySource[source] = styleguides; });
            postListChange(styleguidesDidChangeNotification, source, ChangeType::reload);
            fetchWaitingDetails({ styleguides.begin(), styleguides.end() });
        },
        [this, source] {
            // A failure erases the list even on a forced refresh.
            writeLists(m_styleguidesBySource, [&](auto& bySource) { bySource.erase(source); });
        });
}

void BarrelController::fetchFocusBarrels(const BarrelSource& source, bool force, Completion completion)
{
    const auto& signedIn = UserController::shared().user();
    // A signed-out user or a personal source gets success with no request.
    if (!signedIn || source.isPersonal()) {
        if (completion)
            completion(std::nullopt);
        return;
    }
    if (!force && hasEntry(m_focusBarrelItemsBySource, source)) {
        if (completion)
            completion(std::nullopt);
        return;
    }
    if (!enqueue(m_focusBarrelsTasksBySource, m_focusBarrelsBlocksBySource, source, std::move(completion)))
        return;
    // For workspace w1 and user u1 this gives "v2/organizations/w1/members/u1/focus".
    const QString path = organizationPath(*source.organizationIdentifier(),
        QStringLiteral("/members/") + NetworkClient::pathSegment(signedIn->user.identifier.rawValue)
            + QStringLiteral("/focus"));
    sendListRequest<FocusBarrelsResponse>(m_focusBarrelsTasksBySource, m_focusBarrelsBlocksBySource,
        source, path, QStringLiteral("FocusBarrelsResponse"),
        [this, source](const std::shared_ptr<FocusBarrelsResponse>& response) {
            std::vector<std::shared_ptr<Quendle::Barrel>> barrels;
            for (const auto& item : response->focusItems)
                barrels.push_back(item->barrel);
            shareWorkspaceUsers(source, barrels);
            const auto projects = m_projectsBySource.read([&](const auto& bySource) {
                const auto it = bySource.find(source);
                return it == bySource.end() ? ProjectList() : it->second;
            });
            std::vector<FocusBarrelItem> items;
            // A focus item matching a listed project reuses that project object with the project
            // kind; others keep the reply's barrel and kind.
            for (const auto& record : response->focusItems) {
                const auto listed = std::find_if(projects.begin(), projects.end(),
                    [&](const auto& project) { return project->identifier == record->barrel->identifier; });
                if (listed != projects.end()) {
                    items.push_back({ *listed, BarrelIdentifier::Kind::project });
                } else {
                    setSource(*record->barrel, source);
                    items.push_back({ record->barrel, record->barrelKind });
                }
            }
            writeLists(m_focusBarrelItemsBySource, [&](auto& bySource) { bySource[source] = items; });
            // The recently unfocused positions for the source are cleared on success and on
            // failure alike.
            m_recentlyUnfocusedBarrelItemsBySource.mutate([&](auto& bySource) { bySource.erase(source); });
            postListChange(focusBarrelsDidChangeNotification, source, ChangeType::reload);
        },
        [this, source] {
            writeLists(m_focusBarrelItemsBySource, [&](auto& bySource) { bySource.erase(source); });
            m_recentlyUnfocusedBarrelItemsBySource.mutate([&](auto& bySource) { bySource.erase(source); });
        });
}

void BarrelController::reset()
{
    const auto takeAll = [](auto& box) {
        return box.mutate([](auto& value) { return std::exchange(value, {}); });
    };
    // Everything is taken out first, so that callers answered below that ask again start afresh.
    std::vector<Completion> waiting;
    for (auto* box : { &m_projectsBlocksBySource, &m_styleguidesBlocksBySource, &m_focusBarrelsBlocksBySource }) {
        for (auto& [source, completions] : takeAll(*box))
            waiting.insert(waiting.end(), completions.begin(), completions.end());
    }
    // Moves a registry's waiting callers into waiting and returns its tasks for cancelling.
    const auto takeRegistry = [&](Registry<Quendle::Identifier>& registry) {
        auto taken = registry.takeAll();
        waiting.insert(waiting.end(), taken.waiting.begin(), taken.waiting.end());
        return std::move(taken.tasks);
    };
    std::vector<Task> tasks;
    for (auto* box : { &m_projectsTasksBySource, &m_styleguidesTasksBySource, &m_focusBarrelsTasksBySource }) {
        for (auto& [source, task] : takeAll(*box))
            tasks.push_back(task);
    }
    // The observed styleguides' detail callers learn that those styleguides are gone.
    setObservedStyleguidesByIdentifier({});
    for (auto* registry : { &m_linkedProjectsRequests, &m_detailRequests, &m_componentSectionsRequests,
             &m_connectedComponentsRequests }) {
        auto taken = takeRegistry(*registry);
        tasks.insert(tasks.end(), taken.begin(), taken.end());
    }
    // Only the completions held in each follow-up's second member are collected.
    for (auto& [identifier, followUp] : std::exchange(m_connectedComponentsFollowUps, {}))
        waiting.insert(waiting.end(), followUp.second.begin(), followUp.second.end());
    // The lists are emptied; the old values returned by takeAll are discarded.
    takeAll(m_projectsBySource);
    takeAll(m_styleguidesBySource);
    takeAll(m_focusBarrelItemsBySource);
    takeAll(m_recentlyUnfocusedBarrelItemsBySource);
    m_linkedProjectsByStyleguideIdentifier.clear();
    m_ancestorConnectedComponents.clear();
    m_detailedIdentifiers.clear();
    invalidateLookupIndex();

    // Tasks are cancelled only after all state is cleared, so a list reply arriving afterwards
    // finds no token and returns.
    for (const auto& task : tasks) {
        if (task)
            task->cancel();
    }
    // Every collected caller is answered once, with Error::cancelled.
    answer(std::move(waiting), Error::cancelled());
}

} // namespace Moxary
