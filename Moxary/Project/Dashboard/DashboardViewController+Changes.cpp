// Model changes reaching the dashboard. A change that can move screens between groups rebuilds the
// grid (once, on the next turn of the event loop); a change of one screen's or one section's own
// look refreshes only what shows it, and only when the grid would come out of a rebuild the same.

#include "DashboardViewController.h"

#include "DashboardCollectionViewGridLayout.h"
#include "DashboardSectionHeaderView.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Organizations/Barrel+IntegrationEvents.h>
#include <Moxary/Controllers/Organizations/ProjectTagNotifications.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Controllers/Screens/VersionCollection+ModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Project/Tags/DashboardTagsViewController.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>

#include <Quendle/Extension.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>

#include <algorithm>

namespace Moxary {

namespace {

using SortingKind = HeaderViewController::SortingKind::Kind;

bool onlyAmong(const QStringList& keyPaths, std::initializer_list<QString> known)
{
    return !keyPaths.isEmpty() && std::all_of(keyPaths.cbegin(), keyPaths.cend(), [&](const QString& keyPath) {
        return std::find(known.begin(), known.end(), keyPath) != known.end();
    });
}

} // namespace

void DashboardViewController::observeProjectChanges()
{
    if (!m_project)
        return;
    const void* project = m_project.get();
    notificationObservers().addObservers({ BarrelNotification::integrationDidChange }, project, this,
        [this](const Notification& notification) { projectIntegrationDidChange(notification); });
    notificationObservers().addObservers({ BarrelNotification::extensionsDidChange }, project, this,
        [this](const Notification& notification) { projectExtensionsDidChange(notification); });
    notificationObservers().addObservers(
        { QString::fromLatin1(BarrelPreferencesController::localExtensionManifestURLsDidChangeNotification) },
        preferencesBarrel(*m_project).object, this, [this](const Notification&) {
            if (m_contentLoaded)
                loadLocalExtensions();
        });
    notificationObservers().addObservers({ BarrelController::projectDidChangeNotification }, project, this,
        [this](const Notification& notification) {
            const auto keyPaths = ModelChangeNotification::keyPaths(notification);
            // Another styleguide above the project brings its own components and styles.
            if (keyPaths && keyPaths->contains(QStringLiteral("styleguideLink")) && m_followUps.loadAncestorStyleguides)
                m_followUps.loadAncestorStyleguides(m_project);
        });
}

void DashboardViewController::modelDidChange(const Notification& notification)
{
    // Before loading there is nothing to refresh; a pending rebuild covers every change.
    if (!m_contentLoaded || m_updateScheduled || !m_collectionView) {
        scheduleUpdateContent();
        return;
    }
    bool applied = false;
    if (notification.name == ScreenNotification::screenDidChange)
        applied = applyScreenChange(notification);
    else if (notification.name == ScreenNotification::sectionDidChange)
        applied = applySectionChange(notification);
    else if (notification.name == ProjectTagNotification::tagsDidChange
        || notification.name == ProjectTagNotification::tagGroupsDidChange
        || notification.name == ProjectTagNotification::tagGroupShownOnThumbnailDidChange)
        applied = applyTagsChange(notification);
    if (!applied)
        scheduleUpdateContent();
}

bool DashboardViewController::gridDependsOnScreenNames() const
{
    // Names order the "A-Z" groups, and searches match them.
    return m_header->selectedSortingKind().kind() == SortingKind::name || !m_query.trimmed().isEmpty();
}

bool DashboardViewController::gridDependsOnScreenTags() const
{
    return m_header->selectedSortingKind().kind() == SortingKind::tagGroup || !m_selectedTags.empty();
}

bool DashboardViewController::applyScreenChange(const Notification& notification)
{
    const auto keyPaths = ModelChangeNotification::keyPaths(notification);
    if (!notification.object || !keyPaths
        || !onlyAmong(*keyPaths, { ScreenKeyPath::name, VersionKeyPath::latestVersion, ScreenTagKeyPath::tagIdentifiers }))
        return false;
    const bool renamed = keyPaths->contains(ScreenKeyPath::name);
    const bool newVersion = keyPaths->contains(VersionKeyPath::latestVersion);
    const bool retagged = keyPaths->contains(ScreenTagKeyPath::tagIdentifiers);
    if ((renamed && gridDependsOnScreenNames())
        || (newVersion && m_header->selectedSortingKind().kind() == SortingKind::lastUpdated)
        || (retagged && gridDependsOnScreenTags()))
        return false;

    std::optional<IndexPath> shown;
    const auto& visible = visibleSections();
    for (int section = 0; section < int(visible.size()) && !shown; ++section) {
        if (visible[section]->isCollapsed)
            continue;
        const auto& screens = visible[section]->screens;
        for (int index = 0; index < int(screens.size()); ++index) {
            if (screens[index].get() == notification.object) {
                shown = IndexPath { section, index };
                break;
            }
        }
    }
    // Not among the grid's items (a variant behind its group, a screen in a collapsed section or
    // one the service just added): the rebuild decides where it goes.
    if (!shown)
        return false;
    if (renamed && m_screenNameHighlightRanges) {
        if (const auto& screen = visible[shown->section]->screens[shown->item])
            m_screenNameHighlightRanges->erase(screen->identifier());
    }
    if (retagged) {
        updateStatusTags();
        if (auto* tags = qobject_cast<DashboardTagsViewController*>(m_tagsColumn))
            tags->reloadTagGroups();
    }
    reconfigureItem(*shown);
    if (newVersion && m_layout) {
        // Another snapshot may have another height: the grid lays out anew, its items stay.
        const auto laidOut = m_layout->attributesForItem(*shown);
        if (!laidOut || laidOut->frame.size() != itemSizeFor(*shown)) {
            m_layout->invalidate();
            m_collectionView->setNeedsLayout();
        }
    }
    return true;
}

bool DashboardViewController::applySectionChange(const Notification& notification)
{
    const auto keyPaths = ModelChangeNotification::keyPaths(notification);
    if (!notification.object || !keyPaths || !onlyAmong(*keyPaths, { ScreenKeyPath::name, ScreenKeyPath::description })
        || !m_project || !m_project->sectionsByIdentifier())
        return false;
    const bool renamed = keyPaths->contains(ScreenKeyPath::name);
    // A search also finds sections by their names.
    if (renamed && !m_query.trimmed().isEmpty())
        return false;
    std::shared_ptr<Quendle::Section> changed;
    for (const auto& [identifier, section] : *m_project->sectionsByIdentifier()) {
        if (section.get() == notification.object) {
            changed = section;
            break;
        }
    }
    if (!changed)
        return false;
    // A section still waiting for the service is not shown by its own identifier yet.
    if (changed->identifier.isLocal())
        return true;
    const auto& visible = visibleSections();
    const auto found = std::find_if(visible.cbegin(), visible.cend(), [&](const auto& record) {
        return record->actionableSectionIdentifier() == changed->identifier;
    });
    // A section inside a collapsed one has a record but no header; in a sorting by date, name or
    // tag there is no record at all.
    const auto stored = sectionRecord(changed->identifier);
    if (!stored)
        return true;
    auto& record = *stored;
    const bool hadDescription = record.description && !record.description->isEmpty();
    if (renamed && !record.isDefault())
        record.title = QString::fromStdString(changed->name);
    if (keyPaths->contains(ScreenKeyPath::description))
        record.description = changed->description ? std::optional(QString::fromStdString(*changed->description))
                                                  : std::nullopt;
    // The elevator lists the sections by name.
    if (renamed)
        refreshAndShowElevator(false);
    if (found == visible.cend())
        return true;
    const int index = int(found - visible.cbegin());
    if (ModelChangeNotification::changeSource(notification) == ChangeSource::api) {
        // Typed in this header, which shows the text already; only its height may follow.
        const bool hasDescription = record.description && !record.description->isEmpty();
        if (hasDescription != hadDescription && m_layout) {
            m_layout->invalidate();
            m_collectionView->setNeedsLayout();
        }
        return true;
    }
    m_collectionView->reloadSections({ index });
    m_collectionView->layoutIfNeeded();
    return true;
}

void DashboardViewController::restoreSectionHeader(const Quendle::Identifier& identifier)
{
    const auto record = sectionRecord(identifier);
    const auto stored = record ? projectSection(*record) : nullptr;
    if (!stored || !m_collectionView)
        return;
    if (!record->isDefault())
        record->title = QString::fromStdString(stored->name);
    record->description = stored->description ? std::optional(QString::fromStdString(*stored->description)) : std::nullopt;
    refreshAndShowElevator(false);
    if (const auto index = visibleSectionIndex(*record)) {
        m_collectionView->reloadSections({ *index });
        m_collectionView->layoutIfNeeded();
    }
}

bool DashboardViewController::applyTagsChange(const Notification& notification)
{
    const bool shownOnThumbnails = notification.name == ProjectTagNotification::tagGroupShownOnThumbnailDidChange;
    if (!shownOnThumbnails) {
        // A project left without any tag changes what the tags column and its filters offer.
        const bool emptied = m_project && m_project->tagsByIdentifier() && m_project->tagsByIdentifier()->empty();
        if (gridDependsOnScreenTags() || emptied)
            return false;
        if (auto* tags = qobject_cast<DashboardTagsViewController*>(m_tagsColumn))
            tags->reloadTagGroups();
    }
    // The thumbnails' status marks take the tags' new names and colours.
    updateStatusTags();
    reconfigureVisibleItems();
    return true;
}

void DashboardViewController::projectIntegrationDidChange(const Notification& notification)
{
    const auto keyPaths = ModelChangeNotification::keyPaths(notification);
    if (!keyPaths || !m_contentLoaded)
        return;
    // A whole new integration may bring either part.
    const bool whole = keyPaths->contains(BarrelNotification::KeyPath::integration);
    if (whole || keyPaths->contains(IntegrationKeyPath::slacks))
        fetchIntegrationEmojisIfNeeded();
    // Jira issues filter the grid and mark sections; the rebuild also shows or hides the filter.
    if (whole || keyPaths->contains(IntegrationKeyPath::jira))
        scheduleUpdateContent();
}

void DashboardViewController::projectExtensionsDidChange(const Notification& notification)
{
    if (!m_project || !m_followUps.fetchManifest)
        return;
    const auto type = ModelChangeNotification::changeType(notification);
    if (!type || !m_project->extensions)
        return;
    if (*type == ChangeType::reload) {
        for (const auto& extension : *m_project->extensions) {
            if (extension)
                m_followUps.fetchManifest(extension);
        }
        return;
    }
    if (*type != ChangeType::insert)
        return;
    // The child names the inserted extension by address; an unknown one is no extension of ours.
    const auto child = notification.userInfo.value(QString::fromLatin1(ModelChangeNotification::childKey)).value<const void*>();
    const auto inserted = std::find_if(m_project->extensions->cbegin(), m_project->extensions->cend(),
        [&](const auto& extension) { return extension && extension.get() == child; });
    if (inserted != m_project->extensions->cend())
        m_followUps.fetchManifest(*inserted);
}

} // namespace Moxary
