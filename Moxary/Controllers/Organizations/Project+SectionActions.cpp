/*
 * Keeps a project's section tree consistent and mirrors section edits to the service. The tree is
 * held in a root identifier list, per-section child lists, an identifier-to-section map and
 * per-section screen lists. The local helpers change that model and post section or tree
 * notifications through the context's center. The request functions apply their change locally
 * first, then send it through the context's client or the shared one. On an error they run an undo
 * closure, but only while the project still exists. Most requests refuse sections with local
 * identifiers; createSection swaps in the identifier the service returns.
 */
#include "Project+SectionActions.h"

#include "ModelParameters.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/Project+Additions.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Screens/Project+ScreenModelUpdates.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Foundation/ModelChangeNotification.h>

#include <Quendle/ComponentSection.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>
#include <Quendle/Version.h>

#include <QUrl>

#include <algorithm>
#include <unordered_set>

namespace Moxary {

namespace {

using Identifiers = std::vector<Quendle::Identifier>;
using SectionPointer = std::shared_ptr<Quendle::Section>;

// Key path posted whenever a section's screen list changes.
const QString screenIdentifiersKeyPath = QStringLiteral("screenIdentifiers");

qsizetype countOf(const auto& list)
{
    return static_cast<qsizetype>(list.size());
}

// Clamps to [0, count], so count appends and a negative index means the front. Example: index 7
// into 3 elements gives 3.
qsizetype clamped(qsizetype index, qsizetype count)
{
    return std::clamp<qsizetype>(index, 0, count);
}

std::optional<qsizetype> indexOf(const Identifiers& list, const Quendle::Identifier& identifier)
{
    const auto it = std::find(list.begin(), list.end(), identifier);
    return it == list.end() ? std::nullopt : std::optional<qsizetype>(it - list.begin());
}

bool containsAny(const Identifiers& list, const Identifiers& identifiers)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& identifier) {
        return std::find(identifiers.begin(), identifiers.end(), identifier) != identifiers.end();
    });
}

// Removes only the first occurrence of each identifier. Example: list [a, b, a] with identifiers
// [a] becomes [b, a].
void eraseFirstOccurrences(Identifiers& list, const Identifiers& identifiers)
{
    for (const auto& identifier : identifiers) {
        if (const auto at = indexOf(list, identifier))
            list.erase(list.begin() + *at);
    }
}

// A missing list is created holding just the identifier, whatever the index.
void insertClamped(std::optional<Identifiers>& list, qsizetype index, const Quendle::Identifier& identifier)
{
    if (!list)
        list = Identifiers { identifier };
    else
        list->insert(list->begin() + clamped(index, countOf(*list)), identifier);
}

SectionPointer lookUp(const Quendle::Project& project, const Quendle::Identifier& identifier)
{
    const auto& sections = project.sectionsByIdentifier();
    if (!sections)
        return nullptr;
    const auto it = sections->find(identifier);
    return it == sections->end() ? nullptr : it->second;
}

// Membership is checked by identifier, not by object: a different section object with the same
// identifier counts as held.
bool holds(const Quendle::Project& project, const Quendle::Section& section)
{
    const auto& sections = project.sectionsByIdentifier();
    return sections && !sections->empty() && sections->contains(section.identifier);
}

// Posts sectionDidChange with the section as object and the changed property's key path.
void postSectionChange(const ProjectSectionContext& context, const QString& keyPath, const Quendle::Section& section,
    ChangeSource source = ChangeSource::unspecified)
{
    ModelChangeNotification::post(context.center, ScreenNotification::sectionDidChange, QStringList { keyPath }, &section, source);
}

// Posts projectSectionsDidChange with the project as object; the child is passed as a raw pointer
// wrapped in a QVariant.
void postTreeChange(const ProjectSectionContext& context, const Quendle::Project& project, ChangeType type,
    std::optional<qint64> index, const QVariant& child, ChangeSource source = ChangeSource::unspecified)
{
    ModelChangeNotification::post(
        context.center, BarrelController::projectSectionsDidChangeNotification, type, index, child, &project, source);
}

QVariant childOf(const void* object)
{
    return QVariant::fromValue(object);
}

// The list holding the section's identifier: its parent's when the parent is in the map, the
// root list otherwise.
std::optional<Identifiers>* siblingList(Quendle::Project& project, const Quendle::Section& section)
{
    // A parent identifier whose section is not in the map falls back to the root list.
    if (section.parentSectionIdentifier) {
        if (const auto parent = lookUp(project, *section.parentSectionIdentifier))
            return &parent->sectionIdentifiers;
    }
    return &project.rootSectionIdentifiers;
}

// The section that precedes a removed one in the flattened order: the deepest last descendant
// of `start`. Nothing when a looked-up identifier is missing; a cycle ends the descent.
SectionPointer deepestLast(const Quendle::Project& project, SectionPointer start)
{
    std::unordered_set<const Quendle::Section*> visited;
    // When a section comes up a second time, the loop stops and that section is returned.
    while (start && visited.insert(start.get()).second) {
        if (!start->sectionIdentifiers || start->sectionIdentifiers->empty())
            return start;
        start = lookUp(project, start->sectionIdentifiers->back());
    }
    return start;
}

NetworkClient& clientOf(const ProjectSectionContext& context)
{
    // A context without a client uses the shared one.
    return context.client ? *context.client : NetworkClient::shared();
}

QString segment(const Quendle::Identifier& identifier)
{
    return NetworkClient::pathSegment(identifier.rawValue);
}

// The project is held weakly, so a pending request does not keep it alive. The undo runs only on
// error and only while the project exists; the completion runs in every case.
ProjectSectionRequest sendChange(const ProjectSectionContext& context, const NetworkClient::RequestDescription& description,
    const std::shared_ptr<Quendle::Project>& project, std::function<void(Quendle::Project&)> undo,
    ProjectSectionCompletion completion)
{
    std::weak_ptr<Quendle::Project> held = project;
    return clientOf(context).send(description, context.replyContext,
        [held, undo = std::move(undo), completion = std::move(completion)](std::optional<Error> error) {
            if (error) {
                if (const auto project = held.lock())
                    undo(*project);
            }
            if (completion)
                completion(error);
        });
}

// Whether `candidate` is the section itself or lies below it.
bool isWithin(const Quendle::Project& project, const Quendle::Identifier& candidate, const Quendle::Section& section)
{
    std::unordered_set<Quendle::Identifier> visited;
    std::optional<Quendle::Identifier> current = candidate;
    // Walks up the parent chain from the candidate. A missing section or a repeated identifier
    // ends the walk with false.
    while (current && visited.insert(*current).second) {
        if (*current == section.identifier)
            return true;
        const auto found = lookUp(project, *current);
        current = found ? found->parentSectionIdentifier : std::nullopt;
    }
    return false;
}

// Sub-sections go back into the map only, without notification, because their parents' child lists
// still name them. The section then returns to its sibling list at its former index with an insert
// notification. Because insertSection strips its screens from other sections, screens handed to a
// neighbour come back too.
void reinsertRemoved(Quendle::Project& project, const SectionPointer& section, const RemovedSection& removed,
    const ProjectSectionContext& context)
{
    for (const auto& subsection : removed.subsections)
        insertSection(project, subsection, 0, true, false, context);
    insertSection(project, section, removed.index, false, true, context);
}

} // namespace

// Only a root section at the front of the root list counts; a nested section is never first.
bool isFirst(const Quendle::Section& section)
{
    const auto project = section.project();
    if (!project || !project->rootSectionIdentifiers || project->rootSectionIdentifiers->empty())
        return false;
    return project->rootSectionIdentifiers->front() == section.identifier;
}

// Before storing, strips the section's screens from every other section so that no two sections
// list the same screen; each affected section gets its own notification. Example: the section
// lists [s1, s2] and another lists [s2, s3]; the other becomes [s3].
void insertSection(Quendle::Project& project, const SectionPointer& section, qsizetype index, bool skipsParentList,
    bool notify, const ProjectSectionContext& context)
{
    if (!section || !project.sectionsByIdentifier())
        return;
    if (!section->screenIdentifiers.empty()) {
        for (const auto& [identifier, other] : *project.sectionsByIdentifier()) {
            if (other == section || !containsAny(other->screenIdentifiers, section->screenIdentifiers))
                continue;
            std::erase_if(other->screenIdentifiers, [&](const auto& screen) {
                return std::find(section->screenIdentifiers.begin(), section->screenIdentifiers.end(), screen)
                    != section->screenIdentifiers.end();
            });
            postSectionChange(context, screenIdentifiersKeyPath, *other);
        }
    }
    // skipsParentList leaves the sibling list untouched, for sections whose parent already names
    // them.
    if (!skipsParentList)
        insertClamped(*siblingList(project, *section), index, section->identifier);
    // Stores the section under its identifier, replacing any entry with that key.
    project.modifySectionsByIdentifier([&](auto& sections) { (*sections)[section->identifier] = section; });
    if (notify)
        postTreeChange(context, project, ChangeType::insert, std::nullopt, childOf(section.get()));
}

// Inserts without per-section notifications, then posts one change: an insert carrying the index
// for a single section, otherwise a reload.
void insertSections(Quendle::Project& project, const std::vector<std::pair<SectionPointer, qsizetype>>& sections,
    const ProjectSectionContext& context)
{
    if (sections.empty() || !project.sectionsByIdentifier())
        return;
    for (const auto& [section, index] : sections)
        insertSection(project, section, index, false, false, context);
    if (sections.size() == 1)
        postTreeChange(context, project, ChangeType::insert, sections.front().second, childOf(sections.front().first.get()));
    else
        postTreeChange(context, project, ChangeType::reload, std::nullopt, {});
}

// Returns the section's former position and, when includesSubsections is set, its flattened
// sub-sections, so reinsertRemoved can rebuild the tree.
std::optional<RemovedSection> removeSection(Quendle::Project& project, const SectionPointer& section, bool notify,
    bool keepsScreens, bool includesSubsections, const ProjectSectionContext& context)
{
    if (!section || !holds(project, *section))
        return std::nullopt;
    auto* list = siblingList(project, *section);
    // The position is taken before the map entry goes away. If the section is absent from its
    // sibling list, the map entry is still erased and nothing is returned.
    const auto position = *list ? indexOf(**list, section->identifier) : std::nullopt;
    project.modifySectionsByIdentifier([&](auto& sections) { sections->erase(section->identifier); });
    if (!position)
        return std::nullopt;
    // The parent is still in the map: only the section itself left it.
    list = siblingList(project, *section);
    // Erases only when the slot at the recorded position still holds this identifier.
    if (*list && *position < countOf(**list) && (**list)[*position] == section->identifier)
        (*list)->erase((*list)->begin() + *position);

    RemovedSection removed { *position, {} };
    Identifiers screens = section->screenIdentifiers;
    // Sub-sections leave the map only, and their screens join the ones to hand on. The section
    // keeps its own child list and screen list, which the undo paths rely on.
    if (includesSubsections) {
        removed.subsections = flattenedSections(section->sectionIdentifiers.value_or(Identifiers {}),
            *project.sectionsByIdentifier());
        for (const auto& subsection : removed.subsections) {
            screens.insert(screens.end(), subsection->screenIdentifiers.begin(), subsection->screenIdentifiers.end());
            project.modifySectionsByIdentifier([&](auto& sections) { sections->erase(subsection->identifier); });
        }
    }
    // Handed-on screens go to the section just above in flattened order: the deepest last
    // descendant of the preceding sibling, or the parent when the section was first. A first root
    // section hands them to no one. Example: siblings [A, B], removing B at 1 gives them to A's
    // last descendant.
    if (keepsScreens && !screens.empty()) {
        SectionPointer receiver;
        const auto& siblings = **list;
        const bool hasParent = section->parentSectionIdentifier && lookUp(project, *section->parentSectionIdentifier);
        if (*position >= 1 && *position - 1 < countOf(siblings))
            receiver = deepestLast(project, lookUp(project, siblings[*position - 1]));
        else if (hasParent)
            receiver = lookUp(project, *section->parentSectionIdentifier);
        if (receiver)
            addScreenIdentifiers(project, screens, *receiver, 0, true, context);
    }
    // The payload lists the removed sub-sections only; the removed section itself and its index
    // are not sent.
    if (notify) {
        QVariantList subsections;
        for (const auto& subsection : removed.subsections)
            subsections.append(childOf(subsection.get()));
        // One element: the list of the removed sub-sections.
        QVariantList child;
        child.append(QVariant(subsections));
        postTreeChange(context, project, ChangeType::remove, std::nullopt, QVariant(child));
    }
    return removed;
}

// Renames in place: the sibling-list slot, then the map key, then the section's own field,
// followed by a reload notification with the given source. The parent's list is tried first, then
// the root list.
void updateIdentifier(Quendle::Project& project, Quendle::Section& section, const Quendle::Identifier& identifier,
    ChangeSource source, const ProjectSectionContext& context)
{
    if (section.identifier == identifier)
        return;
    const auto old = section.identifier;
    std::optional<Identifiers>* list = nullptr;
    if (section.parentSectionIdentifier) {
        const auto parent = lookUp(project, *section.parentSectionIdentifier);
        if (parent && parent->sectionIdentifiers && indexOf(*parent->sectionIdentifiers, old))
            list = &parent->sectionIdentifiers;
    }
    if (!list && project.rootSectionIdentifiers && indexOf(*project.rootSectionIdentifiers, old))
        list = &project.rootSectionIdentifiers;
    if (list) {
        // Safe to dereference: the list was chosen only after the old identifier was found in it.
        const auto at = *indexOf(**list, old);
        (**list)[at] = identifier;
    }
    if (project.sectionsByIdentifier()) {
        project.modifySectionsByIdentifier([&](auto& sections) {
            // Moving the map node keeps the same section object under the new key.
            auto node = sections->extract(old);
            if (!node.empty()) {
                node.key() = identifier;
                sections->insert(std::move(node));
            }
        });
    }
    section.identifier = identifier;
    postTreeChange(context, project, ChangeType::reload, std::nullopt, childOf(&section), source);
}

// Returns false, with no notification, when the name is unchanged or the section is not in the
// map; updateText relies on this to decide whether to send.
bool updateName(Quendle::Project& project, Quendle::Section& section, const std::string& name, ChangeSource source,
    const ProjectSectionContext& context)
{
    if (section.name == name || !holds(project, section))
        return false;
    section.name = name;
    postSectionChange(context, QStringLiteral("name"), section, source);
    return true;
}

bool updateDescription(Quendle::Project& project, Quendle::Section& section,
    const std::optional<std::string>& description, ChangeSource source, const ProjectSectionContext& context)
{
    if (section.description == description || !holds(project, section))
        return false;
    section.description = description;
    postSectionChange(context, QStringLiteral("description"), section, source);
    return true;
}

// Removes the first occurrence of each screen from every section, including the target, then
// inserts the block at the index clamped to the shortened list. Example: target [a, b, c] with [c]
// moved to 0 becomes [c, a, b].
void moveScreens(Quendle::Project& project, const Identifiers& screens, qsizetype index, Quendle::Section& section,
    bool notify, const ProjectSectionContext& context)
{
    if (!holds(project, section))
        return;
    for (const auto& [identifier, other] : *project.sectionsByIdentifier())
        eraseFirstOccurrences(other->screenIdentifiers, screens);
    auto& list = section.screenIdentifiers;
    list.insert(list.begin() + clamped(index, countOf(list)), screens.begin(), screens.end());
    if (notify)
        postSectionChange(context, screenIdentifiersKeyPath, section);
}

// Without loaded screens the section's list is simply replaced by `screens`. Otherwise the list is
// rebuilt from loaded screens only: identifiers that are not loaded are dropped, and new screens
// already listed are skipped.
bool addScreenIdentifiers(Quendle::Project& project, const Identifiers& screens, Quendle::Section& section,
    qsizetype index, bool ordersByRequest, const ProjectSectionContext& context)
{
    if (!holds(project, section))
        return false;
    const auto& loaded = project.screensByIdentifier();
    if (!loaded) {
        section.screenIdentifiers = screens;
    } else {
        std::vector<std::shared_ptr<Quendle::Screen>> current;
        for (const auto& identifier : section.screenIdentifiers) {
            if (const auto it = loaded->find(identifier); it != loaded->end())
                current.push_back(it->second);
        }
        for (const auto& identifier : screens) {
            const auto it = loaded->find(identifier);
            if (it == loaded->end() || indexOf(section.screenIdentifiers, identifier))
                continue;
            const auto& screen = it->second;
            auto at = current.end();
            // The index is not advanced, so several screens inserted at one index end up reversed.
            // Example: adding [x, y] at 0 gives [y, x, ...].
            if (!ordersByRequest) {
                at = current.begin() + clamped(index, countOf(current));
            } else if (const auto& request = screen->requestProperties()) {
                // Ordered by request: a screen goes before the first screen of the same request
                // with a higher index. Otherwise it is appended, and so is any screen without
                // request properties.
                at = std::find_if(current.begin(), current.end(), [&](const auto& other) {
                    const auto& mine = other->requestProperties();
                    return mine && mine->identifier == request->identifier && mine->index > request->index;
                });
            }
            current.insert(at, screen);
        }
        section.screenIdentifiers.clear();
        for (const auto& screen : current)
            section.screenIdentifiers.push_back(screen->identifier());
    }
    // Posted whenever the section is held, even if no screen was added.
    postSectionChange(context, screenIdentifiersKeyPath, section);
    return true;
}

// Pairs screens with indexes up to the shorter of the two lists. A screen is kept only if the
// loaded map holds that very object. All kept screens are removed first, then inserted one by one,
// so each index counts positions in the list as it grows again.
void reorderScreens(Quendle::Project& project, const std::vector<std::shared_ptr<Quendle::Screen>>& screens,
    const std::vector<qsizetype>& indexes, Quendle::Section& section, const ProjectSectionContext& context)
{
    const auto& loaded = project.screensByIdentifier();
    if (!loaded)
        return;
    std::vector<std::pair<Quendle::Identifier, qsizetype>> kept;
    for (std::size_t i = 0; i < screens.size() && i < indexes.size(); ++i) {
        const auto& screen = screens[i];
        if (!screen)
            continue;
        const auto it = loaded->find(screen->identifier());
        if (it != loaded->end() && it->second == screen)
            kept.emplace_back(screen->identifier(), indexes[i]);
    }
    Identifiers identifiers;
    for (const auto& [identifier, index] : kept)
        identifiers.push_back(identifier);
    eraseFirstOccurrences(section.screenIdentifiers, identifiers);
    for (const auto& [identifier, index] : kept) {
        // Inserts into the map's section with this identifier, which may be another object than
        // `section`; each insertion posts its own notification.
        const auto target = lookUp(project, section.identifier);
        if (!target)
            continue;
        auto& list = target->screenIdentifiers;
        list.insert(list.begin() + clamped(index, countOf(list)), identifier);
        postSectionChange(context, screenIdentifiersKeyPath, *target);
    }
}

// Does nothing, and posts nothing, when the section lists none of the screens.
void removeScreenIdentifiers(
    const Identifiers& screens, Quendle::Section& section, bool notify, const ProjectSectionContext& context)
{
    if (!containsAny(section.screenIdentifiers, screens))
        return;
    eraseFirstOccurrences(section.screenIdentifiers, screens);
    if (notify)
        postSectionChange(context, screenIdentifiersKeyPath, section);
}

// For each screen, finds the first section in tree order that lists it and records the section and
// position. Sections present only in the map come after the tree in map order. Screens listed
// nowhere give no placement.
std::vector<ScreenPlacement> screenPlacements(
    const Quendle::Project& project, const Identifiers& screens, bool includesLocalSections)
{
    std::vector<ScreenPlacement> result;
    const auto& sections = project.sectionsByIdentifier();
    if (!sections)
        return result;
    // The map has no order of its own; the tree's order makes "the first section" well defined.
    std::vector<SectionPointer> ordered
        = flattenedSections(project.rootSectionIdentifiers.value_or(Identifiers {}), *sections);
    for (const auto& [identifier, section] : *sections) {
        if (std::find(ordered.begin(), ordered.end(), section) == ordered.end())
            ordered.push_back(section);
    }
    for (const auto& screen : screens) {
        for (const auto& section : ordered) {
            if (!includesLocalSections && section->identifier.isLocal())
                continue;
            if (const auto at = indexOf(section->screenIdentifiers, screen)) {
                result.push_back({ screen, section->identifier, *at });
                break;
            }
        }
    }
    return result;
}

// Inserts each screen at its recorded index, clamped, in placement order; sections no longer in
// the map are skipped. It does not remove the screens from where they are now, so callers do that
// first.
void restoreScreenPlacements(
    Quendle::Project& project, const std::vector<ScreenPlacement>& placements, const ProjectSectionContext& context)
{
    for (const auto& placement : placements) {
        const auto section = lookUp(project, placement.sectionIdentifier);
        if (!section)
            continue;
        auto& list = section->screenIdentifiers;
        list.insert(list.begin() + clamped(placement.index, countOf(list)), placement.screenIdentifier);
        postSectionChange(context, screenIdentifiersKeyPath, *section);
    }
}


// Reported when the source project is gone by the time a transfer reply arrives.
Error transferSourceUnavailableError()
{
    return Error::findingFailed(QStringLiteral("source project"));
}

// Creates the section locally at once, then POSTs it. On failure or a reply without an identifier,
// the local insert is undone and the error logged. On success the local identifier is replaced
// with the service's.
ProjectSectionRequest createSection(const std::shared_ptr<Quendle::Project>& project, const SectionPointer& section,
    qsizetype index, const ProjectSectionContext& context,
    std::function<void(const std::optional<Quendle::Identifier>&, const std::optional<Error>&)> completion)
{
    if (!project || !section)
        return std::nullopt;
    // The body is encoded before insertSection runs.
    auto body = modelParameters(*section, "Encoding Section model failed.");
    body.insert(QStringLiteral("index"), index);
    // Screens taken from a section not yet created on the service go back there too.
    const auto placements = screenPlacements(*project, section->screenIdentifiers, true);
    // Placements must be captured before this call, because insertSection strips the section's
    // screens from the sections that held them.
    insertSection(*project, section, index, false, true, context);

    std::weak_ptr<Quendle::Project> held = project;
    // Removes only the section, without handing screens on, then puts the captured screens back
    // where they were.
    const auto fail = [held, section, placements, context](const Error& error, const auto& completion) {
        if (const auto project = held.lock()) {
            removeSection(*project, section, true, false, false, context);
            restoreScreenPlacements(*project, placements, context);
        }
        if (completion)
            completion(std::nullopt, error);
        Logger::log(Logger::Level::error, error.localizedDescription().value_or(QString()));
    };
    return clientOf(context).send<std::shared_ptr<Quendle::Section::Partial>>(
        { .method = "POST",
            .path = QStringLiteral("v2/projects/") + segment(project->identifier) + QStringLiteral("/sections"),
            .parameters = body },
        partialResponseDecoder<Quendle::Section::Partial>(QStringLiteral("Section.Partial")), context.replyContext,
        [held, section, fail, context, completion = std::move(completion)](
            NetworkResult<std::shared_ptr<Quendle::Section::Partial>> result) {
            if (const auto* error = std::get_if<Error>(&result))
                return fail(*error, completion);
            // A success without an identifier is treated as a failure, so the optimistic insert is
            // rolled back.
            const auto& identifier = std::get<0>(result)->identifier;
            if (!identifier)
                return fail(Error::findingFailed(QStringLiteral("partial section identifier")), completion);
            if (const auto project = held.lock())
                updateIdentifier(*project, *section, *identifier, ChangeSource::api, context);
            if (completion)
                completion(identifier, std::nullopt);
        });
}

namespace {

// Shared by the name and description updates. The key chooses the field and is also the body
// parameter. A local section or an unchanged value sends nothing and returns no request.
ProjectSectionRequest updateText(const std::shared_ptr<Quendle::Project>& project, const SectionPointer& section,
    const char* key, const std::string& value, const ProjectSectionContext& context,
    ProjectSectionCompletion completion)
{
    if (!project || !section || section->identifier.isLocal())
        return std::nullopt;
    const bool naming = std::string_view(key) == "name";
    // The former values are captured before the local change so the undo can restore them.
    const auto formerName = section->name;
    const auto formerDescription = section->description;
    const bool changed = naming ? updateName(*project, *section, value, ChangeSource::api, context)
                                : updateDescription(*project, *section, value, ChangeSource::api, context);
    if (!changed)
        return std::nullopt;
    return sendChange(context,
        { .method = "PUT",
            .path = QStringLiteral("projects/") + segment(project->identifier) + QStringLiteral("/sections/")
                + segment(section->identifier),
            .parameters = NetworkClient::Parameters { { QLatin1String(key), QString::fromStdString(value) } } },
        project,
        [section, naming, value, formerName, formerDescription, context](Quendle::Project& project) {
            // Only while the value sent still stands: a later change is not overwritten.
            if (naming && section->name == value)
                updateName(project, *section, formerName, ChangeSource::api, context);
            if (!naming && section->description == value)
                updateDescription(project, *section, formerDescription, ChangeSource::api, context);
        },
        std::move(completion));
}

// Takes the section out of the tree and files it under `parent` at `index`, sub-tree and all.
void place(Quendle::Project& project, const SectionPointer& section, qsizetype index,
    const std::optional<Quendle::Identifier>& parent, const ProjectSectionContext& context)
{
    // Removed without notification or sub-sections, so the sub-sections stay in the map and in the
    // section's child list and move along with it.
    removeSection(project, section, false, false, false, context);
    section->parentSectionIdentifier = parent;
    // The single-element call posts one insert notification carrying the new index.
    insertSections(project, { { section, index } }, context);
}

} // namespace

// Renames through updateText with the "name" key.
ProjectSectionRequest updateSection(const std::shared_ptr<Quendle::Project>& project, const SectionPointer& section,
    const std::string& name, const ProjectSectionContext& context, ProjectSectionCompletion completion)
{
    return updateText(project, section, "name", name, context, std::move(completion));
}

// Changes the description through updateText with the "description" key.
ProjectSectionRequest updateSectionDescription(const std::shared_ptr<Quendle::Project>& project,
    const SectionPointer& section, const std::string& description, const ProjectSectionContext& context,
    ProjectSectionCompletion completion)
{
    return updateText(project, section, "description", description, context, std::move(completion));
}

// Refuses a local section or parent, a move into the section itself or below it, a section not
// found in its current list, and a move to the same place. Example: a section at 2 under P moved
// to 2 under P sends nothing.
ProjectSectionRequest moveSection(const std::shared_ptr<Quendle::Project>& project, const SectionPointer& section,
    qsizetype index, const std::optional<Quendle::Identifier>& parent, const ProjectSectionContext& context,
    ProjectSectionCompletion completion)
{
    if (!project || !section || section->identifier.isLocal() || (parent && parent->isLocal()))
        return std::nullopt;
    if (!project->sectionsByIdentifier())
        return std::nullopt;
    if (parent && isWithin(*project, *parent, *section))
        return std::nullopt;
    std::optional<qsizetype> current;
    std::optional<Quendle::Identifier> oldParent;
    const auto parentSection
        = section->parentSectionIdentifier ? lookUp(*project, *section->parentSectionIdentifier) : nullptr;
    // A parent identifier whose section is missing falls back to the root list, and the old parent
    // then stays empty.
    if (parentSection) {
        if (parentSection->sectionIdentifiers)
            current = indexOf(*parentSection->sectionIdentifiers, section->identifier);
        oldParent = section->parentSectionIdentifier;
    } else if (project->rootSectionIdentifiers) {
        current = indexOf(*project->rootSectionIdentifiers, section->identifier);
    }
    if (!current || (*current == index && oldParent == parent))
        return std::nullopt;

    // The body names one section and its target index; "parent" is added only for a non-root
    // destination.
    NetworkClient::Parameters body { { QStringLiteral("sections"),
                                         QVariantList { QString::fromStdString(section->identifier.rawValue) } },
        { QStringLiteral("to"), index } };
    if (parent)
        body.insert(QStringLiteral("parent"), QString::fromStdString(parent->rawValue));
    // The local move happens only while the section is in the map, but the request is sent either
    // way.
    if (holds(*project, *section))
        place(*project, section, index, parent, context);
    return sendChange(context,
        { .method = "PUT",
            .path = QStringLiteral("v2/projects/") + segment(project->identifier) + QStringLiteral("/sections/order"),
            .parameters = body },
        project,
        [section, at = *current, oldParent, parent, context](Quendle::Project& project) {
            // Moves back only if the section still sits under the parent this move gave it.
            if (holds(project, *section) && section->parentSectionIdentifier == parent)
                place(project, section, at, oldParent, context);
        },
        std::move(completion));
}

// Null screens are dropped. Nothing is sent when none of the screens is listed by any section.
// Screens already at a destination are moved locally, then sent with the index.
ProjectSectionRequest moveScreens(const std::shared_ptr<Quendle::Project>& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens, qsizetype index, const SectionPointer& section,
    const ProjectSectionContext& context, ProjectSectionCompletion completion)
{
    if (!project || !section || section->identifier.isLocal() || !project->sectionsByIdentifier())
        return std::nullopt;
    Identifiers identifiers;
    for (const auto& screen : screens) {
        if (screen)
            identifiers.push_back(screen->identifier());
    }
    const auto placements = screenPlacements(*project, identifiers, true);
    if (placements.empty())
        return std::nullopt;
    moveScreens(*project, identifiers, index, *section, true, context);
    auto body = dashboardItemsParameters(screens);
    body.insert(QStringLiteral("index"), index);
    return sendChange(context,
        { .method = "PUT",
            .path = QStringLiteral("v3/projects/") + segment(project->identifier) + QStringLiteral("/sections/")
                + segment(section->identifier) + QStringLiteral("/screens"),
            .parameters = body },
        project,
        [identifiers, section, placements, context](Quendle::Project& project) {
            // The undo removes the screens from the target before restoring their old positions.
            removeScreenIdentifiers(identifiers, *section, true, context);
            restoreScreenPlacements(project, placements, context);
        },
        std::move(completion));
}

// Takes the section and its sub-sections out of the source locally, then POSTs the transfer. On
// error the tree goes back into the source. On success the tree, its screens and their variant
// groups move to the target. If the target had nothing to show, it gets a thumbnail from the first
// moved screen.
ProjectSectionRequest transferSection(const std::shared_ptr<Quendle::Project>& project, const SectionPointer& section,
    const std::shared_ptr<Quendle::Project>& target, const ProjectSectionContext& context,
    ProjectSectionCompletion completion)
{
    if (!project || !section || !target || section->identifier.isLocal() || target->identifier.isLocal())
        return std::nullopt;
    const auto removed = removeSection(*project, section, true, false, true, context);
    if (!removed)
        return std::nullopt;
    const auto& componentSections = target->componentSections();
    // Checked before the request: a target with no thumbnail URL, no loaded screens and no
    // components counts as empty.
    const bool componentless = !componentSections
        || std::all_of(componentSections->begin(), componentSections->end(), [](const auto& componentSection) {
               return !componentSection || !componentSection->components() || componentSection->components()->empty();
           });
    const bool targetWasEmpty = !target->thumbnailURL
        && (!target->screensByIdentifier() || target->screensByIdentifier()->empty()) && componentless;

    std::weak_ptr<Quendle::Project> held = project;
    std::weak_ptr<Quendle::Project> heldTarget = target;
    return clientOf(context).send(
        { .method = "POST",
            .path = QStringLiteral("v2/projects/") + segment(project->identifier) + QStringLiteral("/sections/")
                + segment(section->identifier) + QStringLiteral("/transfer"),
            .parameters = NetworkClient::Parameters {
                { QStringLiteral("targetPid"), QString::fromStdString(target->identifier.rawValue) } } },
        context.replyContext,
        [held, heldTarget, section, removed = *removed, targetWasEmpty, context, completion = std::move(completion)](
            std::optional<Error> error) {
            const auto project = held.lock();
            // Even a successful reply is reported as an error here, because nothing on the source
            // side can be finished.
            if (!project) {
                // Nothing to put back or take screens from, but the caller still hears of it.
                if (completion)
                    completion(error ? *error : transferSourceUnavailableError());
                return;
            }
            if (error) {
                reinsertRemoved(*project, section, removed, context);
                if (completion)
                    completion(error);
                return;
            }
            const auto target = heldTarget.lock();
            if (target && target->sectionsByIdentifier()) {
                // The index is the target's section count, which insertSection clamps to the root
                // list. Example: 5 mapped sections and 3 root entries give 3, so the tree is
                // appended.
                const auto count = countOf(*target->sectionsByIdentifier());
                reinsertRemoved(*target, section, RemovedSection { count, removed.subsections }, context);
            }
            std::vector<std::shared_ptr<Quendle::Screen>> moved;
            std::vector<SectionPointer> sections { section };
            sections.insert(sections.end(), removed.subsections.begin(), removed.subsections.end());
            for (const auto& each : sections) {
                std::vector<std::shared_ptr<Quendle::Screen>> screens;
                if (const auto& loaded = project->screensByIdentifier()) {
                    for (const auto& identifier : each->screenIdentifiers) {
                        if (const auto it = loaded->find(identifier); it != loaded->end())
                            screens.push_back(it->second);
                    }
                }
                // Screens are collected from the source's loaded map. They count as moved, and
                // leave the source, even when the target has no loaded screen map to receive them.
                if (screens.empty() || !target)
                    continue;
                if (target->screensByIdentifier()) {
                    target->modifyScreensByIdentifier([&](auto& map) {
                        for (const auto& screen : screens)
                            (*map)[screen->identifier()] = screen;
                    });
                    Identifiers identifiers;
                    for (const auto& screen : screens)
                        identifiers.push_back(screen->identifier());
                    // The section object itself moved along, so it already lists them.
                    addScreenIdentifiers(*target, identifiers, *each, 0, true, context);
                    ModelChangeNotification::post(context.center, ScreenNotification::projectScreensDidChange,
                        ChangeType::reload, std::nullopt, {}, target.get());
                }
                moved.insert(moved.end(), screens.begin(), screens.end());
            }
            if (!moved.empty())
                removeScreens(*project, moved, ChangeSource::api, true, context.center);
            // Groups are de-duplicated by identifier but removed from the source by pointer.
            std::vector<std::shared_ptr<Quendle::VariantGroup>> groups;
            for (const auto& screen : moved) {
                const auto& group = screen->variantGroup();
                if (group && std::none_of(groups.begin(), groups.end(), [&](const auto& other) {
                        return other->identifier == group->identifier;
                    }))
                    groups.push_back(group);
            }
            if (!groups.empty() && target) {
                target->modifyVariantGroups([&](auto& list) {
                    if (!list)
                        list.emplace();
                    list->insert(list->end(), groups.begin(), groups.end());
                });
                project->modifyVariantGroups([&](auto& list) {
                    if (list)
                        std::erase_if(*list, [&](const auto& group) {
                            return std::find(groups.begin(), groups.end(), group) != groups.end();
                        });
                });
                ModelChangeNotification::post(context.center, BarrelController::variantGroupsDidChangeNotification,
                    ChangeType::reload, std::nullopt, {}, target.get());
                ModelChangeNotification::post(context.center, BarrelController::variantGroupsDidChangeNotification,
                    ChangeType::reload, std::nullopt, {}, project.get());
            }
            // Uses the latest version's snapshot of the first moved screen, through the context's
            // barrel controller or the shared one.
            if (targetWasEmpty && target && !moved.empty()) {
                const auto& version = moved.front()->latestVersion();
                if (version && version->snapshotURL()) {
                    auto& barrels = context.barrels ? *context.barrels : BarrelController::shared();
                    barrels.changeThumbnail(target, QUrl(QString::fromStdString(*version->snapshotURL())), nullptr);
                }
            }
            if (completion)
                completion(std::nullopt);
        });
}

// Removes the section and its sub-sections locally, handing their screens to the section above,
// then sends the DELETE.
ProjectSectionRequest deleteSection(const std::shared_ptr<Quendle::Project>& project, const SectionPointer& section,
    const ProjectSectionContext& context, ProjectSectionCompletion completion)
{
    if (!project || !section || section->identifier.isLocal())
        return std::nullopt;
    const auto removed = removeSection(*project, section, true, true, true, context);
    if (!removed)
        return std::nullopt;
    return sendChange(context,
        { .method = "DELETE",
            .path = QStringLiteral("v2/projects/") + segment(project->identifier) + QStringLiteral("/sections/")
                + segment(section->identifier) },
        project,
        [section, removed = *removed, context](Quendle::Project& project) {
            // Reinsertion goes through insertSection, which takes the handed-on screens back from
            // the receiving section. The guard skips it if the section is already back.
            if (!holds(project, *section))
                reinsertRemoved(project, section, removed, context);
        },
        std::move(completion));
}

} // namespace Moxary
