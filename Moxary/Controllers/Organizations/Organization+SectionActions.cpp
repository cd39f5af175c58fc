/*
 * Keeps an organization's sections, their project lists and their links in step with the workspace
 * service. Each action first changes the loaded model and posts change notifications, then sends
 * its request, and on failure runs an undo while the organization still lives. Two lists describe
 * the sections: the loaded list of section objects, which can leave out sections hidden from a
 * restricted member, and the identifier order list, which keeps hidden ones. Positions in list
 * notifications count in the order list, and loadedSectionIndex maps them to loaded positions. The
 * edits report whether or where they changed something, which the actions use to skip requests and
 * to record what an undo restores.
 */
#include "Organization+SectionActions.h"

#include "ModelParameters.h"
#include "OrganizationController.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Foundation/ModelChangeNotification.h>

#include <Quendle/Project.h>

#include <algorithm>

namespace Moxary {

namespace {

// Key path posted on a section whenever its project identifier list changes.
const QString projectIdentifiersKeyPath = QStringLiteral("projectIdentifiers");
// Posted with the organization as object for inserts, removals and reloads of the section list.
const QString sectionsDidChange = QStringLiteral("SectionsDidChangeNotification");

using Identifiers = std::vector<Quendle::Identifier>;
using SectionList = std::vector<std::shared_ptr<WorkspaceSection>>;

// Removes every occurrence of each listed identifier and reports whether anything went; unlike
// eraseFirstOccurrences, duplicates in the list all leave.
bool eraseAll(Identifiers& list, const Identifiers& identifiers)
{
    return std::erase_if(list, [&](const auto& identifier) {
        return std::find(identifiers.begin(), identifiers.end(), identifier) != identifiers.end();
    }) > 0;
}

bool containsAny(const Identifiers& list, const Identifiers& identifiers)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& identifier) {
        return std::find(identifiers.begin(), identifiers.end(), identifier) != identifiers.end();
    });
}

// Takes out the first occurrence of each identifier only: a list may hold one twice.
bool eraseFirstOccurrences(Identifiers& list, const Identifiers& identifiers)
{
    bool removed = false;
    for (const auto& identifier : identifiers) {
        const auto it = std::find(list.begin(), list.end(), identifier);
        if (it != list.end()) {
            list.erase(it);
            removed = true;
        }
    }
    return removed;
}

// Position of the first match by identifier equality, or nothing when absent.
std::optional<qsizetype> indexOf(const Identifiers& list, const Quendle::Identifier& identifier)
{
    const auto it = std::find(list.begin(), list.end(), identifier);
    return it == list.end() ? std::nullopt : std::optional<qsizetype>(it - list.begin());
}

// Finds the section by object identity, not identifier, and gives nothing when the organization's
// sections are not loaded. Most edits below use it to act only on sections still in the loaded
// list.
std::optional<qsizetype> loadedIndex(const Quendle::Organization& organization, const WorkspaceSection* section)
{
    const auto& sections = organization.sections();
    if (!sections)
        return std::nullopt;
    const auto it = std::find_if(
        sections->begin(), sections->end(), [&](const auto& candidate) { return candidate.get() == section; });
    return it == sections->end() ? std::nullopt : std::optional<qsizetype>(it - sections->begin());
}

// The loaded position of the section with this identifier.
std::optional<qsizetype> loadedIndexOfIdentifier(const SectionList& sections, const Quendle::Identifier& identifier)
{
    const auto it = std::find_if(
        sections.begin(), sections.end(), [&](const auto& section) { return section->identifier == identifier; });
    return it == sections.end() ? std::nullopt : std::optional<qsizetype>(it - sections.begin());
}

// Keeps an index within 0 to count. Count itself is allowed, so inserting there appends:
// clamped(7, 3) is 3 and clamped(-1, 3) is 0.
qsizetype clamped(qsizetype index, qsizetype count)
{
    return std::clamp<qsizetype>(index, 0, count);
}

qsizetype countOf(const auto& list)
{
    return static_cast<qsizetype>(list.size());
}

// The changed child travels in a notification as a raw pointer inside a QVariant.
QVariant child(const void* object)
{
    return QVariant::fromValue(object);
}

void postSectionChange(const WorkspaceSectionContext& context, const QString& keyPath, const WorkspaceSection& section,
    ChangeSource source = ChangeSource::unspecified)
{
    ModelChangeNotification::post(
        context.center, organizationSectionDidChangeNotification, QStringList { keyPath }, &section, source);
}

// Drops only the first matching entry; nothing happens when the order list is absent or lacks the
// identifier.
void eraseFirstIdentifier(std::optional<Identifiers>& order, const Quendle::Identifier& identifier)
{
    if (!order)
        return;
    if (const auto at = indexOf(*order, identifier))
        order->erase(order->begin() + *at);
}

// The steps of an insertion without its notification: the section's projects leave the others,
// hidden sections are counted, and both lists take the section. The order-list position used.
qsizetype placeSection(Quendle::Organization& organization, const std::shared_ptr<WorkspaceSection>& section,
    qsizetype index, const WorkspaceSectionContext& context)
{
    // Counts the sections hidden because they lost their last visible projects to this section;
    // their removal shifts loaded positions.
    qsizetype hidden = 0;
    // Iterates over a copy, because hiding a section erases it from the loaded list.
    const SectionList current = *organization.sections();
    for (const auto& other : current) {
        if (removeProjectIdentifiers(organization, section->projectIdentifiers, *other, true, context))
            ++hidden;
    }
    auto& order = organization.sectionIdentifiers;
    // Without an order list the position is only kept non-negative, since there is no count to
    // clamp against.
    const qsizetype orderIndex = order ? clamped(index, countOf(*order)) : std::max<qsizetype>(index, 0);
    // The order position, less the sections just hidden, is mapped to a loaded position and
    // clamped. This way both lists take the section at matching spots.
    const qsizetype loaded = clamped(loadedSectionIndex(organization, orderIndex, hidden), countOf(*organization.sections()));
    organization.modifySections([&](auto& sections) { sections->insert(sections->begin() + loaded, section); });
    if (order)
        order->insert(order->begin() + orderIndex, section->identifier);
    // The order-list position is what the insert notifications carry.
    return orderIndex;
}

NetworkClient& clientOf(const WorkspaceSectionContext& context)
{
    // A context without its own client uses the shared one.
    return context.client ? *context.client : NetworkClient::shared();
}

QString segment(const Quendle::Identifier& identifier)
{
    // The raw value goes through pathSegment so that it forms a single path component.
    return NetworkClient::pathSegment(identifier.rawValue);
}

// Paths are "organizations/<organization>/sections"; a single section adds "/<section>" below
// this.
QString sectionsPath(const Quendle::Organization& organization)
{
    return QStringLiteral("organizations/") + segment(organization.identifier) + QStringLiteral("/sections");
}

QString sectionPath(const Quendle::Organization& organization, const WorkspaceSection& section)
{
    return sectionsPath(organization) + QLatin1Char('/') + segment(section.identifier);
}

// Raw identifier values as strings, the form the request bodies use for project and section lists.
QVariantList identifierList(const Identifiers& identifiers)
{
    QVariantList list;
    for (const auto& identifier : identifiers)
        list.append(QString::fromStdString(identifier.rawValue));
    return list;
}

// Sends a request whose answer is not read; `undo` runs on failure while the workspace lives.
SectionActionRequest sendChange(const WorkspaceSectionContext& context, NetworkClient::RequestDescription description,
    const std::shared_ptr<Quendle::Organization>& organization,
    std::function<void(Quendle::Organization&)> undo, SectionActionCompletion completion)
{
    // A weak pointer lets the organization go while the reply is pending; the undo is then
    // skipped, but the completion still runs.
    std::weak_ptr<Quendle::Organization> held = organization;
    return clientOf(context).send(description, context.replyContext,
        [held, undo = std::move(undo), completion = std::move(completion)](std::optional<Error> error) {
            // The undo runs before the completion, so the caller sees the model already restored.
            if (error) {
                if (const auto organization = held.lock())
                    undo(*organization);
            }
            if (completion)
                completion(error);
        });
}

} // namespace

// Moves projects into a section without the hiding rules of the context overload. Other sections
// lose them silently, and only the target's change is posted.
void insertProjectIdentifiers(Quendle::Organization& organization, const Identifiers& identifiers,
    WorkspaceSection& section, std::optional<qsizetype> position, NotificationCenter& center)
{
    if (const auto& sections = organization.sections()) {
        for (const auto& other : *sections) {
            if (other.get() != &section)
                eraseAll(other->projectIdentifiers, identifiers);
        }
    }
    // Moving within the section: the position counts among the identifiers that stay.
    auto& list = section.projectIdentifiers;
    // For example [p1, p2, p3] with p1 placed at 2 becomes [p2, p3] and then [p2, p3, p1]; with no
    // position, the identifiers go to the end.
    eraseAll(list, identifiers);
    const auto count = countOf(list);
    const qsizetype at = position ? clamped(*position, count) : count;
    list.insert(list.begin() + at, identifiers.begin(), identifiers.end());
    ModelChangeNotification::post(center, organizationSectionDidChangeNotification,
        QStringList { projectIdentifiersKeyPath }, &section);
}

void removeProjectIdentifiers(
    const Identifiers& identifiers, WorkspaceSection& section, bool notify, NotificationCenter& center)
{
    // With notify false the removal stays silent, and nothing is posted when no identifier was
    // present.
    if (eraseAll(section.projectIdentifiers, identifiers) && notify) {
        ModelChangeNotification::post(center, organizationSectionDidChangeNotification,
            QStringList { projectIdentifiersKeyPath }, &section);
    }
}

// Compares against the first loaded section, not the first in the order list. Gives false when the
// organization is gone or has no loaded sections.
bool isFirst(const WorkspaceSection& section)
{
    const auto organization = section.organization();
    if (!organization || !organization->sections() || organization->sections()->empty())
        return false;
    return organization->sections()->front().get() == &section;
}

// The section's projects that the barrel controller has loaded for this organization, kept in the
// section's order. Empty means none is visible; nothing means unknown, because there is no
// organization, no barrel controller, or no list for the organization's source.
std::optional<Identifiers> loadedProjectIdentifiers(const WorkspaceSection& section, const BarrelController* barrels)
{
    const auto organization = section.organization();
    if (!organization || !barrels)
        return std::nullopt;
    const auto lists = barrels->projectsBySource();
    const auto list = lists.find(BarrelSource::organization(organization->identifier));
    if (list == lists.end())
        return std::nullopt;
    Identifiers loaded;
    for (const auto& identifier : section.projectIdentifiers) {
        const bool present = std::any_of(list->second.begin(), list->second.end(),
            [&](const auto& project) { return project && project->identifier == identifier; });
        if (present)
            loaded.push_back(identifier);
    }
    return loaded;
}

bool shouldHideSection(
    const Quendle::Organization& organization, const WorkspaceSection& section, const WorkspaceSectionContext& context)
{
    if (!context.organizations)
        return false;
    const auto profile = context.organizations->memberProfile(organization.identifier);
    // Only a profile whose restriction flag is exactly true hides sections, and the first loaded
    // section is never hidden.
    if (!profile || profile->isRestricted != true || isFirst(section))
        return false;
    const auto loaded = loadedProjectIdentifiers(section, context.barrels);
    // An unknown visible list keeps the section; only a known, empty one hides it.
    return loaded && loaded->empty();
}

bool setName(Quendle::Organization& organization, const std::string& name, WorkspaceSection& section,
    ChangeSource source, const WorkspaceSectionContext& context)
{
    // An unchanged name or a section that is not loaded gives false and posts nothing; the actions
    // then send no request.
    if (section.name == name || !loadedIndex(organization, &section))
        return false;
    section.name = name;
    postSectionChange(context, QStringLiteral("name"), section, source);
    return true;
}

bool setDescription(Quendle::Organization& organization, const std::optional<std::string>& description,
    WorkspaceSection& section, ChangeSource source, const WorkspaceSectionContext& context)
{
    if (section.description == description || !loadedIndex(organization, &section))
        return false;
    section.description = description;
    postSectionChange(context, QStringLiteral("description"), section, source);
    return true;
}

void insertLink(Quendle::Organization& organization, const std::shared_ptr<WorkspaceSectionLink>& link,
    WorkspaceSection& section, qsizetype index, const WorkspaceSectionContext& context)
{
    // A null link or a section that is not loaded leaves everything as it was; the index is
    // clamped, so a large one appends.
    if (!link || !loadedIndex(organization, &section))
        return;
    section.links.insert(section.links.begin() + clamped(index, countOf(section.links)), link);
    postSectionChange(context, QStringLiteral("links"), section);
}

std::optional<qsizetype> removeLink(Quendle::Organization& organization, const WorkspaceSectionLink& link,
    WorkspaceSection& section, const WorkspaceSectionContext& context)
{
    if (!loadedIndex(organization, &section))
        return std::nullopt;
    // The link is matched by identifier rather than by object. The returned position lets
    // deleteLink's undo put it back there.
    const auto it = std::find_if(section.links.begin(), section.links.end(),
        [&](const auto& candidate) { return candidate && candidate->identifier == link.identifier; });
    if (it == section.links.end())
        return std::nullopt;
    const auto position = static_cast<qsizetype>(it - section.links.begin());
    section.links.erase(it);
    postSectionChange(context, QStringLiteral("links"), section);
    return position;
}

namespace {

bool setLinkValue(Quendle::Organization& organization, std::string WorkspaceSectionLink::*field,
    const std::string& value, WorkspaceSectionLink& link, WorkspaceSection& section, const QString& keyPath,
    const WorkspaceSectionContext& context)
{
    // Serves both the name and the URL through a pointer to member. The link must be one of the
    // section's own objects, compared by address, and a value already in place posts nothing.
    if (!loadedIndex(organization, &section))
        return false;
    const bool held = std::any_of(section.links.begin(), section.links.end(),
        [&](const auto& candidate) { return candidate.get() == &link; });
    if (!held || link.*field == value)
        return false;
    link.*field = value;
    ModelChangeNotification::post(
        context.center, organizationSectionLinkDidChangeNotification, QStringList { keyPath }, &link);
    return true;
}

} // namespace

bool setName(Quendle::Organization& organization, const std::string& name, WorkspaceSectionLink& link,
    WorkspaceSection& section, const WorkspaceSectionContext& context)
{
    return setLinkValue(organization, &WorkspaceSectionLink::name, name, link, section, QStringLiteral("name"), context);
}

bool setURL(Quendle::Organization& organization, const std::string& url, WorkspaceSectionLink& link,
    WorkspaceSection& section, const WorkspaceSectionContext& context)
{
    return setLinkValue(organization, &WorkspaceSectionLink::url, url, link, section, QStringLiteral("url"), context);
}

std::optional<qsizetype> removeSection(Quendle::Organization& organization,
    const std::shared_ptr<WorkspaceSection>& section, bool movesProjectsToFirstSection, bool notify,
    const WorkspaceSectionContext& context)
{
    // Both lists must exist; the copies keep the old first section and the old order position
    // readable after the edits.
    if (!section || !organization.sections() || !organization.sectionIdentifiers)
        return std::nullopt;
    const SectionList oldLoaded = *organization.sections();
    const Identifiers oldOrder = *organization.sectionIdentifiers;
    const auto at = loadedIndex(organization, section.get());
    if (!at)
        return std::nullopt;
    // Only the loaded list loses the section here, so a section hidden this way keeps its place in
    // the order list.
    organization.modifySections([&](auto& sections) { sections->erase(sections->begin() + *at); });
    // A full removal also drops the section from the order list and appends its projects to the
    // old first section. It goes through the context overload, so the hiding rules apply there.
    if (movesProjectsToFirstSection) {
        eraseFirstIdentifier(organization.sectionIdentifiers, section->identifier);
        // When the removed section was the first itself, there is nowhere to move them.
        insertProjectIdentifiers(organization, section->projectIdentifiers, *oldLoaded.front(), 0, true, context);
    }
    // Read from the order list as it was before the removal, so an undo or the remove notification
    // sees the section's former place; nothing when it was never in that list.
    const auto position = indexOf(oldOrder, section->identifier);
    if (notify) {
        ModelChangeNotification::post(context.center, sectionsDidChange, ChangeType::remove,
            position ? std::optional<qint64>(*position) : std::nullopt, child(section.get()), &organization);
    }
    return position;
}

void insertSection(Quendle::Organization& organization, const std::shared_ptr<WorkspaceSection>& section,
    qsizetype index, bool notify, const WorkspaceSectionContext& context)
{
    // Needs a loaded list; an absent order list only skips the identifier insert in placeSection.
    if (!section || !organization.sections())
        return;
    const qsizetype position = placeSection(organization, section, index, context);
    if (notify) {
        ModelChangeNotification::post(
            context.center, sectionsDidChange, ChangeType::insert, position, child(section.get()), &organization);
    }
}

qsizetype loadedSectionIndex(const Quendle::Organization& organization, qsizetype index, qsizetype hiddenSectionCount)
{
    const qsizetype p = index - hiddenSectionCount;
    const auto& loaded = organization.sections();
    const auto& order = organization.sectionIdentifiers;
    // Equal lengths mean every section is loaded, so the shifted position is used as it is.
    if (!loaded || !order || loaded->size() == order->size())
        return p;
    // Otherwise the section goes before the first loaded section found from that order position
    // on, failing that after a loaded one found looking back, and else at the end. For example,
    // order [A, B, C] with B not loaded and position 2 maps to C's loaded index 1.
    const qsizetype start = clamped(p, countOf(*order));
    for (qsizetype i = start; i < countOf(*order); ++i) {
        if (const auto found = loadedIndexOfIdentifier(*loaded, (*order)[i]))
            return *found;
    }
    for (qsizetype i = start - 1; i >= 1; --i) {
        if (const auto found = loadedIndexOfIdentifier(*loaded, (*order)[i]))
            return *found + 1;
    }
    return countOf(*loaded);
}

void moveSections(Quendle::Organization& organization, const Identifiers& identifiers, qsizetype index,
    const WorkspaceSectionContext& context)
{
    if (!organization.sections() || !organization.sectionIdentifiers)
        return;
    const SectionList oldLoaded = *organization.sections();
    const Identifiers oldOrder = *organization.sectionIdentifiers;
    Identifiers moving;
    // Identifiers missing from the order list are dropped; the rest keep the caller's order.
    for (const auto& identifier : identifiers) {
        if (indexOf(oldOrder, identifier))
            moving.push_back(identifier);
    }
    if (moving.empty())
        return;
    const qsizetype position = clamped(index, countOf(oldOrder));

    // The position counts among the sections that stay, so the anchor is the first loaded one of
    // those from there on (the moved sections go before it), else the last before (they go after
    // it). Its place is read once the moved sections are out, so both lists take them at the same
    // spot whichever side of the anchor they came from.
    Identifiers staying;
    for (const auto& identifier : oldOrder) {
        if (std::find(moving.begin(), moving.end(), identifier) == moving.end())
            staying.push_back(identifier);
    }
    // Clamped again among the staying sections, since taking out the moved ones can shorten the
    // list below the position.
    const qsizetype place = clamped(position, countOf(staying));
    std::optional<Quendle::Identifier> before;
    std::optional<Quendle::Identifier> after;
    for (qsizetype i = place; i < countOf(staying) && !before; ++i) {
        if (loadedIndexOfIdentifier(oldLoaded, staying[i]))
            before = staying[i];
    }
    for (qsizetype i = place - 1; i >= 0 && !before && !after; --i) {
        if (loadedIndexOfIdentifier(oldLoaded, staying[i]))
            after = staying[i];
    }

    for (const auto& identifier : moving) {
        organization.modifySections([&](auto& sections) {
            std::erase_if(*sections, [&](const auto& section) { return section->identifier == identifier; });
        });
        eraseFirstIdentifier(organization.sectionIdentifiers, identifier);
    }
    const auto& current = *organization.sections();
    // With no loaded anchor on either side, the moved sections go to the end of the loaded list.
    qsizetype pos = countOf(current);
    if (before)
        pos = loadedIndexOfIdentifier(current, *before).value_or(pos);
    else if (after)
        pos = loadedIndexOfIdentifier(current, *after).value_or(pos - 1) + 1;
    std::shared_ptr<WorkspaceSection> single;
    // Inserting in reverse at one fixed spot leaves the moved sections in the caller's order: Y
    // and then X at the same spot give X, Y. A section that was not loaded goes into the order
    // list only.
    for (auto it = moving.rbegin(); it != moving.rend(); ++it) {
        if (const auto found = loadedIndexOfIdentifier(oldLoaded, *it)) {
            // Holds the last loaded section inserted; with one moved section, that is the section
            // itself.
            single = oldLoaded[*found];
            organization.modifySections([&](auto& sections) {
                sections->insert(sections->begin() + clamped(pos, countOf(*sections)), single);
            });
        }
        auto& order = *organization.sectionIdentifiers;
        order.insert(order.begin() + clamped(position, countOf(order)), *it);
    }
    // One moved loaded section gives an insert notification at its order position; any other case
    // posts a reload.
    if (moving.size() == 1 && single) {
        ModelChangeNotification::post(
            context.center, sectionsDidChange, ChangeType::insert, position, child(single.get()), &organization);
    } else {
        ModelChangeNotification::post(
            context.center, sectionsDidChange, ChangeType::reload, std::nullopt, {}, &organization);
    }
}

void restoreSections(
    Quendle::Organization& organization, const std::vector<SectionPosition>& positions, const WorkspaceSectionContext& context)
{
    if (!organization.sections())
        return;
    // Only records whose section is still loaded are put back.
    std::vector<SectionPosition> kept;
    for (const auto& record : positions) {
        if (record.section && loadedIndex(organization, record.section.get()))
            kept.push_back(record);
    }
    if (kept.empty())
        return;
    qsizetype lastIndex = 0;
    for (const auto& record : kept) {
        // Each section leaves both lists before placeSection inserts it at its recorded order
        // position. Records apply one after another, so later ones see the earlier ones already
        // placed.
        if (const auto at = loadedIndex(organization, record.section.get()))
            organization.modifySections([&](auto& sections) { sections->erase(sections->begin() + *at); });
        eraseFirstIdentifier(organization.sectionIdentifiers, record.section->identifier);
        lastIndex = placeSection(organization, record.section, record.index, context);
    }
    // One restored section gives an insert notification at its resulting order position; more give
    // a reload.
    if (kept.size() == 1) {
        ModelChangeNotification::post(context.center, sectionsDidChange, ChangeType::insert, lastIndex,
            child(kept.front().section.get()), &organization);
    } else {
        ModelChangeNotification::post(
            context.center, sectionsDidChange, ChangeType::reload, std::nullopt, {}, &organization);
    }
}

std::optional<qsizetype> removeProjectIdentifiers(Quendle::Organization& organization, const Identifiers& identifiers,
    WorkspaceSection& section, bool notify, const WorkspaceSectionContext& context)
{
    // When none of the identifiers is held, nothing is removed and nothing is posted.
    if (!containsAny(section.projectIdentifiers, identifiers))
        return std::nullopt;
    eraseFirstOccurrences(section.projectIdentifiers, identifiers);
    // Losing its last visible projects can hide the section: it leaves the loaded list only, and
    // its order position is returned, which placeSection counts as one hidden section.
    if (shouldHideSection(organization, section, context)) {
        if (const auto at = loadedIndex(organization, &section)) {
            const auto held = (*organization.sections())[*at];
            if (const auto position = removeSection(organization, held, false, notify, context))
                return position;
        }
    }
    // The section stays, so its list change is posted and the caller gets no position.
    if (notify)
        postSectionChange(context, projectIdentifiersKeyPath, section);
    return std::nullopt;
}

namespace {

// Takes the projects out of every loaded section, the target too, and hides the sections (never
// the target) that a restricted member no longer sees. `hide` does the hiding.
void takeProjectsOut(Quendle::Organization& organization, const Identifiers& identifiers,
    const WorkspaceSection& target, const WorkspaceSectionContext& context,
    const std::function<void(const std::shared_ptr<WorkspaceSection>&)>& hide)
{
    // A copy, because `hide` can erase sections from the loaded list during the loop.
    const SectionList current = *organization.sections();
    for (const auto& other : current) {
        if (!containsAny(other->projectIdentifiers, identifiers))
            continue;
        eraseFirstOccurrences(other->projectIdentifiers, identifiers);
        // The target is skipped, since it is about to receive the projects.
        if (other.get() != &target && shouldHideSection(organization, *other, context))
            hide(other);
    }
}

} // namespace

bool insertProjectIdentifiers(Quendle::Organization& organization, const Identifiers& identifiers,
    WorkspaceSection& section, qsizetype index, bool appending, const WorkspaceSectionContext& context)
{
    // Only a loaded target section takes projects.
    if (!loadedIndex(organization, &section))
        return false;
    // Hidden sections leave the loaded list only, with no notification, and only when an order
    // list exists to keep them.
    takeProjectsOut(organization, identifiers, section, context, [&](const auto& hidden) {
        if (!organization.sectionIdentifiers)
            return;
        organization.modifySections([&](auto& sections) {
            std::erase_if(*sections, [&](const auto& candidate) { return candidate == hidden; });
        });
    });
    auto& list = section.projectIdentifiers;
    // The position counts after the projects also left the target's own list; `appending` ignores
    // it and goes to the end.
    const qsizetype at = appending ? countOf(list) : clamped(index, countOf(list));
    list.insert(list.begin() + at, identifiers.begin(), identifiers.end());
    postSectionChange(context, projectIdentifiersKeyPath, section);
    return true;
}

void moveProjectIdentifiers(Quendle::Organization& organization, const Identifiers& identifiers, qsizetype index,
    WorkspaceSection& section, const WorkspaceSectionContext& context)
{
    if (!loadedIndex(organization, &section))
        return;
    // Here hiding goes through removeSection with no notification and no project move, which
    // leaves the order position in place.
    takeProjectsOut(organization, identifiers, section, context,
        [&](const auto& hidden) { removeSection(organization, hidden, false, false, context); });
    auto& list = section.projectIdentifiers;
    list.insert(list.begin() + clamped(index, countOf(list)), identifiers.begin(), identifiers.end());
    postSectionChange(context, projectIdentifiersKeyPath, section);
}

void restoreProjectPlacement(
    const ProjectPlacement& placement, const SectionList& sections, const WorkspaceSectionContext& context)
{
    // The section is looked up by identifier in the given list; if it is gone, the project stays
    // unplaced.
    const auto it = std::find_if(sections.begin(), sections.end(),
        [&](const auto& section) { return section->identifier == placement.sectionIdentifier; });
    if (it == sections.end())
        return;
    auto& list = (*it)->projectIdentifiers;
    // The recorded index is clamped, because the list may have shrunk since it was taken.
    list.insert(list.begin() + clamped(placement.index, countOf(list)), placement.projectIdentifier);
    postSectionChange(context, projectIdentifiersKeyPath, **it);
}

namespace {

std::vector<ProjectPlacement> placementsIn(
    const Quendle::Organization& organization, const Identifiers& projects, bool includesLocalSections)
{
    std::vector<ProjectPlacement> result;
    if (!organization.sections())
        return result;
    // Each project is recorded in the first section, in loaded order, that holds it; a project in
    // no section is left out of the result.
    for (const auto& project : projects) {
        for (const auto& section : *organization.sections()) {
            // Local sections are skipped on request: storedPlacements skips them, placements keeps
            // them.
            if (!includesLocalSections && section->identifier.isLocal())
                continue;
            if (const auto at = indexOf(section->projectIdentifiers, project)) {
                result.push_back({ project, section->identifier, *at });
                break;
            }
        }
    }
    return result;
}

} // namespace

std::vector<ProjectPlacement> storedPlacements(const Quendle::Organization& organization, const Identifiers& projects)
{
    return placementsIn(organization, projects, false);
}

std::vector<ProjectPlacement> placements(const Quendle::Organization& organization, const Identifiers& projects)
{
    return placementsIn(organization, projects, true);
}

std::vector<SectionPosition> sectionPositions(const Quendle::Organization& organization, const SectionList& sections)
{
    std::vector<SectionPosition> result;
    // Positions count in the order list, so hidden sections are counted too; sections missing from
    // it are left out.
    if (!organization.sectionIdentifiers)
        return result;
    for (const auto& section : sections) {
        if (!section)
            continue;
        if (const auto at = indexOf(*organization.sectionIdentifiers, section->identifier))
            result.push_back({ section, *at });
    }
    return result;
}

SectionActionRequest createSection(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<WorkspaceSection>& section, qsizetype index, const WorkspaceSectionContext& context,
    SectionActionCompletion completion)
{
    if (!organization || !section)
        return std::nullopt;
    // The body is the section's own JSON with the caller's index added; the service gets that
    // index unchanged, while the local insert clamps it.
    auto body = modelParameters(*section, "Encoding Section model failed.");
    // Read before the insert, which takes the section's projects out of every other section; the
    // undo puts them back from this record.
    const auto recorded = storedPlacements(*organization, section->projectIdentifiers);
    body.insert(QStringLiteral("index"), index);
    insertSection(*organization, section, index, true, context);

    std::weak_ptr<Quendle::Organization> held = organization;
    // Shared by a refused request and a reply without an identifier. It removes the section if it
    // is still loaded and drops its identifier from the order list, which a removal without moving
    // projects leaves there. It then puts the projects back, calls the completion and logs.
    const auto fail = [held, section, recorded, context](const Error& error, const SectionActionCompletion& completion) {
        if (const auto organization = held.lock()) {
            if (const auto at = loadedIndex(*organization, section.get()))
                removeSection(*organization, section, false, true, context);
            eraseFirstIdentifier(organization->sectionIdentifiers, section->identifier);
            if (organization->sections()) {
                for (const auto& placement : recorded)
                    restoreProjectPlacement(placement, *organization->sections(), context);
            }
        }
        if (completion)
            completion(error);
        Logger::log(Logger::Level::error, error.localizedDescription().value_or(QString()));
    };
    return clientOf(context).send<std::shared_ptr<WorkspaceSection::Partial>>(
        { .method = "POST", .path = sectionsPath(*organization), .parameters = body },
        partialResponseDecoder<WorkspaceSection::Partial>(QStringLiteral("Organization.Section.Partial")),
        context.replyContext,
        [held, section, fail, completion = std::move(completion)](
            NetworkResult<std::shared_ptr<WorkspaceSection::Partial>> result) {
            if (const auto* error = std::get_if<Error>(&result))
                return fail(*error, completion);
            const auto& partial = *std::get<0>(result);
            // A reply without an identifier counts as a failure and undoes the insert.
            if (!partial.identifier)
                return fail(Error::findingFailed(QStringLiteral("partial organization section identifier")), completion);
            if (const auto organization = held.lock()) {
                // The order entry is replaced while the section still carries the local
                // identifier; the section itself is updated even when the organization is gone.
                auto& order = organization->sectionIdentifiers;
                if (order) {
                    if (const auto at = indexOf(*order, section->identifier))
                        (*order)[*at] = *partial.identifier;
                }
            }
            section->identifier = *partial.identifier;
            if (completion)
                completion(std::nullopt);
        });
}

SectionActionRequest deleteSection(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<WorkspaceSection>& section, const WorkspaceSectionContext& context,
    SectionActionCompletion completion)
{
    if (!organization || !section || section->identifier.isLocal())
        return std::nullopt;
    // Takes the section out of both lists with a remove notification and moves its projects to the
    // first section; a section that is not loaded sends nothing.
    const auto position = removeSection(*organization, section, true, true, context);
    if (!position)
        return std::nullopt;
    // The undo reinserts at the order position read before removal. placeSection then takes the
    // section's still-held projects back out of the other sections.
    return sendChange(context, { .method = "DELETE", .path = sectionPath(*organization, *section) }, organization,
        [section, at = *position, context](Quendle::Organization& organization) {
            // Back only while nobody else has put it back meanwhile.
            if (!loadedIndex(organization, section.get()))
                insertSection(organization, section, at, true, context);
        },
        std::move(completion));
}

SectionActionRequest moveProjects(const std::shared_ptr<Quendle::Organization>& organization,
    const Identifiers& projects, qsizetype index, const std::shared_ptr<WorkspaceSection>& section,
    const WorkspaceSectionContext& context, SectionActionCompletion completion)
{
    if (!organization || !section || section->identifier.isLocal() || !organization->sections())
        return std::nullopt;
    // Where each project sits now, local sections included, recorded before anything moves; with
    // no project held anywhere, nothing is sent.
    const auto recorded = placements(*organization, projects);
    if (recorded.empty())
        return std::nullopt;
    // The index counts among the target's visible projects, so an unknown visible list refuses the
    // move.
    const auto visible = loadedProjectIdentifiers(*section, context.barrels);
    if (!visible)
        return std::nullopt;
    qsizetype q = index;
    // A visible index becomes a position in the full list. For example, full [p1, h, p2] with h
    // not loaded shows [p1, p2], and index 1 names p2, at position 2. Other indexes go on
    // unchanged and are clamped when applied.
    if (index >= 0 && index < countOf(*visible)) {
        const auto at = indexOf(section->projectIdentifiers, (*visible)[index]);
        if (!at)
            return std::nullopt;
        q = *at;
    }
    moveProjectIdentifiers(*organization, projects, q, *section, context);
    return sendChange(context,
        { .method = "PUT",
            .path = sectionPath(*organization, *section) + QStringLiteral("/projects"),
            .parameters = NetworkClient::Parameters {
                { QStringLiteral("index"), q }, { QStringLiteral("projects"), identifierList(projects) } } },
        organization,
        [projects, section, recorded, context](Quendle::Organization& organization) {
            // Taking the projects out of the target may hide it; each project then returns to its
            // recorded section and index.
            removeProjectIdentifiers(organization, projects, *section, true, context);
            if (organization.sections()) {
                for (const auto& placement : recorded)
                    restoreProjectPlacement(placement, *organization.sections(), context);
            }
        },
        std::move(completion));
}

SectionActionRequest moveSections(const std::shared_ptr<Quendle::Organization>& organization,
    const SectionList& sections, qsizetype index, const WorkspaceSectionContext& context,
    SectionActionCompletion completion)
{
    if (!organization || !organization->sections() || !organization->sectionIdentifiers)
        return std::nullopt;
    // Order positions recorded before the move, for the undo; sections in neither list give none,
    // and with none nothing is sent.
    const auto recorded = sectionPositions(*organization, sections);
    if (recorded.empty())
        return std::nullopt;
    const auto& loaded = *organization->sections();
    const auto& order = *organization->sectionIdentifiers;
    // The index counts among the loaded sections as the member sees them and must name one of
    // them.
    if (index < 0 || index >= countOf(loaded))
        return std::nullopt;
    Identifiers identifiers;
    for (const auto& section : sections) {
        if (section)
            identifiers.push_back(section->identifier);
    }
    // The position names the place in the list as it will be, so the target and the sections
    // before it are read without the moved ones: a moved section is no anchor for itself (moving
    // one down past a section hidden from the member would otherwise put it back where it was).
    const auto isMoved = [&](const Quendle::Identifier& identifier) {
        return std::find(identifiers.begin(), identifiers.end(), identifier) != identifiers.end();
    };
    // staying and stayingOrder are the loaded and order lists without the moved sections.
    SectionList staying;
    for (const auto& section : loaded) {
        if (!isMoved(section->identifier))
            staying.push_back(section);
    }
    Identifiers stayingOrder;
    for (const auto& identifier : order) {
        if (!isMoved(identifier))
            stayingOrder.push_back(identifier);
    }
    const qsizetype position = std::min(index, countOf(staying));
    // j is the order position of the staying section at the target spot, or the end of the order
    // list when the spot is past the last one.
    qsizetype j = countOf(stayingOrder);
    if (position < countOf(staying)) {
        const auto found = indexOf(stayingOrder, staying[position]->identifier);
        if (!found)
            return std::nullopt;
        j = *found;
    }
    // q goes right before that section when the section before the spot is the first one or when
    // order and loaded positions agree. Otherwise q goes right after the nearest loaded section
    // before it. E.g. loaded [A, C, E, F], order [A, C, D, E, F], F moved to 2: j is 3, C is found
    // at 1, q is 2, giving [A, C, F, D, E].
    qsizetype q = 0;
    if (position >= 1 && isFirst(*staying[position - 1])) {
        q = j;
    } else if (j == position) {
        q = j;
    } else {
        for (qsizetype k = j - 1; k >= 0; --k) {
            if (loadedIndexOfIdentifier(staying, stayingOrder[k])) {
                q = k + 1;
                break;
            }
        }
    }
    // The local move and the request share q; the undo restores every recorded order position.
    moveSections(*organization, identifiers, q, context);
    return sendChange(context,
        { .method = "PUT",
            .path = sectionsPath(*organization) + QStringLiteral("/order"),
            .parameters = NetworkClient::Parameters {
                { QStringLiteral("index"), q }, { QStringLiteral("sections"), identifierList(identifiers) } } },
        organization,
        [recorded, context](Quendle::Organization& organization) { restoreSections(organization, recorded, context); },
        std::move(completion));
}

SectionActionRequest renameSection(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<WorkspaceSection>& section, const std::string& name, const WorkspaceSectionContext& context,
    SectionActionCompletion completion)
{
    if (!organization || !section || section->identifier.isLocal())
        return std::nullopt;
    // The former name is kept for the undo; an unchanged name or a section that is not loaded
    // sends nothing.
    const std::string former = section->name;
    if (!setName(*organization, name, *section, ChangeSource::api, context))
        return std::nullopt;
    return sendChange(context,
        { .method = "PUT",
            .path = sectionPath(*organization, *section),
            .parameters = NetworkClient::Parameters { { QStringLiteral("name"), QString::fromStdString(name) } } },
        organization,
        [section, former, name, context](Quendle::Organization& organization) {
            // Reverts only while the section still shows the name sent, so a later rename is not
            // overwritten by this failure.
            if (section->name == name)
                setName(organization, former, *section, ChangeSource::api, context);
        },
        std::move(completion));
}

SectionActionRequest updateDescription(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<WorkspaceSection>& section, const std::string& description,
    const WorkspaceSectionContext& context, SectionActionCompletion completion)
{
    if (!organization || !section || section->identifier.isLocal())
        return std::nullopt;
    const auto former = section->description;
    // Same as renaming: the former value is kept, and nothing is sent when the setter changed
    // nothing.
    if (!setDescription(*organization, description, *section, ChangeSource::api, context))
        return std::nullopt;
    return sendChange(context,
        { .method = "PUT",
            .path = sectionPath(*organization, *section),
            .parameters
            = NetworkClient::Parameters { { QStringLiteral("description"), QString::fromStdString(description) } } },
        organization,
        [section, former, description, context](Quendle::Organization& organization) {
            // Reverts only while the description is still the one sent.
            if (section->description == description)
                setDescription(organization, former, *section, ChangeSource::api, context);
        },
        std::move(completion));
}

SectionActionRequest createLink(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<WorkspaceSectionLink>& link, const std::shared_ptr<WorkspaceSection>& section,
    const WorkspaceSectionContext& context, SectionActionCompletion completion)
{
    if (!organization || !link || !section || section->identifier.isLocal())
        return std::nullopt;
    const auto body = modelParameters(*link, "Encoding Link model failed.");
    // The link is appended locally before the request; a failure removes it again by identifier.
    insertLink(*organization, link, *section, countOf(section->links), context);
    std::weak_ptr<Quendle::Organization> held = organization;
    const auto fail = [held, link, section, context](const Error& error, const SectionActionCompletion& completion) {
        if (const auto organization = held.lock())
            removeLink(*organization, *link, *section, context);
        if (completion)
            completion(error);
        Logger::log(Logger::Level::error, error.localizedDescription().value_or(QString()));
    };
    return clientOf(context).send<std::shared_ptr<WorkspaceSectionLink::Partial>>(
        { .method = "POST", .path = sectionPath(*organization, *section) + QStringLiteral("/links"), .parameters = body },
        partialResponseDecoder<WorkspaceSectionLink::Partial>(QStringLiteral("Organization.Section.Link.Partial")),
        context.replyContext,
        [link, fail, completion = std::move(completion)](
            NetworkResult<std::shared_ptr<WorkspaceSectionLink::Partial>> result) {
            if (const auto* error = std::get_if<Error>(&result))
                return fail(*error, completion);
            const auto& partial = *std::get<0>(result);
            if (!partial.identifier)
                return fail(Error::findingFailed(QStringLiteral("partial section link identifier")), completion);
            // The service's identifier replaces the local one on the link object.
            link->identifier = *partial.identifier;
            if (completion)
                completion(std::nullopt);
        });
}

SectionActionRequest updateLink(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<WorkspaceSectionLink>& link, const std::shared_ptr<WorkspaceSection>& section,
    const std::string& title, const std::string& url, const WorkspaceSectionContext& context,
    SectionActionCompletion completion)
{
    if (!organization || !link || !section || section->identifier.isLocal())
        return std::nullopt;
    const std::string formerTitle = link->name;
    const std::string formerURL = link->url;
    // Both setters run, so each field changes on its own; a request goes when either changed and
    // always carries both values.
    const bool renamed = setName(*organization, title, *link, *section, context);
    const bool moved = setURL(*organization, url, *link, *section, context);
    if (!renamed && !moved)
        return std::nullopt;
    return sendChange(context,
        { .method = "PUT",
            .path = sectionPath(*organization, *section) + QStringLiteral("/links/") + segment(link->identifier),
            .parameters = NetworkClient::Parameters { { QStringLiteral("title"), QString::fromStdString(title) },
                { QStringLiteral("url"), QString::fromStdString(url) } } },
        organization,
        [link, section, formerTitle, formerURL, title, url, context](Quendle::Organization& organization) {
            // Each field is restored only while it still holds the value sent.
            if (link->name == title)
                setName(organization, formerTitle, *link, *section, context);
            if (link->url == url)
                setURL(organization, formerURL, *link, *section, context);
        },
        std::move(completion));
}

SectionActionRequest deleteLink(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<WorkspaceSectionLink>& link, const std::shared_ptr<WorkspaceSection>& section,
    const WorkspaceSectionContext& context, SectionActionCompletion completion)
{
    if (!organization || !link || !section || section->identifier.isLocal())
        return std::nullopt;
    // The link's former position is kept, so the undo reinserts it there, clamped to the list as
    // it is then.
    const auto position = removeLink(*organization, *link, *section, context);
    if (!position)
        return std::nullopt;
    return sendChange(context,
        { .method = "DELETE",
            .path = sectionPath(*organization, *section) + QStringLiteral("/links/") + segment(link->identifier) },
        organization,
        [link, section, at = *position, context](Quendle::Organization& organization) {
            insertLink(organization, link, *section, at, context);
        },
        std::move(completion));
}

} // namespace Moxary
