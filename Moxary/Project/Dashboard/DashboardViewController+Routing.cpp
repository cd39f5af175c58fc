/*
 * Moves the dashboard to a place named from outside: a route from a link, a section picked in the
 * elevator, or a screen to reveal. Each path first clears what hides the target (filters, search,
 * sorting, collapsed ancestor sections) through updateContent or expandSections, then scrolls.
 * Header highlights and scroll targets wait for a zero-delay QTimer, so they run after the grid
 * has laid out. Routes that arrive before m_contentLoaded is set are kept in m_postponedRoute.
 * visibleSections is read again after each expansion, because expanding changes the visible
 * indexes.
 */
#include "DashboardViewController.h"

#include "DashboardCollectionViewGridLayout.h"
#include "DashboardSectionHeaderView.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Project+Additions.h>
#include <Moxary/Controllers/Components/Screen+Additions.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Project/Tags/DashboardTagsViewController.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>

#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <unordered_set>

namespace Moxary {

namespace {

// How the jump's analytics name the sorting the grid shows.
QString sortedByLabel(const HeaderViewController::SortingKind& kind)
{
    using Kind = HeaderViewController::SortingKind::Kind;
    // A tag-group sort reports "Status" only when its group is of status kind; any kind not listed
    // falls to "Sections".
    switch (kind.kind()) {
    case Kind::lastUpdated:
        return QStringLiteral("Last Updated");
    case Kind::name:
        return QStringLiteral("A-Z");
    case Kind::tagGroup:
        return kind.group() && kind.group()->kind == Quendle::TagGroup::Kind::status ? QStringLiteral("Status")
                                                                                      : QStringLiteral("Tag Group");
    default:
        return QStringLiteral("Sections");
    }
}

} // namespace

std::optional<int> DashboardViewController::visibleIndexOfRecord(const Quendle::Identifier& identifier) const
{
    // The index is taken in the visible list, which leaves out sections hidden inside collapsed
    // parents, so such a section yields nullopt.
    const auto& visible = visibleSections();
    for (int index = 0; index < int(visible.size()); ++index) {
        if (visible[index]->identifier() == identifier)
            return index;
    }
    return std::nullopt;
}

void DashboardViewController::showSectionHeader(int visibleIndex)
{
    scrollToSectionHeader(visibleIndex);
    // The header draws the eye once the grid has laid it out at its new place.
    QPointer<DashboardViewController> guard(this);
    // A zero-delay timer runs after the pending events, by which point the scroll has placed the
    // header. When sectionHeaderView returns null for that index, nothing is highlighted.
    QTimer::singleShot(0, this, [guard, visibleIndex] {
        if (!guard)
            return;
        if (auto* header = guard->sectionHeaderView(visibleIndex))
            header->highlight();
    });
}

void DashboardViewController::elevatorViewControllerDidSelectSection(const SectionRepresenting& section)
{
    // Only dashboard-owned sections of the DashboardSection type are handled; any other section
    // returns before it is tracked.
    const auto* record = dynamic_cast<const DashboardSection*>(&section);
    if (!record || section.owner() != SectionRepresenting::Owner::dashboard)
        return;
    Tracker::Properties properties { { QStringLiteral("Sorted By"), sortedByLabel(m_header->selectedSortingKind()) } };
    // Level is added only when the project's section map knows the identifier and holds a non-null
    // section for it.
    if (m_project && m_project->sectionsByIdentifier()) {
        const auto found = m_project->sectionsByIdentifier()->find(record->identifier());
        if (found != m_project->sectionsByIdentifier()->end() && found->second)
            properties.insert(QStringLiteral("Level"), levelText(*found->second));
    }
    Tracker::track(QStringLiteral("Navigated to screen section"), properties);
    // The default section is not scrolled to by its header; the grid goes to its first item at
    // path (0, 0) instead.
    if (record->isDefault()) {
        if (m_collectionView)
            m_collectionView->scrollToItem({ 0, 0 });
        return;
    }
    // A section inside collapsed sections is opened first, then brought to the top.
    const Quendle::Identifier identifier = record->identifier();
    // Either test triggers the jump: a section missing from the visible list sits inside a
    // collapsed parent, and a visible collapsed one needs opening. The index is looked up again
    // afterwards because expansion shifts it.
    if (!visibleIndexOfRecord(identifier) || record->isCollapsed)
        jumpToSection(identifier);
    if (const auto index = visibleIndexOfRecord(identifier))
        showSectionHeader(*index);
}

void DashboardViewController::route(const std::shared_ptr<Route>& route)
{
    if (!route)
        return;
    if (!m_contentLoaded) {
        // Only the latest postponed route is kept; an earlier one is overwritten.
        m_postponedRoute = route;
        return;
    }
    if (route->destination() == Route::Destination::screen) {
        // The screen window opens above; back on the dashboard its screen is the selection, its
        // collapsed sections opened.
        if (route->screenIdentifier)
            revealScreen(Quendle::Identifier(route->screenIdentifier->toStdString()));
        return;
    }
    // A project route shows the project as the link names it: the first sorting, no search, the
    // link's tags (by identifier, else by exact name) and nothing else.
    m_header->resetSortingAndSearch();
    // Search and tags are cleared before updateContent, so the route's tags become the only
    // filter. tagIdentifiers wins over tags when both are set, and unknown identifiers are
    // skipped.
    m_query.clear();
    m_selectedTags.clear();
    const auto& tags = m_project->tagsByIdentifier();
    if (route->tagIdentifiers) {
        for (const auto& identifier : *route->tagIdentifiers) {
            if (!tags)
                break;
            const auto found = tags->find(Quendle::Identifier(identifier.toStdString()));
            if (found != tags->end() && found->second)
                m_selectedTags.push_back(TagButton::Kind::screenTag(found->second));
        }
    } else if (route->tags && tags) {
        // The name match is exact for each tag: route tags {"Login"} select every project tag
        // named Login, so two tags with that name are both selected.
        for (const auto& [identifier, tag] : *tags) {
            if (tag && route->tags->contains(QString::fromStdString(tag->name)))
                m_selectedTags.push_back(TagButton::Kind::screenTag(tag));
        }
    }
    updateContent();

    if (route->highlightedSectionIdentifier) {
        const Quendle::Identifier identifier(route->highlightedSectionIdentifier->toStdString());
        const bool named = std::any_of(m_sections.cbegin(), m_sections.cend(),
            [&](const auto& section) { return section->actionableSectionIdentifier() == identifier; });
        // A link naming no section of the project goes on to its screens.
        if (named) {
            // jumpToSection expands and scrolls now. The deferred pass finds the section again by
            // its actionable identifier after layout, highlights the first match and stops.
            jumpToSection(identifier);
            QPointer<DashboardViewController> guard(this);
            QTimer::singleShot(0, this, [guard, identifier] {
                if (!guard)
                    return;
                const auto& visible = guard->visibleSections();
                for (int index = 0; index < int(visible.size()); ++index) {
                    if (visible[index]->actionableSectionIdentifier() == identifier) {
                        guard->showSectionHeader(index);
                        return;
                    }
                }
            });
            return;
        }
    }

    // A route with no highlighted screens clears any earlier highlight.
    if (!route->highlightedScreenIdentifiers || route->highlightedScreenIdentifiers->isEmpty()) {
        setHighlightedScreens({});
        return;
    }
    std::unordered_set<std::string> wanted;
    for (const auto& identifier : *route->highlightedScreenIdentifiers)
        wanted.insert(identifier.toStdString());
    // Screens of the visible sections only: a section hidden inside a collapsed one stays shut,
    // a visible collapsed one opens to show its screens.
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
    // A std::set keeps each collapsed section once even when it holds several wanted screens; two
    // screens in section 4 give {4}.
    std::set<int> collapsed;
    const auto visible = visibleSections();
    for (int index = 0; index < int(visible.size()); ++index) {
        for (const auto& screen : visible[index]->screens) {
            if (!screen || !wanted.contains(screen->identifier().rawValue))
                continue;
            screens.push_back(screen);
            if (visible[index]->isCollapsed)
                collapsed.insert(index);
        }
    }
    setHighlightedScreens(screens);
    if (!collapsed.empty())
        expandSections(collapsed, SectionToggleSource::silent);
    // Expansion comes after setHighlightedScreens, and scrolling waits one turn of the event loop,
    // so the highlight's index paths are read after the grid has reflowed.
    QPointer<DashboardViewController> guard(this);
    QTimer::singleShot(0, this, [guard] {
        if (!guard || !guard->m_collectionView)
            return;
        // The grid scrolls to the first path indexPaths returns for the highlight; an empty result
        // leaves the scroll as it is.
        if (const auto paths = guard->indexPaths(guard->m_highlightedScreens); !paths.empty())
            guard->m_collectionView->scrollToItem(paths.front());
    });
}

void DashboardViewController::revealScreen(const Quendle::Identifier& screenIdentifier)
{
    // An unknown identifier, or a project with no screen map, ends here without touching the
    // filters.
    if (!m_project || !m_project->screensByIdentifier())
        return;
    const auto found = m_project->screensByIdentifier()->find(screenIdentifier);
    if (found == m_project->screensByIdentifier()->end() || !found->second)
        return;
    const auto screen = found->second;
    // Filters that hide the screen go first (search, sorting, tags), then the collapsed sections
    // above it open.
    if (indexPaths({ screen }).empty()) {
        // True when no section lists the screen, even among its variants. When some section does
        // list it but it is still not shown, filters are reset only if the sorting does not keep
        // custom order.
        const bool hiddenByFilters = std::none_of(m_sections.cbegin(), m_sections.cend(), [&](const auto& section) {
            return std::any_of(section->screensWithVariants.cbegin(), section->screensWithVariants.cend(),
                [&](const auto& shown) { return shown && shown->identifier() == screenIdentifier; });
        });
        if (hiddenByFilters || !keepsCustomOrder()) {
            resetFilters();
            updateContent();
        }
    }
    // If the screen is still missing after the filters are reset, the collapsed ancestors of its
    // section are expanded.
    if (indexPaths({ screen }).empty()) {
        if (const auto section = screenSection(*screen))
            jumpToSection(section->identifier);
    }
    const auto paths = indexPaths({ screen });
    if (paths.empty())
        return;
    // The selection is replaced by the screen's first index path alone.
    m_collectionView->setSelectedIndexPaths({ paths.front() });
    m_collectionView->scrollToItem(paths.front());
}

void DashboardViewController::jumpToSection(const Quendle::Identifier& sectionIdentifier)
{
    // Expand the section and every collapsed section above it, outermost first.
    std::vector<Quendle::Identifier> chain;
    if (m_project && m_project->sectionsByIdentifier()) {
        std::optional<Quendle::Identifier> current = sectionIdentifier;
        // The 64-step cap bounds the walk if parent links form a loop; an identifier missing from
        // the map is still added, and then the walk ends.
        for (int guard = 0; current && guard < 64; ++guard) {
            chain.insert(chain.begin(), *current);
            const auto found = m_project->sectionsByIdentifier()->find(*current);
            current = found != m_project->sectionsByIdentifier()->end() && found->second
                ? found->second->parentSectionIdentifier
                : std::nullopt;
        }
    }
    for (const auto& identifier : chain) {
        // The visible list is read again for each link, because expanding A makes B visible and
        // shifts later indexes.
        const auto visible = visibleSections();
        for (int index = 0; index < int(visible.size()); ++index) {
            if (visible[index]->identifier() == identifier && visible[index]->isCollapsed)
                expandSections({ index }, SectionToggleSource::silent);
        }
    }
    if (const auto index = visibleIndexOfRecord(sectionIdentifier)) {
        // The default section is not scrolled to by its header, so the grid scrolls to its first
        // item.
        if (visibleSections()[*index]->isDefault())
            m_collectionView->scrollToItem({ *index, 0 });
        else
            scrollToSectionHeader(*index);
    }
}

} // namespace Moxary
