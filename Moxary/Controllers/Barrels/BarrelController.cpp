/*
 * Holds the core state of BarrelController: the per-source project, styleguide and focus lists
 * kept in Atomic boxes, the observed styleguides, and a lazily built identifier index over all of
 * them. It also fails waiting callers when barrels leave the lists. List writes go through
 * writeLists, which drops the index so the next barrel() lookup rebuilds it. The project and
 * styleguide setters then compare the old map with the new one and call forgetRemovedBarrel for
 * what vanished. removeSource tears down a source: for a workspace, the user's own barrels move to
 * the personal list, the rest is dropped, tasks are cancelled and waiting callers answered. Member
 * sorting, pin availability and the focus limit are here too.
 */
#include "BarrelController.h"

#include "Barrel+Additions.h"
#include "BarrelRequests.h"

#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/APIConfiguration.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

#include <algorithm>
#include <limits>

namespace Moxary {

const QString BarrelController::projectsDidChangeNotification
    = QStringLiteral("BarrelControllerProjectsDidChangeNotification");
const QString BarrelController::styleguidesDidChangeNotification
    = QStringLiteral("BarrelControllerStyleguidesDidChangeNotification");
const QString BarrelController::focusBarrelsDidChangeNotification
    = QStringLiteral("BarrelControllerFocusBarrelsDidChangeNotification");
const QString BarrelController::observedStyleguidesDidChangeNotification
    = QStringLiteral("BarrelControllerObservedStyleguidesDidChangeNotification");
const QString BarrelController::linkedProjectsDidChangeNotification
    = QStringLiteral("BarrelControllerLinkedProjectsDidChangeNotification");

namespace {

// Returns the barrels of `old` whose identifier is absent from `current`; a null `current` means
// the source's list disappeared, so every barrel counts as removed. Equal sizes short-cut to
// nothing removed: old [A,B,C] against current [A,C] gives [B], but against [A,C,D] it gives
// nothing.
template <typename Barrels>
std::vector<std::shared_ptr<Quendle::Barrel>> removedByIdentifier(
    const Barrels& old, const Barrels* current)
{
    std::vector<std::shared_ptr<Quendle::Barrel>> removed;
    if (current && current->size() == old.size())
        return removed;
    for (const auto& barrel : old) {
        const bool kept = current
            && std::any_of(current->begin(), current->end(),
                [&](const auto& other) { return other->identifier == barrel->identifier; });
        if (!kept)
            removed.push_back(barrel);
    }
    return removed;
}

// Works like removedByIdentifier but matches by object, so a fresh object carrying a known
// identifier counts as removing the old object.
template <typename Barrels>
std::vector<std::shared_ptr<Quendle::Barrel>> removedByObject(
    const Barrels& old, const Barrels* current)
{
    std::vector<std::shared_ptr<Quendle::Barrel>> removed;
    if (current && current->size() == old.size())
        return removed;
    for (const auto& barrel : old) {
        const bool kept = current && std::find(current->begin(), current->end(), barrel) != current->end();
        if (!kept)
            removed.push_back(barrel);
    }
    return removed;
}

// Every barrel held in a source's list carries that source.
template <typename Lists> void tagSources(const Lists& lists)
{
    for (const auto& [source, list] : lists) {
        for (const auto& barrel : list)
            setSource(*barrel, source);
    }
}

// Returns a pointer to the mapped value, or null, so callers can tell a missing source from an
// empty list.
template <typename Map, typename Key>
const typename Map::mapped_type* find(const Map& map, const Key& key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

// A null center falls back to the default one, and each Atomic box starts empty under its own
// name.
BarrelController::BarrelController(NotificationCenter* center)
    : m_center(center ? center : &NotificationCenter::defaultCenter())
    , m_projectsBySource({}, QStringLiteral("projectsBySource"))
    , m_styleguidesBySource({}, QStringLiteral("styleguidesBySource"))
    , m_focusBarrelItemsBySource({}, QStringLiteral("focusBarrelItemsBySource"))
    , m_recentlyUnfocusedBarrelItemsBySource({}, QStringLiteral("recentlyUnfocusedBarrelItemsBySource"))
    , m_projectsTasksBySource({}, QStringLiteral("projectsTasksBySource"))
    , m_styleguidesTasksBySource({}, QStringLiteral("styleguidesTasksBySource"))
    , m_focusBarrelsTasksBySource({}, QStringLiteral("focusBarrelsTasksBySource"))
    , m_projectsBlocksBySource({}, QStringLiteral("projectsBlocksBySource"))
    , m_styleguidesBlocksBySource({}, QStringLiteral("styleguidesBlocksBySource"))
    , m_focusBarrelsBlocksBySource({}, QStringLiteral("focusBarrelsBlocksBySource"))
{ }

BarrelController::~BarrelController() = default;

BarrelController& BarrelController::shared()
{
    // Never released: barrels and requests may still name it while the process ends.
    static auto* controller = new BarrelController();
    return *controller;
}

std::optional<BarrelController::Lookup> BarrelController::barrel(
    const Quendle::Identifier& identifier) const
{
    // The mutex guards only the index. The lists it reads are copies returned by their boxes, so
    // building the index holds none of their locks.
    std::lock_guard lock(m_lookupMutex);
    if (!m_lookupIndex) {
        // Built in lookup order: pinned items, then projects, then styleguides of every source,
        // then the observed styleguides; the first barrel of an identifier wins.
        std::unordered_map<Quendle::Identifier, Lookup> index;
        for (const auto& [source, items] : focusBarrelItemsBySource()) {
            for (const auto& item : items) {
                if (item.barrel)
                    index.try_emplace(item.barrel->identifier, Lookup { source, item.barrel });
            }
        }
        for (const auto& [source, projects] : projectsBySource()) {
            for (const auto& project : projects)
                index.try_emplace(project->identifier, Lookup { source, project });
        }
        for (const auto& [source, styleguides] : styleguidesBySource()) {
            for (const auto& styleguide : styleguides)
                index.try_emplace(styleguide->identifier, Lookup { source, styleguide });
        }
        // Observed styleguides are reported as personal, the same source
        // observedStyleguidesDidChange tags them with.
        for (const auto& [key, styleguide] : m_observedStyleguidesByIdentifier)
            index.try_emplace(key, Lookup { BarrelSource::personal(), styleguide });
        m_lookupIndex = std::move(index);
    }
    const auto it = m_lookupIndex->find(identifier);
    if (it == m_lookupIndex->end())
        return std::nullopt;
    // Returns a copy, so the caller's barrel stays alive even if the index is dropped and rebuilt.
    return it->second;
}

void BarrelController::invalidateLookupIndex() const
{
    std::lock_guard lock(m_lookupMutex);
    m_lookupIndex.reset();
}

// An empty map, with no source loaded at all, gives nullopt, while loaded but empty lists give an
// empty vector.
std::optional<std::vector<std::shared_ptr<Quendle::Project>>> BarrelController::allProjects() const
{
    const auto bySource = projectsBySource();
    if (bySource.empty())
        return std::nullopt;
    std::vector<std::shared_ptr<Quendle::Project>> projects;
    for (const auto& [source, list] : bySource)
        projects.insert(projects.end(), list.begin(), list.end());
    return projects;
}

std::shared_ptr<Quendle::Project> BarrelController::loadedProject(const QString& identifier) const
{
    const auto projects = allProjects();
    if (!projects)
        return nullptr;
    const auto found = std::find_if(projects->cbegin(), projects->cend(), [&](const auto& project) {
        // Null entries are skipped, and identifiers are compared as text through their raw value.
        return project && QString::fromStdString(project->identifier.rawValue) == identifier;
    });
    return found == projects->cend() ? nullptr : *found;
}

std::optional<std::vector<std::shared_ptr<Quendle::Styleguide>>>
BarrelController::allStyleguides() const
{
    const auto bySource = styleguidesBySource();
    // Returns nullopt only when neither lists nor observed styleguides exist. Observed styleguides
    // follow the list ones, so a styleguide held both ways appears twice.
    if (bySource.empty() && m_observedStyleguidesByIdentifier.empty())
        return std::nullopt;
    std::vector<std::shared_ptr<Quendle::Styleguide>> styleguides;
    for (const auto& [source, list] : bySource)
        styleguides.insert(styleguides.end(), list.begin(), list.end());
    for (const auto& [identifier, styleguide] : m_observedStyleguidesByIdentifier)
        styleguides.push_back(styleguide);
    return styleguides;
}

std::vector<std::shared_ptr<Quendle::BarrelMember>> BarrelController::sortedMembers(
    const Quendle::Barrel& barrel)
{
    // The cache is keyed by identifier and kept until dropSortedMembers runs, so a cached order is
    // returned even if the members changed without that call.
    if (const auto* cached = find(m_sortedMembersByIdentifier, barrel.identifier))
        return *cached;
    auto members = barrel.members();
    // A stable sort lets members that compare equal under memberPrecedes keep the order the barrel
    // holds them in.
    std::stable_sort(members.begin(), members.end(),
        [](const auto& x, const auto& y) { return memberPrecedes(*x, *y); });
    m_sortedMembersByIdentifier[barrel.identifier] = members;
    return members;
}

void BarrelController::dropSortedMembers(const Quendle::Identifier& identifier)
{
    m_sortedMembersByIdentifier.erase(identifier);
}

bool BarrelController::isDetailed(const Quendle::Identifier& identifier) const
{
    return m_detailedIdentifiers.contains(identifier);
}

void BarrelController::setProjectsBySource(BySource<ProjectList> projects)
{
    tagSources(projects);
    // Sources are tagged before the write, so every barrel carries its source once the map is
    // visible. std::exchange hands back the old map for the removal diff.
    auto old = writeLists(m_projectsBySource, [&](auto& value) { return std::exchange(value, std::move(projects)); });
    projectsBySourceDidChange(old);
}

void BarrelController::setStyleguidesBySource(BySource<StyleguideList> styleguides)
{
    tagSources(styleguides);
    auto old = writeLists(m_styleguidesBySource, 
        [&](auto& value) { return std::exchange(value, std::move(styleguides)); });
    styleguidesBySourceDidChange(old);
}

void BarrelController::setFocusBarrelItemsBySource(BySource<std::vector<FocusBarrelItem>> items)
{
    for (const auto& [source, list] : items) {
        for (const auto& item : list) {
            if (item.barrel)
                setSource(*item.barrel, source);
        }
    }
    // No removal diff runs for focus items; removeSource collects their barrels itself.
    writeLists(m_focusBarrelItemsBySource, [&](auto& value) { value = std::move(items); });
}

void BarrelController::modifyFocusBarrelItemsBySource(
    const std::function<void(BySource<std::vector<FocusBarrelItem>>&)>& change)
{
    auto items = focusBarrelItemsBySource();
    change(items);
    setFocusBarrelItemsBySource(std::move(items));
}

void BarrelController::modifyRecentlyUnfocusedBarrelItemsBySource(
    const std::function<void(BySource<UnfocusedItems>&)>& change)
{
    auto items = recentlyUnfocusedBarrelItemsBySource();
    change(items);
    // This is written straight to its box rather than through writeLists, because the lookup index
    // never reads this map.
    m_recentlyUnfocusedBarrelItemsBySource.mutate([&](auto& value) { value = std::move(items); });
}

void BarrelController::setObservedStyleguidesByIdentifier(
    ByIdentifier<std::shared_ptr<Quendle::Styleguide>> styleguides)
{
    // Observed styleguides are part of the lookup index, so the index is dropped before the
    // observer runs.
    auto old = std::exchange(m_observedStyleguidesByIdentifier, std::move(styleguides));
    invalidateLookupIndex();
    observedStyleguidesDidChange(old);
}

void BarrelController::addObservedStyleguide(const std::shared_ptr<Quendle::Styleguide>& styleguide)
{
    // A null styleguide, or an identifier already observed, changes nothing and posts nothing.
    if (!styleguide || m_observedStyleguidesByIdentifier.contains(styleguide->identifier))
        return;
    auto styleguides = m_observedStyleguidesByIdentifier;
    styleguides.emplace(styleguide->identifier, styleguide);
    setObservedStyleguidesByIdentifier(std::move(styleguides));
    // Posted after the setter, so observers see the new map; no index or child is sent.
    ModelChangeNotification::post(
        *m_center, observedStyleguidesDidChangeNotification, ChangeType::insert, {}, {}, this);
}

void BarrelController::removeObservedStyleguide(const Quendle::Styleguide& styleguide)
{
    if (!m_observedStyleguidesByIdentifier.contains(styleguide.identifier))
        return;
    auto styleguides = m_observedStyleguidesByIdentifier;
    styleguides.erase(styleguide.identifier);
    setObservedStyleguidesByIdentifier(std::move(styleguides));
    ModelChangeNotification::post(
        *m_center, observedStyleguidesDidChangeNotification, ChangeType::remove, {}, {}, this);
}

void BarrelController::postListChange(const QString& name, const BarrelSource& source,
    ChangeType type, std::optional<qint64> index, const QVariant& child,
    ChangeSource changeSource) const
{
    QVariantHash userInfo;
    // The change type and change source are always included, but index and child only when given,
    // so observers must treat those two as optional. The object is the interned source, so an
    // observer can listen to one source.
    userInfo.insert(QLatin1String(ModelChangeNotification::typeKey), static_cast<int>(type));
    if (index)
        userInfo.insert(QLatin1String(ModelChangeNotification::indexKey), *index);
    if (child.isValid())
        userInfo.insert(QLatin1String(ModelChangeNotification::childKey), child);
    userInfo.insert(QLatin1String(ModelChangeNotification::sourceKey), static_cast<int>(changeSource));
    userInfo.insert(QLatin1String(barrelSourceKey), QVariant::fromValue(source));
    m_center->post(name, BarrelSource::interned(source), userInfo);
}

void BarrelController::forgetRemovedBarrel(const Quendle::Barrel& barrel, bool componentSections)
{
    const Quendle::Identifier identifier = barrel.identifier;
    const Error error = barrelNotAvailableError(barrel);
    // Waiting callers get the not-available error before the request is cancelled. Dropping the
    // detailed mark then keeps a later fetch from being answered from the old details.
    answerWaiting(m_detailRequests, identifier, [&] { return error; });
    m_detailRequests.cancel(identifier);
    m_detailedIdentifiers.erase(identifier);
    // Only the project diff and removeSource pass true; styleguides pass false.
    if (componentSections) {
        answerWaiting(m_componentSectionsRequests, identifier, [&] { return error; });
        m_componentSectionsRequests.cancel(identifier);
    }
}

void BarrelController::projectsBySourceDidChange(const BySource<ProjectList>& old)
{
    const auto current = projectsBySource();
    // A newly loaded workspace arrives with its own list; nothing of the others went away.
    if (current.size() > old.size())
        return;
    // A source missing from the new map passes null, so all its projects count as removed;
    // projects are matched by identifier.
    for (const auto& [source, projects] : old) {
        for (const auto& removed : removedByIdentifier(projects, find(current, source)))
            forgetRemovedBarrel(*removed, true);
    }
}

void BarrelController::styleguidesBySourceDidChange(const BySource<StyleguideList>& old)
{
    const auto current = styleguidesBySource();
    if (current.size() > old.size())
        return;
    for (const auto& [source, styleguides] : old) {
        // Styleguides are matched by object, not by identifier.
        for (const auto& removed : removedByObject(styleguides, find(current, source)))
            forgetRemovedBarrel(*removed, false);
    }
}

void BarrelController::observedStyleguidesDidChange(
    const ByIdentifier<std::shared_ptr<Quendle::Styleguide>>& old)
{
    // Observed styleguides whose identifier left the map are forgotten, and every remaining one is
    // then tagged personal.
    for (const auto& [identifier, styleguide] : old) {
        if (!m_observedStyleguidesByIdentifier.contains(identifier))
            forgetRemovedBarrel(*styleguide, false);
    }
    for (const auto& [identifier, styleguide] : m_observedStyleguidesByIdentifier)
        setSource(*styleguide, BarrelSource::personal());
}

BarrelPinStatus BarrelController::pinStatus(const Quendle::Barrel& barrel) const
{
    // Only active barrels of a workspace can be pinned; a barrel with no source is treated like a
    // personal one.
    if (barrel.status != Quendle::Barrel::Status::active)
        return BarrelPinStatus::unavailable();
    const auto barrelSource = source(barrel);
    if (!barrelSource || barrelSource->isPersonal())
        return BarrelPinStatus::unavailable();
    // Pinned means the source's focus list holds an item with the same identifier, not necessarily
    // the same object.
    const bool isPinned = m_focusBarrelItemsBySource.read([&](const auto& bySource) {
        const auto* items = find(bySource, *barrelSource);
        return items && std::any_of(items->begin(), items->end(), [&](const auto& item) {
            return item.barrel && item.barrel->identifier == barrel.identifier;
        });
    });
    if (isPinned)
        return BarrelPinStatus::available(BarrelPinStatus::AvailabilityState::pinned);
    // Otherwise pinning is offered, but disabled at the limit; for example, six items under the
    // default limit of 6 give disabled.
    return BarrelPinStatus::available(isFocusLimitReached(*barrelSource)
            ? BarrelPinStatus::AvailabilityState::disabled
            : BarrelPinStatus::AvailabilityState::canPin);
}

bool BarrelController::isFocusLimitReached(const BarrelSource& source) const
{
    const auto count = m_focusBarrelItemsBySource.read([&](const auto& bySource) {
        const auto* items = find(bySource, source);
        return items ? std::optional<std::size_t>(items->size()) : std::nullopt;
    });
    // A source whose focus list is not loaded counts as full.
    return !count || static_cast<std::int64_t>(*count) >= focusItemLimit();
}

int BarrelController::focusItemLimit()
{
    constexpr int defaultLimit = 6;
    const auto configuration = APIConfigurationController::shared().configuration();
    if (!configuration || !configuration->quantityCount)
        return defaultLimit;
    // The configured count is clamped into int range, so a negative value gives 0, which makes
    // every focus list full.
    return static_cast<int>(std::clamp<std::int64_t>(
        configuration->quantityCount->focusItem, 0, std::numeric_limits<int>::max()));
}

QString BarrelController::archivedBarrelsExplanation(bool isStyleguide, const BarrelSource& source)
{
    const QString kind = isStyleguide ? QStringLiteral("styleguide") : QStringLiteral("project");
    if (source.isPersonal()) {
        return QStringLiteral("These ") + kind
            + QStringLiteral("s are not accessible by invited users.\nOwners and admins can "
                             "re-activate them anytime from the ")
            + kind + QStringLiteral(" settings menu.");
    }
    return QStringLiteral("These ") + kind
        + QStringLiteral("s are not accessible by members.\nEditors or higher can re-activate "
                         "them anytime from the ")
        + kind + QStringLiteral(" settings menu.");
}

namespace {

bool hasMember(const Quendle::Barrel& barrel, const std::optional<Quendle::Identifier>& user)
{
    // A missing user identifier matches nobody, and null members or members without a user are
    // skipped.
    return user && std::any_of(barrel.members().begin(), barrel.members().end(), [&](const auto& m) {
        return m && m->user && m->user->identifier == *user;
    });
}

// Moves the signed-in user's barrels of `source` to the end of the personal list in one write
// (the personal list is read inside it) and returns the barrels that are dropped.
template <typename List>
std::vector<std::shared_ptr<Quendle::Barrel>> moveMemberBarrelsToPersonal(
    Atomic<BarrelController::BySource<List>>& box, const BarrelSource& source,
    const std::optional<Quendle::Identifier>& user, bool& hadList)
{
    const auto list = box.read([&](const auto& bySource) {
        const auto* found = find(bySource, source);
        return found ? std::optional<List>(*found) : std::nullopt;
    });
    // hadList tells removeSource whether to post a reload for the source.
    hadList = list.has_value();
    std::vector<std::shared_ptr<Quendle::Barrel>> dropped;
    if (!list)
        return dropped;
    List kept;
    for (const auto& barrel : *list) {
        if (hasMember(*barrel, user))
            kept.push_back(barrel);
        else
            dropped.push_back(barrel);
    }
    // Kept barrels are tagged personal before the personal list is written. The source's own list
    // is left in place here and is erased later by removeSource.
    for (const auto& barrel : kept)
        setSource(*barrel, BarrelSource::personal());
    // operator[] creates the personal list when it was not loaded, so kept barrels always get a
    // list.
    box.mutate([&](auto& bySource) {
        auto& personal = bySource[BarrelSource::personal()];
        personal.insert(personal.end(), kept.begin(), kept.end());
    });
    return dropped;
}

template <typename Value>
void failAll(Atomic<BarrelController::BySource<std::vector<Value>>>& box,
    const BarrelSource& source, const Error& error)
{
    // The callers are taken out inside the write and answered only after mutate returns, so the
    // completions run outside it.
    answer(box.mutate([&](auto& bySource) {
        auto node = bySource.extract(source);
        return node.empty() ? std::vector<Value>() : std::move(node.mapped());
    }),
        error);
}

void cancelSourceTask(
    Atomic<BarrelController::BySource<BarrelController::Task>>& box, const BarrelSource& source)
{
    // The task is taken out inside the write and cancelled after it; a source without a task gives
    // an empty one, and nothing is cancelled.
    const auto task = box.mutate([&](auto& bySource) {
        auto node = bySource.extract(source);
        return node.empty() ? BarrelController::Task() : node.mapped();
    });
    if (task)
        task->cancel();
}

} // namespace

void BarrelController::removeSource(const BarrelSource& source)
{
    std::vector<std::shared_ptr<Quendle::Barrel>> dropped;
    // For a workspace, the signed-in user's barrels are copied into the personal list before the
    // workspace lists are erased below.
    if (!source.isPersonal()) {
        const auto& signedIn = UserController::shared().user();
        const std::optional<Quendle::Identifier> user
            = signedIn ? std::optional(signedIn->user.identifier) : std::nullopt;
        bool hadList = false;
        auto projects = moveMemberBarrelsToPersonal(m_projectsBySource, source, user, hadList);
        // moveMemberBarrelsToPersonal writes the box directly rather than through writeLists, so
        // the index is dropped here by hand.
        invalidateLookupIndex();
        dropped.insert(dropped.end(), projects.begin(), projects.end());
        if (hadList)
            postListChange(projectsDidChangeNotification, source, ChangeType::reload);
        auto styleguides = moveMemberBarrelsToPersonal(m_styleguidesBySource, source, user, hadList);
        invalidateLookupIndex();
        dropped.insert(dropped.end(), styleguides.begin(), styleguides.end());
        if (hadList)
            postListChange(styleguidesDidChangeNotification, source, ChangeType::reload);
    }
    // The focus items are taken out and kept, so their barrels can be checked against the lists at
    // the end.
    const auto focusItems = writeLists(m_focusBarrelItemsBySource, [&](auto& bySource) {
        auto node = bySource.extract(source);
        return node.empty() ? std::vector<FocusBarrelItem>() : std::move(node.mapped());
    });
    if (source.isPersonal()) {
        // For the personal space, every barrel of both lists is dropped, since nothing is moved
        // anywhere.
        const auto takeList = [&](auto& box) {
            auto node = box.mutate([&](auto& bySource) { return bySource.extract(source); });
            if (!node.empty())
                dropped.insert(dropped.end(), node.mapped().begin(), node.mapped().end());
        };
        takeList(m_projectsBySource);
        takeList(m_styleguidesBySource);
    } else {
        // These are erased through writeLists, which drops the index but runs no removal diff.
        writeLists(m_projectsBySource, [&](auto& bySource) { bySource.erase(source); });
        writeLists(m_styleguidesBySource, [&](auto& bySource) { bySource.erase(source); });
    }
    m_recentlyUnfocusedBarrelItemsBySource.mutate([&](auto& bySource) { bySource.erase(source); });
    invalidateLookupIndex();

    // The writes above run no change observer, so nobody else tells the waiting callers.
    const Error error = Error::cancelled();
    // List tasks are cancelled first; all callers waiting on the source's lists are then answered
    // with a cancellation error.
    cancelSourceTask(m_projectsTasksBySource, source);
    cancelSourceTask(m_styleguidesTasksBySource, source);
    cancelSourceTask(m_focusBarrelsTasksBySource, source);
    failAll(m_projectsBlocksBySource, source, error);
    failAll(m_styleguidesBlocksBySource, source, error);
    failAll(m_focusBarrelsBlocksBySource, source, error);
    for (const auto& item : focusItems) {
        if (item.barrel)
            dropped.push_back(item.barrel);
    }
    // A barrel still loaded under another source keeps its requests.
    for (const auto& removed : dropped) {
        // This runs after every list was written, so a member barrel now in the personal list, or
        // one held by another source's list, is still found and keeps its requests.
        if (!barrel(removed->identifier))
            forgetRemovedBarrel(*removed, true);
    }
}

bool memberPrecedes(const Quendle::BarrelMember& x, const Quendle::BarrelMember& y)
{
    using Status = Quendle::User::Status;
    // Roles decide only when both are set and differ, and the higher rank sorts first; for
    // example, ranks 3 and 1 put x first.
    if (x.role && y.role && *x.role != *y.role)
        return Quendle::rank(*x.role) > Quendle::rank(*y.role);
    const auto xStatus = x.user ? x.user->status : std::nullopt;
    const auto yStatus = y.user ? y.user->status : std::nullopt;
    // A missing status on either side makes the pair equal, leaving the stable sort's order.
    if (!xStatus || !yStatus)
        return false;
    const auto isRegistered = [](Status status) { return status != Status::invited; };
    // Two registered users with usernames sort by username descending, so "b" comes before "a".
    // When either has no username, the pair falls through to the status comparison.
    if (isRegistered(*xStatus) && isRegistered(*yStatus) && x.user->username && y.user->username)
        return *y.user->username < *x.user->username;
    if (*xStatus == Status::invited && *yStatus == Status::invited)
        return y.user->email < x.user->email;
    // Mixed statuses, and registered users without usernames, order by the status enum's value,
    // larger first.
    return static_cast<int>(*xStatus) > static_cast<int>(*yStatus);
}

} // namespace Moxary
