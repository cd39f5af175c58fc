#include "DashboardViewController.h"

#include "DashboardCollectionViewGridLayout.h"
#include "DashboardSectionHeaderView.h"

#include <Moxary/Controllers/Components/Screen+Additions.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>

#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace Moxary {

void DashboardViewController::elevatorViewControllerDidSelectSection(const SectionRepresenting& section)
{
    if (section.owner() != SectionRepresenting::Owner::dashboard)
        return;
    const auto visible = visibleSections();
    for (int index = 0; index < int(visible.size()); ++index) {
        if (visible[index]->identifier() != section.identifier())
            continue;
        if (const auto attributes = m_layout->attributesForSupplementary(CollectionElementKind::sectionHeader, { index, 0 });
            attributes && !section.isDefault())
            m_collectionView->verticalScrollBar()->setValue(int(attributes->frame.top()));
        else
            m_collectionView->scrollToItem({ index, 0 });
        return;
    }
}

void DashboardViewController::route(const std::shared_ptr<Route>& route)
{
    if (!route)
        return;
    if (!m_contentLoaded) {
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
    if (route->highlightedSectionIdentifier) {
        const Quendle::Identifier identifier(route->highlightedSectionIdentifier->toStdString());
        jumpToSection(identifier);
        // The named section's header draws the eye once the grid has laid it out.
        QPointer<DashboardViewController> guard(this);
        QTimer::singleShot(0, this, [guard, identifier] {
            if (!guard)
                return;
            const auto& visible = guard->visibleSections();
            for (int index = 0; index < int(visible.size()); ++index) {
                if (visible[index]->actionableSectionIdentifier() != identifier)
                    continue;
                if (auto* header = guard->sectionHeaderView(index))
                    header->highlight();
                return;
            }
        });
        return;
    }
    if (!route->highlightedScreenIdentifiers || !m_project->screensByIdentifier())
        return;
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
    for (const auto& identifier : *route->highlightedScreenIdentifiers) {
        const auto found = m_project->screensByIdentifier()->find(Quendle::Identifier(identifier.toStdString()));
        if (found != m_project->screensByIdentifier()->end() && found->second)
            screens.push_back(found->second);
    }
    setHighlightedScreens(screens);
    if (const auto paths = indexPaths(screens); !paths.empty())
        m_collectionView->scrollToItem(paths.front());
}

void DashboardViewController::revealScreen(const Quendle::Identifier& screenIdentifier)
{
    if (!m_project || !m_project->screensByIdentifier())
        return;
    const auto found = m_project->screensByIdentifier()->find(screenIdentifier);
    if (found == m_project->screensByIdentifier()->end() || !found->second)
        return;
    const auto screen = found->second;
    if (indexPaths({ screen }).empty()) {
        if (const auto section = screenSection(*screen))
            jumpToSection(section->identifier);
    }
    const auto paths = indexPaths({ screen });
    if (paths.empty())
        return;
    m_collectionView->setSelectedIndexPaths({ paths.front() });
    m_collectionView->scrollToItem(paths.front());
}

void DashboardViewController::jumpToSection(const Quendle::Identifier& sectionIdentifier)
{
    // Expand the section and every collapsed section above it, outermost first.
    std::vector<Quendle::Identifier> chain;
    if (m_project && m_project->sectionsByIdentifier()) {
        std::optional<Quendle::Identifier> current = sectionIdentifier;
        for (int guard = 0; current && guard < 64; ++guard) {
            chain.insert(chain.begin(), *current);
            const auto found = m_project->sectionsByIdentifier()->find(*current);
            current = found != m_project->sectionsByIdentifier()->end() && found->second
                ? found->second->parentSectionIdentifier
                : std::nullopt;
        }
    }
    for (const auto& identifier : chain) {
        const auto visible = visibleSections();
        for (int index = 0; index < int(visible.size()); ++index) {
            if (visible[index]->identifier() == identifier && visible[index]->isCollapsed)
                expandSections({ index }, SectionToggleSource::silent);
        }
    }
    const auto visible = visibleSections();
    for (const auto& section : visible) {
        if (section->identifier() == sectionIdentifier) {
            elevatorViewControllerDidSelectSection(*section);
            return;
        }
    }
}

} // namespace Moxary
