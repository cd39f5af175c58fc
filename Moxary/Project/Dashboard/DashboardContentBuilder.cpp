/*
 * Turns a project and a DashboardContentRequest into the dashboard's list of sections. build
 * filters the project's screens by tags and Jira selections, narrows them by search words and Jira
 * issue keys, and then either walks the section tree depth-first, emitting each kept section
 * before its descendants, or groups the found screens flatly by initial, tag or last update. The
 * request is moved in at construction; setClock, when called before build, supplies the calendar
 * and the current time used for date grouping.
 */
#include "DashboardContentBuilder.h"

#include <Moxary/Controllers/Barrels/Barrel+ListOrderings.h>
#include <Moxary/Controllers/Barrels/Barrel+SearchMatch.h>
#include <Moxary/Foundation/DateSectionKind.h>

#include <Quendle/Flow.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Integration.h>
#include <Quendle/Section.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>
#include <Quendle/Version.h>

#include <algorithm>
#include <chrono>

namespace Moxary {

namespace {

using Quendle::Identifier;
using Screens = DashboardSection::Screens;
using Groups = std::vector<std::pair<QString, Screens>>;

bool contains(const std::vector<Identifier>& list, const Identifier& identifier)
{
    return std::find(list.begin(), list.end(), identifier) != list.end();
}

QString nameOf(const Quendle::Screen& screen)
{
    return QString::fromStdString(screen.name());
}

std::optional<QDateTime> latestDate(const Quendle::Screen& screen)
{
    // Without a latest version there is no date; otherwise the creation time is converted through
    // milliseconds since the epoch into a UTC QDateTime.
    if (!screen.latestVersion())
        return std::nullopt;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        screen.latestVersion()->createDate().time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count(), Qt::UTC);
}

// Screens without a version sort after every dated one.
bool newerThan(const std::shared_ptr<Quendle::Screen>& a, const std::shared_ptr<Quendle::Screen>& b)
{
    const auto da = latestDate(*a);
    const auto db = latestDate(*b);
    // Newest first; two undated screens compare equal, so stable sorting keeps their earlier
    // order.
    return da && (!db || *da > *db);
}

void sortByName(Screens& screens)
{
    std::stable_sort(screens.begin(), screens.end(),
        [](const auto& a, const auto& b) { return compareListingNames(nameOf(*a), nameOf(*b)) < 0; });
}

// A dictionary's screens in one fixed order, so equal keys keep the same order on every rebuild.
Screens orderedScreens(const ScreensByIdentifier& screens)
{
    Screens list;
    list.reserve(screens.size());
    // Sorting by identifier makes the result independent of the map's iteration order; null
    // screens are dropped.
    for (const auto& [identifier, screen] : screens)
        if (screen)
            list.push_back(screen);
    std::sort(list.begin(), list.end(),
        [](const auto& a, const auto& b) { return a->identifier() < b->identifier(); });
    return list;
}

int childDepthOf(const Quendle::Section& section, const Quendle::Project& project, int limit = 2)
{
    // Counts the levels of subsections below this one, capped by limit: a section whose child has
    // its own child returns 2, and deeper trees still return 2. Missing or null children are
    // skipped and count for nothing.
    if (limit == 0 || !section.sectionIdentifiers || !project.sectionsByIdentifier())
        return 0;
    int depth = 0;
    for (const auto& identifier : *section.sectionIdentifiers) {
        const auto found = project.sectionsByIdentifier()->find(identifier);
        if (found == project.sectionsByIdentifier()->end() || !found->second)
            continue;
        depth = std::max(depth, 1 + childDepthOf(*found->second, project, limit - 1));
    }
    return depth;
}

} // namespace

bool DashboardContentRequest::groupsScreenVariants() const
{
    // Variants are collapsed to one screen per group only in the plain section view, with no
    // search and no filter of any kind.
    return trimmedSearchText().isEmpty() && selectedJiraIdentifiersByIssueKeys.empty() && !untaggedSelected
        && selectedTagIdentifiers.empty() && showsSections();
}

bool DashboardContentRequest::filters() const
{
    // Search text counts as a filter too, which makes appendSections drop empty sections while
    // searching.
    return !trimmedSearchText().isEmpty() || untaggedSelected || !selectedTagIdentifiers.empty()
        || !selectedJiraIdentifiersByIssueKeys.empty();
}

DashboardContentBuilder::DashboardContentBuilder(const Quendle::Project& project, DashboardContentRequest request)
    : m_project(project)
    , m_request(std::move(request))
{ }

void DashboardContentBuilder::setClock(const Calendar* calendar, QDateTime now)
{
    // The calendar is not owned; without it, groupsByLastUpdate falls back to DateSectionKind's
    // date-only constructor.
    m_calendar = calendar;
    m_now = std::move(now);
}

std::optional<QList<TextRange>> DashboardContentBuilder::wordRanges(const QString& name, const QString& search)
{
    // Each space-separated word must occur in the folded name after the end of the previous word's
    // match, so "log scr" matches "login screen" while "scr log" does not. Ranges are mapped back
    // to the unfolded name; a search made only of spaces gives nullopt, which callers treat as no
    // match.
    const auto words = search.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    const FoldedText folded(name);
    QList<TextRange> ranges;
    qsizetype from = 0;
    for (const auto& word : words) {
        const FoldedText foldedWord(word);
        const auto at = folded.text().indexOf(foldedWord.text(), from);
        if (at < 0)
            return std::nullopt;
        ranges.append(folded.originalRange({ at, foldedWord.text().size() }));
        from = at + foldedWord.text().size();
    }
    return ranges;
}

ScreensByIdentifier DashboardContentBuilder::untaggedScreens(const ScreensByIdentifier& screens)
{
    ScreensByIdentifier result;
    for (const auto& [identifier, screen] : screens)
        if (screen && (!screen->tagIdentifiers() || screen->tagIdentifiers()->empty()))
            result.emplace(identifier, screen);
    return result;
}

ScreensByIdentifier DashboardContentBuilder::screensTaggedWithAll(
    const ScreensByIdentifier& screens, const std::vector<Identifier>& tags)
{
    ScreensByIdentifier result;
    for (const auto& [identifier, screen] : screens) {
        if (!screen)
            continue;
        const auto& carried = screen->tagIdentifiers() ? *screen->tagIdentifiers() : std::vector<Identifier> {};
        // With an empty tag list all_of is true, so every non-null screen passes.
        if (std::all_of(tags.begin(), tags.end(), [&](const Identifier& tag) { return contains(carried, tag); }))
            result.emplace(identifier, screen);
    }
    return result;
}

ScreensByIdentifier DashboardContentBuilder::screensAttachedTo(
    const ScreensByIdentifier& screens, const std::vector<Identifier>& identifiers) const
{
    // Only a section attached itself brings its screens, never through a parent section.
    std::unordered_set<Identifier> throughSections;
    if (const auto& sections = m_project.sectionsByIdentifier()) {
        for (const auto& identifier : identifiers) {
            const auto found = sections->find(identifier);
            if (found != sections->end() && found->second)
                throughSections.insert(found->second->screenIdentifiers.begin(), found->second->screenIdentifiers.end());
        }
    }
    ScreensByIdentifier result;
    for (const auto& [identifier, screen] : screens)
        if (screen && (contains(identifiers, identifier) || throughSections.contains(identifier)))
            result.emplace(identifier, screen);
    return result;
}

std::vector<std::shared_ptr<Quendle::Screen>> DashboardContentBuilder::screensMatchingJiraIssueKey(
    const QString& search) const
{
    std::vector<std::shared_ptr<Quendle::Screen>> result;
    const auto& integration = m_project.integration;
    const auto& screens = m_project.screensByIdentifier();
    if (!integration || !integration->jira || !screens)
        return result;
    // The whole issue key must equal the trimmed search after folding; part of a key does not
    // match.
    const FoldedText wanted(search.trimmed());
    std::unordered_set<Identifier> added;
    for (const auto& attachment : integration->jira->attachments) {
        if (!attachment || FoldedText(QString::fromStdString(attachment->issueKey)).text() != wanted.text())
            continue;
        // An attachment on a section stands for that section's screens; otherwise its item is
        // taken as a screen identifier.
        std::vector<Identifier> candidates { attachment->itemIdentifier };
        if (const auto& sections = m_project.sectionsByIdentifier()) {
            const auto found = sections->find(attachment->itemIdentifier);
            if (found != sections->end() && found->second)
                candidates = found->second->screenIdentifiers;
        }
        for (const auto& identifier : candidates) {
            const auto screen = screens->find(identifier);
            // added keeps each screen once even when several attachments lead to it; results
            // follow the attachments' order.
            if (screen != screens->end() && screen->second && added.insert(identifier).second)
                result.push_back(screen->second);
        }
    }
    return result;
}

bool DashboardContentBuilder::isFirstOfVariantGroup(const Quendle::Screen& screen) const
{
    const auto& groups = m_project.variantGroups();
    if (!groups)
        return false;
    return std::any_of(groups->begin(), groups->end(), [&](const auto& group) {
        // Only the front screen of a variant group counts; a screen in no group, or in a group
        // whose front is another screen, gives false.
        return group && !group->screens.empty() && group->screens.front()
            && group->screens.front()->identifier == screen.identifier();
    });
}

bool DashboardContentBuilder::isOnFlow(const Quendle::Screen& screen) const
{
    const auto& flows = m_project.flows();
    if (!flows)
        return false;
    for (const auto& flow : *flows) {
        if (!flow || !flow->nodes())
            continue;
        for (const auto& node : *flow->nodes()) {
            // A screen is on a flow through its own node or through the node of a variant group it
            // belongs to.
            if (const auto* screenNode = dynamic_cast<const Quendle::Flow::ScreenNode*>(node.get())) {
                if (screenNode->screen() && screenNode->screen()->identifier() == screen.identifier())
                    return true;
            } else if (const auto* groupNode = dynamic_cast<const Quendle::Flow::VariantGroupNode*>(node.get())) {
                if (!groupNode->variantGroup() || !m_project.variantGroups())
                    continue;
                // The node names the group; the project's own copy says who belongs to it.
                for (const auto& group : *m_project.variantGroups()) {
                    if (!group || group->identifier != groupNode->variantGroup()->identifier())
                        continue;
                    for (const auto& member : group->screens)
                        if (member && member->identifier == screen.identifier())
                            return true;
                }
            }
        }
    }
    return false;
}

Screens DashboardContentBuilder::screensAddedToFlow(const Screens& screens) const
{
    Screens result;
    for (const auto& screen : screens) {
        // Variant screens count only as their group's front screen, so a group adds at most that
        // one screen.
        if (!screen || (screen->variantGroup() && !isFirstOfVariantGroup(*screen)))
            continue;
        if (isOnFlow(*screen))
            result.push_back(screen);
    }
    return result;
}

std::optional<std::vector<std::shared_ptr<Quendle::JiraAttachment>>> DashboardContentBuilder::sectionAttachments(
    const Identifier& section) const
{
    const auto& integration = m_project.integration;
    if (!integration || !integration->jira)
        return std::nullopt;
    std::vector<std::shared_ptr<Quendle::JiraAttachment>> result;
    // An empty vector means Jira is connected but nothing is attached to this section; nullopt
    // means there is no Jira integration at all.
    for (const auto& attachment : integration->jira->attachments)
        if (attachment && attachment->kind == Quendle::JiraAttachment::Kind::section
            && attachment->itemIdentifier == section)
            result.push_back(attachment);
    return result;
}

Groups DashboardContentBuilder::groupsByInitial(const Screens& screens)
{
    Groups groups;
    std::unordered_map<QString, std::size_t> indexes;
    for (const auto& screen : screens) {
        const auto name = nameOf(*screen);
        // Nameless screens fall into no group and are left out.
        if (name.isEmpty())
            continue;
        const auto first = name.at(0);
        // Letters group under their uppercase form, so "alpha" and "Axis" share "A"; every other
        // first character shares "#".
        const QString key = first.isLetter() ? QString(first).toUpper() : QStringLiteral("#");
        // indexes maps a key to its group's position, so each screen finds its group without a
        // search; the groups and their screens are then sorted by listing name.
        const auto [at, added] = indexes.try_emplace(key, groups.size());
        if (added)
            groups.emplace_back(key, Screens {});
        groups[at->second].second.push_back(screen);
    }
    std::stable_sort(groups.begin(), groups.end(),
        [](const auto& a, const auto& b) { return compareListingNames(a.first, b.first) < 0; });
    for (auto& group : groups)
        sortByName(group.second);
    return groups;
}

Groups DashboardContentBuilder::groupsByTag(const Identifier& tagGroupIdentifier, const Screens& screens) const
{
    Groups groups;
    const auto& tagGroups = m_project.tagGroups();
    const auto& tags = m_project.tagsByIdentifier();
    if (!tagGroups || !tags)
        return groups;
    const auto group = std::find_if(tagGroups->begin(), tagGroups->end(),
        [&](const auto& candidate) { return candidate && candidate->identifier == tagGroupIdentifier; });
    if (group == tagGroups->end())
        return groups;
    // Groups follow the tag order of the tag group. A screen carrying several of its tags appears
    // in each group, screens with none of them appear nowhere, and tags without screens produce no
    // group; an unknown tag group yields no groups.
    for (const auto& tagIdentifier : (*group)->tagIdentifiers) {
        const auto tag = tags->find(tagIdentifier);
        if (tag == tags->end() || !tag->second)
            continue;
        Screens tagged;
        for (const auto& screen : screens)
            if (screen->tagIdentifiers() && contains(*screen->tagIdentifiers(), tagIdentifier))
                tagged.push_back(screen);
        if (!tagged.empty())
            groups.emplace_back(QString::fromStdString(tag->second->name), std::move(tagged));
    }
    return groups;
}

Groups DashboardContentBuilder::groupsByLastUpdate(const Screens& screens) const
{
    std::vector<std::pair<DateSectionKind, Screens>> sections;
    for (const auto& screen : screens) {
        // An undated screen counts as the oldest possible one rather than disappearing.
        const auto date = latestDate(*screen).value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
        const DateSectionKind kind = m_calendar ? DateSectionKind(date, *m_calendar, m_now) : DateSectionKind(date);
        // Kinds are compared with ==, so screens of equal kind share one group; the search is
        // linear over the groups found so far.
        auto found = std::find_if(sections.begin(), sections.end(), [&](const auto& s) { return s.first == kind; });
        if (found == sections.end())
            found = sections.insert(sections.end(), { kind, Screens {} });
        found->second.push_back(screen);
    }
    // Groups run from the newest kind's date down, and within each group screens go newest first.
    std::stable_sort(sections.begin(), sections.end(),
        [](const auto& a, const auto& b) { return a.first.date > b.first.date; });
    Groups groups;
    groups.reserve(sections.size());
    for (auto& [kind, items] : sections) {
        std::stable_sort(items.begin(), items.end(), newerThan);
        groups.emplace_back(kind.name, std::move(items));
    }
    return groups;
}

ScreensByIdentifier DashboardContentBuilder::filteredScreens() const
{
    if (!m_project.screensByIdentifier())
        return {};
    // A copy of the whole map, narrowed step by step; Untagged takes precedence, so when it is
    // selected the selected tags are ignored.
    auto screens = *m_project.screensByIdentifier();
    if (m_request.untaggedSelected)
        screens = untaggedScreens(screens);
    else if (!m_request.selectedTagIdentifiers.empty())
        screens = screensTaggedWithAll(screens, m_request.selectedTagIdentifiers);
    if (!m_request.selectedJiraIdentifiersByIssueKeys.empty()) {
        // The identifiers of all selected issue keys are joined, so a screen attached to any one
        // of them is kept.
        std::vector<Identifier> joined;
        for (const auto& [key, identifiers] : m_request.selectedJiraIdentifiersByIssueKeys)
            joined.insert(joined.end(), identifiers.begin(), identifiers.end());
        screens = screensAttachedTo(screens, joined);
    }
    return screens;
}

ScreensByIdentifier DashboardContentBuilder::searchedScreens(const ScreensByIdentifier& filtered) const
{
    const auto search = m_request.trimmedSearchText();
    // Without search text the filtered screens pass through unchanged. With it, the result is
    // built from all of the project's screens rather than from filtered, admitting a name matching
    // every word or a Jira key equal to the search; under the section sorting, appendSections
    // takes screens from filtered and keeps those also present here.
    if (search.isEmpty() || !m_project.screensByIdentifier())
        return filtered;
    ScreensByIdentifier result;
    for (const auto& [identifier, screen] : *m_project.screensByIdentifier())
        if (screen && wordRanges(nameOf(*screen), search))
            result.emplace(identifier, screen);
    for (const auto& screen : screensMatchingJiraIssueKey(search))
        result.emplace(screen->identifier(), screen);
    return result;
}

void DashboardContentBuilder::appendSections(const Quendle::Section& section, int level, bool parentNameMatches,
    const SectionInputs& inputs, DashboardSections& into) const
{
    // Sections that list one another as subsections would otherwise recurse without end.
    constexpr int deepestLevel = 16;
    // placed makes each section appear once per build: a section listed under two parents is
    // placed where the depth-first walk reaches it first.
    if (level > deepestLevel || !inputs.placed.insert(section.identifier).second)
        return;
    const auto& root = m_project.rootSectionIdentifiers;
    // The first root section is the default one: it is titled "No Section", is not draggable, and
    // its name is never searched.
    const bool isDefault = root && !root->empty() && root->front() == section.identifier;
    const auto search = m_request.trimmedSearchText();
    const QString name = QString::fromStdString(section.name);

    Screens screens;
    // Screens keep the section's own order; those removed by filtering are absent.
    for (const auto& identifier : section.screenIdentifiers) {
        const auto found = inputs.filtered.find(identifier);
        if (found != inputs.filtered.end() && found->second)
            screens.push_back(found->second);
    }
    std::optional<QList<TextRange>> highlights;
    bool nameMatches = false;
    // A section whose ancestor's name matched keeps all its filtered screens and gets no
    // highlights. Otherwise a match on its own name keeps them all and highlights the words, and
    // without a match only searched screens stay.
    if (!parentNameMatches) {
        if (!isDefault && !search.isEmpty())
            highlights = wordRanges(name, search);
        nameMatches = highlights.has_value();
        if (!nameMatches)
            std::erase_if(screens, [&](const auto& screen) { return !inputs.searched.contains(screen->identifier()); });
    }

    auto record = std::make_shared<DashboardSection>();
    // Recorded before variants are collapsed, so screensWithVariants and screensAddedToFlow are
    // computed from every member.
    record->screensWithVariants = screens;
    if (m_request.groupsScreenVariants())
        std::erase_if(screens, [&](const auto& screen) { return screen->variantGroup() && !isFirstOfVariantGroup(*screen); });
    record->screensAddedToFlow = screensAddedToFlow(record->screensWithVariants);
    record->screens = std::move(screens);
    record->defaultSection = isDefault;
    record->sectionIdentifier = section.identifier;
    record->title = isDefault ? QStringLiteral("No Section") : name;
    record->nameHighlightRanges = std::move(highlights);
    if (section.description)
        record->description = QString::fromStdString(*section.description);
    record->kindIdentifier = section.identifier;
    // Local identifiers are never marked collapsed, even when the request lists them.
    record->isCollapsed = !section.identifier.isLocal()
        && m_request.collapsedSectionIdentifiers.contains(section.identifier);
    record->draggable = !isDefault;
    record->jiraAttachments = sectionAttachments(section.identifier);
    record->depthLevel = level;
    record->childDepthLevel = childDepthOf(section, m_project);
    record->parentIdentifier = section.parentSectionIdentifier;
    record->canMoveScreenSection = m_request.canMoveScreenSection;
    record->flowNamesByIdentifiers = m_request.flowNamesByIdentifiers;

    // Children are built first into their own list so that the record can be pruned and counted
    // from them; the record is then emitted ahead of them.
    DashboardSections descendants;
    if (section.sectionIdentifiers && m_project.sectionsByIdentifier()) {
        for (const auto& identifier : *section.sectionIdentifiers) {
            const auto child = m_project.sectionsByIdentifier()->find(identifier);
            if (child != m_project.sectionsByIdentifier()->end() && child->second)
                appendSections(*child->second, level + 1, nameMatches || parentNameMatches, inputs, descendants);
        }
    }
    // When filtering or searching, a section with no screens left, no kept descendants and no name
    // match is dropped; without filters, empty sections stay.
    if (m_request.filters() && record->screens.empty() && descendants.empty() && !nameMatches)
        return;

    // descendants holds every kept level below, not just children: with A over B over C, A gets
    // numberOfSubsections 2 and counts the screens of both.
    record->numberOfSubsections = int(descendants.size());
    for (const auto& descendant : descendants) {
        record->numberOfItemsInSubsections += int(descendant->screens.size());
        record->screensAddedToFlow.insert(record->screensAddedToFlow.end(),
            descendant->screensAddedToFlow.begin(), descendant->screensAddedToFlow.end());
    }
    record->flowStatus = record->screensAddedToFlow.empty() ? DashboardSection::FlowStatus::unadded
                                                            : DashboardSection::FlowStatus::added;
    into.push_back(std::move(record));
    into.insert(into.end(), std::make_move_iterator(descendants.begin()), std::make_move_iterator(descendants.end()));
}

DashboardSections DashboardContentBuilder::build() const
{
    DashboardSections sections;
    // Both maps are needed; without either, the dashboard gets no sections.
    if (!m_project.screensByIdentifier() || !m_project.sectionsByIdentifier())
        return sections;
    const auto filtered = filteredScreens();
    const auto searched = searchedScreens(filtered);

    Groups groups;
    switch (m_request.sorting) {
    case DashboardContentRequest::Sorting::sections:
        // Roots missing from the map are skipped, and sections reachable from no root never
        // appear.
        if (m_project.rootSectionIdentifiers) {
            std::unordered_set<Quendle::Identifier> placed;
            const SectionInputs inputs { filtered, searched, placed };
            for (const auto& identifier : *m_project.rootSectionIdentifiers) {
                const auto found = m_project.sectionsByIdentifier()->find(identifier);
                if (found != m_project.sectionsByIdentifier()->end() && found->second)
                    appendSections(*found->second, 0, false, inputs, sections);
            }
        }
        return sections;
    case DashboardContentRequest::Sorting::name:
        groups = groupsByInitial(orderedScreens(searched));
        break;
    case DashboardContentRequest::Sorting::tagGroup:
        // Without a chosen tag group, the tag sorting produces no sections.
        if (m_request.sortingTagGroupIdentifier)
            groups = groupsByTag(*m_request.sortingTagGroupIdentifier, orderedScreens(searched));
        break;
    case DashboardContentRequest::Sorting::lastUpdated:
        groups = groupsByLastUpdate(orderedScreens(searched));
        break;
    }
    // Each flat group becomes one section titled with the group's key or name.
    for (auto& [title, screens] : groups)
        sections.push_back(DashboardSection::group(std::move(title), std::move(screens)));
    return sections;
}

} // namespace Moxary
