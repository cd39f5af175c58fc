// The dashboard's section operations: what the section headers, the split indicators and the
// screens' menu ask of the project's sections.

#include "DashboardViewController.h"

#include "DashboardCollectionViewGridLayout.h"
#include "DashboardSectionHeaderView.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Barrels/Project+Additions.h>
#include <Moxary/Controllers/Components/Screen+Additions.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Organizations/Project+SectionActions.h>
#include <Moxary/Controllers/Images/SnapshotImageFile.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Network/ShortLinks.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Project/Tags/DashboardTagsViewController.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/Views/Preview/PreviewWindow.h>
#include <Moxary/Views/Text/ExpandingFocusTextField.h>

#include <Quendle/Flow.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/User.h>
#include <Quendle/Snapshot.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/Version.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <unordered_set>

namespace Moxary {

namespace {

// Converts an identifier's raw string into a QString; routes, links and highlighted screen lists
// are all built from identifiers through this.
QString text(const Quendle::Identifier& identifier)
{
    return QString::fromStdString(identifier.rawValue);
}

// Maps the place a section was created from to the label sent as the "Source" property of the
// creation event. The trailing empty string is reached only for a value outside the three listed
// enumerators.
QString creationSourceText(DashboardViewController::SectionCreationSource source)
{
    using Source = DashboardViewController::SectionCreationSource;
    switch (source) {
    case Source::rightClickMenu:
        return QStringLiteral("Right click menu");
    case Source::sectionMenu:
        return QStringLiteral("Section menu");
    case Source::split:
        return QStringLiteral("Split");
    }
    return {};
}

// Levels are counted from 0, so level 2 is the deepest allowed. Both subsection creation in the
// header options and "Split to Subsection" are offered only while a section's level is below 2,
// and levelText shows depth plus one, giving "L1" to "L3".
constexpr int maximumSectionLevels = 3;

} // namespace

// Linear search of m_sections by record identifier. While m_isTearingDown is set it yields null,
// so every header signal handler that resolves its section through here does nothing during
// teardown.
std::shared_ptr<DashboardSection> DashboardViewController::sectionRecord(const Quendle::Identifier& identifier) const
{
    if (m_isTearingDown)
        return nullptr;
    const auto found = std::find_if(m_sections.cbegin(), m_sections.cend(),
        [&](const auto& section) { return section->identifier() == identifier; });
    return found == m_sections.cend() ? nullptr : *found;
}

// Two lookups depending on the ordering mode. In custom order, records are matched by their stored
// section identifier among visibleSections(), so a record with no stored identifier is never
// found. Otherwise the position in m_sections is taken as the visible index, matched by record
// identifier. Callers get nullopt when the section is not shown and skip their work.
std::optional<int> DashboardViewController::visibleSectionIndex(const DashboardSection& section) const
{
    if (keepsCustomOrder()) {
        // A section the service has not stored yet has no place to be found by.
        const auto identifier = section.actionableSectionIdentifier();
        if (!identifier)
            return std::nullopt;
        const auto& visible = visibleSections();
        for (int index = 0; index < int(visible.size()); ++index) {
            if (visible[index]->actionableSectionIdentifier() == identifier)
                return index;
        }
        return std::nullopt;
    }
    for (int index = 0; index < int(m_sections.size()); ++index) {
        if (m_sections[index]->identifier() == section.identifier())
            return index;
    }
    return std::nullopt;
}

// Returns the header view of the given visible section, which is the supplementary view at item 0.
// It is null when there is no collection view, when the header has not been created, or when the
// view is of another type.
DashboardSectionHeaderView* DashboardViewController::sectionHeaderView(int visibleIndex) const
{
    if (!m_collectionView)
        return nullptr;
    return qobject_cast<DashboardSectionHeaderView*>(
        m_collectionView->supplementaryView(CollectionElementKind::sectionHeader, { visibleIndex, 0 }));
}

// The first layout pass makes the header's frame reflect the current content before it is read.
// The scroll value is set to the frame's top, so the header lands at the top of the viewport. If
// the layout has no attributes for that header, the grid scrolls to the section's first item
// instead, and a second layout pass applies the new position.
void DashboardViewController::scrollToSectionHeader(int visibleIndex)
{
    if (!m_collectionView || !m_layout)
        return;
    m_collectionView->layoutIfNeeded();
    if (const auto attributes = m_layout->attributesForSupplementary(CollectionElementKind::sectionHeader, { visibleIndex, 0 }))
        m_collectionView->verticalScrollBar()->setValue(int(attributes->frame.top()));
    else
        m_collectionView->scrollToItem({ visibleIndex, 0 });
    m_collectionView->layoutIfNeeded();
}

// Resolves a dashboard record to the project's stored section through the record's stored
// identifier. It returns null when the record has no such identifier, when there is no project or
// section map, or when the map lacks the identifier.
std::shared_ptr<Quendle::Section> DashboardViewController::projectSection(const DashboardSection& section) const
{
    const auto identifier = section.actionableSectionIdentifier();
    if (!identifier || !m_project || !m_project->sectionsByIdentifier())
        return nullptr;
    const auto found = m_project->sectionsByIdentifier()->find(*identifier);
    return found == m_project->sectionsByIdentifier()->end() ? nullptr : found->second;
}

// Builds a 1-based label from sectionDepth; for example, a root section at depth 0 gives "L1". It
// dereferences m_project, so callers must already have a project.
QString DashboardViewController::levelText(const Quendle::Section& section) const
{
    return QStringLiteral("L") + QString::number(sectionDepth(*m_project, section) + 1);
}

// Editability follows the signed-in user's permission to manage screens in this project. When no
// user provider is set, a null user is checked. Without a project, nothing is editable.
SectionHeaderView::Options DashboardViewController::sectionHeaderOptions(const DashboardSection& section) const
{
    const auto user = m_services.signedInUser ? m_services.signedInUser() : nullptr;
    const bool editable = m_project && isActionPermitted(MemberAction::manageScreens, user.get(), *m_project);
    SectionHeaderView::Options options;
    options.isEditable = editable;
    options.isDraggingEnabled = canDragScreens();
    options.isDraggable = section.isDraggable();
    // For example, a level 1 section gives 1 < 2, so subsections are offered, while a level 2
    // section gives 2 < 2, which is false. Subsections also require edit permission.
    options.isSubsectionCreationEnabled = editable && section.level() < maximumSectionLevels - 1;
    options.shouldCropFocusBackground = true;
    options.isDashboardSection = true;
    return options;
}

// Header views are reused, so a dynamic property marks a header whose signals are already
// connected, and this returns early on the second call. Each handler receives only an identifier
// and resolves it to the current record at the moment of emission. Handlers therefore act on the
// records as they are after a rebuild, and they ignore headers whose section has gone.
void DashboardViewController::connectSectionHeader(DashboardSectionHeaderView* header)
{
    if (header->property("dashboardConnected").toBool())
        return;
    header->setProperty("dashboardConnected", true);
    auto* view = header->sectionHeaderView();
    const auto record = [this](const Quendle::Identifier& identifier) { return sectionRecord(identifier); };
    connect(view, &SectionHeaderView::collapseRequested, this, [this, record](const Quendle::Identifier& identifier) {
        const auto section = record(identifier);
        // Collapses only a section that still has a record and is currently visible. Its visible
        // index is what collapseSections works on.
        if (const auto index = section ? visibleSectionIndex(*section) : std::nullopt)
            collapseSections({ *index }, SectionToggleSource::headerToggle);
    });
    connect(view, &SectionHeaderView::expandRequested, this,
        [this, record](const Quendle::Identifier& identifier, SectionHeaderView::ExpansionSource source) {
            const auto section = record(identifier);
            // Expansion caused by focus moving into a header is reported with a different toggle
            // source than a click on the disclosure control.
            if (const auto index = section ? visibleSectionIndex(*section) : std::nullopt)
                expandSections({ *index },
                    source == SectionHeaderView::ExpansionSource::focus ? SectionToggleSource::headerFocus
                                                                        : SectionToggleSource::headerToggle);
        });
    // Resolves the record before renaming, so a rename from a header whose section is no longer
    // known is dropped.
    connect(view, &SectionHeaderView::renamed, this, [this, record](const Quendle::Identifier& identifier, const QString& name) {
        if (const auto section = record(identifier))
            renameSection(section, name);
    });
    // The isNew flag is set only by didCreateSection and is cleared when name editing ends, so
    // Escape offers deletion only during the first naming of a freshly created section.
    connect(view, &SectionHeaderView::renameCancelled, this, [this, record](const Quendle::Identifier& identifier) {
        // Escape on a section just made offers to take it away again.
        if (const auto section = record(identifier); section && section->isNew)
            confirmDeletion(section);
    });
    // Forwards the end of name editing, which clears the new-section flag and returns focus to the
    // grid.
    connect(view, &SectionHeaderView::nameEditingEnded, this, [this, record](const Quendle::Identifier& identifier) {
        if (const auto section = record(identifier))
            sectionNameEditingDidEnd(section);
    });
    // Each change to the description text is sent on to the project through updateDescription.
    connect(view, &SectionHeaderView::descriptionChanged, this,
        [this, record](const Quendle::Identifier& identifier, const QString& description) {
            if (const auto section = record(identifier))
                updateDescription(section, description);
        });
    // Forwards the end of description editing, which clears the adding-description state and
    // returns focus to the grid.
    connect(view, &SectionHeaderView::descriptionEditingEnded, this, [this, record](const Quendle::Identifier& identifier) {
        if (const auto section = record(identifier))
            sectionDescriptionEditingDidEnd(section);
    });
    // The flow index is used only by the add-to-flow entry, and the anchor only by the
    // move-to-project entry; handleSectionMenuEntry dispatches on the kind.
    connect(view, &SectionHeaderView::menuEntryChosen, this,
        [this, record](const Quendle::Identifier& identifier, SectionHeaderMenuEntry::Kind kind,
            std::optional<int> flowIndex, QWidget* anchor) {
            if (const auto section = record(identifier))
                handleSectionMenuEntry(section, kind, flowIndex, anchor);
        });
    // A click on the settings button fetches the section's short web link ahead of time, so a
    // later copy of the web link can use it.
    connect(view, &SectionHeaderView::settingsButtonClicked, this, [this, record](const Quendle::Identifier& identifier) {
        if (const auto section = record(identifier))
            prepareSectionLinks(section);
    });
    // Dragging state: m_draggingSection holds the record whose header is being dragged.
    // dropOnSectionHeader reads it to know which section is moving, and it is cleared when the
    // drag ends.
    connect(view, &SectionHeaderView::draggingWillBegin, this,
        [this, record](const Quendle::Identifier& identifier) { m_draggingSection = record(identifier); });
    connect(view, &SectionHeaderView::draggingDidEnd, this, [this](const Quendle::Identifier&) { m_draggingSection = nullptr; });
    // The handler holds a QPointer to the controller, so a drop that arrives after the controller
    // is destroyed is refused with false instead of calling into it.
    view->setDropHandler([guard = QPointer<DashboardViewController>(this)](SectionHeaderDraggedItem item, const Quendle::Identifier& target) {
        return guard && guard->dropOnSectionHeader(item, target);
    });
}

// Returns whether the drop was accepted. Dragged screens go into the target section, and a dragged
// section is moved into the target's parent just above the target. A target with no stored
// section, or a missing project, refuses both.
bool DashboardViewController::dropOnSectionHeader(SectionHeaderDraggedItem item, const Quendle::Identifier& target)
{
    const auto section = sectionRecord(target);
    const auto stored = section ? projectSection(*section) : nullptr;
    if (!stored || !m_project)
        return false;
    // A grid item drop is accepted only when screens may be dragged and at least one screen is
    // selected; the selection is what moves.
    if (item == SectionHeaderDraggedItem::item) {
        // Screens dragged from this grid go into the section, after its own.
        if (!canDragScreens() || selectedScreens().empty())
            return false;
        moveSelectedScreens(stored);
        return true;
    }
    // Refuses any other kind of item, a section drag with no recorded dragged section, and a
    // section dropped on its own header.
    if (item != SectionHeaderDraggedItem::section || !m_draggingSection || m_draggingSection == section)
        return false;
    // A section dropped on a header lands just above it, beside it in its parent.
    const auto& siblings = stored->parentSectionIdentifier
        ? [&]() -> const std::vector<Quendle::Identifier>& {
              const auto parent = m_project->sectionsByIdentifier()->find(*stored->parentSectionIdentifier);
              static const std::vector<Quendle::Identifier> none;
              return parent != m_project->sectionsByIdentifier()->end() && parent->second
                      && parent->second->sectionIdentifiers
                  ? *parent->second->sectionIdentifiers
                  : none;
          }()
        : m_project->rootSectionIdentifiers.value_or(std::vector<Quendle::Identifier> {});
    // This is the target's index among its siblings. If the target is not in the list, the index
    // equals the list size, which means the end.
    auto position = int(std::find(siblings.cbegin(), siblings.cend(), stored->identifier) - siblings.cbegin());
    if (const auto dragged = m_draggingSection->actionableSectionIdentifier()) {
        const auto from = std::find(siblings.cbegin(), siblings.cend(), *dragged);
        // Taking the dragged section out first shifts the later ones up.
        if (from != siblings.cend() && int(from - siblings.cbegin()) < position)
            --position;
    }
    // The target's parent is passed along, so dropping on a header in another branch moves the
    // dragged section into that branch.
    return moveSection(*m_draggingSection, position, stored->parentSectionIdentifier);
}

// Runs the action for an entry chosen from a section header's menu. Entries that edit text in the
// header first make sure the section is expanded. The default case ignores any other kind.
void DashboardViewController::handleSectionMenuEntry(const std::shared_ptr<DashboardSection>& section,
    SectionHeaderMenuEntry::Kind kind, std::optional<int> flowIndex, QWidget* anchor)
{
    using Kind = SectionHeaderMenuEntry::Kind;
    // Expands the section silently if it is collapsed, because the name and description fields
    // exist only in a built header; the index is looked up again afterwards.
    const auto expandIfCollapsed = [this, section] {
        if (!section->isCollapsed)
            return;
        if (const auto index = visibleSectionIndex(*section))
            expandSections({ *index }, SectionToggleSource::silent);
    };
    switch (kind) {
    case Kind::addScreensToFlow: {
        std::vector<std::shared_ptr<Quendle::Flow>> flows;
        if (m_project && m_project->flows()) {
            for (const auto& flow : *m_project->flows()) {
                if (flow)
                    flows.push_back(flow);
            }
        }
        // One entry adds to the only flow, or makes the first one; a submenu names the flow.
        std::shared_ptr<Quendle::Flow> flow;
        // For example, with no flows the target flow stays null and is passed on as such. With one
        // flow that flow is used. With three flows and index 2, the third is used. With several
        // flows and a missing or out-of-range index, nothing happens.
        if (flows.size() == 1)
            flow = flows.front();
        else if (flows.size() > 1 && flowIndex && *flowIndex >= 0 && *flowIndex < int(flows.size()))
            flow = flows[*flowIndex];
        else if (flows.size() > 1)
            return;
        addSectionScreensToFlow(section, flow);
        return;
    }
    case Kind::viewInFlow:
        viewSectionInFlow(section);
        return;
    case Kind::addDescription:
        addDescription(section);
        return;
    case Kind::editDescription:
        // The visible index is looked up after the optional expansion, and focusing is deferred to
        // the next turn of the event loop by beginEditingDescription.
        expandIfCollapsed();
        if (const auto index = visibleSectionIndex(*section))
            beginEditingDescription(*index);
        return;
    case Kind::rename:
        expandIfCollapsed();
        if (const auto index = visibleSectionIndex(*section))
            beginEditingName(*index);
        return;
    case Kind::createSubsection:
        createSubsection(section);
        return;
    case Kind::copyWebLink:
        // The boolean selects the link form: false copies the web link and true copies the app
        // URI.
        copySectionLink(section, false);
        return;
    case Kind::copyAppURI:
        copySectionLink(section, true);
        return;
    case Kind::moveToProject:
        moveSectionToProject(section, anchor);
        return;
    case Kind::deleteSection:
        confirmDeletion(section);
        return;
    default:
        return;
    }
}

// Sends a new name for the section to the project. The former title and the level label are
// captured before the request, so the error alert and the tracking event use the values from
// before the change. The callback is guarded by a QPointer and does nothing once the controller is
// gone.
void DashboardViewController::renameSection(const std::shared_ptr<DashboardSection>& section, const QString& name)
{
    const auto stored = projectSection(*section);
    if (!stored)
        return;
    const QString formerName = section->title;
    const QString level = levelText(*stored);
    QPointer<DashboardViewController> guard(this);
    const ProjectSectionContext context { NotificationCenter::defaultCenter(), m_services.sectionClient, this, nullptr };
    // Only the stored identifier is captured, not the record, so restoreSectionHeader can find the
    // header again after the records have been rebuilt.
    updateSection(m_project, stored, name.toStdString(), context, [guard, formerName, level, identifier = stored->identifier](const std::optional<Error>& error) {
        if (!guard)
            return;
        if (error) {
            // The header still shows what was typed; the section has its former name again.
            guard->restoreSectionHeader(identifier);
            if (auto* view = guard->viewIfLoaded())
                showErrorAlert(view->window(), tr("Renaming “%1” failed").arg(formerName), *error, guard);
            return;
        }
        Tracker::track(QStringLiteral("Renamed screen section"), { { QStringLiteral("Level"), level } });
    });
}

// Uses the same request pattern as renameSection, for the description. On failure the header is
// restored from the project and an alert is shown; on success the change is tracked.
void DashboardViewController::updateDescription(const std::shared_ptr<DashboardSection>& section, const QString& description)
{
    const auto stored = projectSection(*section);
    if (!stored)
        return;
    QPointer<DashboardViewController> guard(this);
    const ProjectSectionContext context { NotificationCenter::defaultCenter(), m_services.sectionClient, this, nullptr };
    updateSectionDescription(m_project, stored, description.toStdString(), context, [guard, identifier = stored->identifier](const std::optional<Error>& error) {
        if (!guard)
            return;
        if (error) {
            guard->restoreSectionHeader(identifier);
            if (auto* view = guard->viewIfLoaded())
                showErrorAlert(view->window(), tr("Updating section description failed"), *error, guard);
            return;
        }
        Tracker::track(QStringLiteral("Changed description"), { { QStringLiteral("Target"), QStringLiteral("Screen section") } });
    });
}

// Marks the record as adding a description before its header is rebuilt, so the rebuilt header
// carries that state. A collapsed section is expanded silently. An expanded one has its layout
// invalidated and is reloaded and laid out at once, after which the description field gets focus
// on the next event-loop turn.
void DashboardViewController::addDescription(const std::shared_ptr<DashboardSection>& section)
{
    const auto index = visibleSectionIndex(*section);
    if (!index)
        return;
    section->isAddingDescription = true;
    if (section->isCollapsed) {
        expandSections({ *index }, SectionToggleSource::silent);
    } else if (m_collectionView) {
        m_collectionView->collectionLayout()->invalidate();
        m_collectionView->reloadSections({ *index });
        m_collectionView->layoutIfNeeded();
    }
    beginEditingDescription(*index);
}

// The focus change is deferred with a zero-delay timer, so headers rebuilt by a reload or
// expansion earlier in the same call exist when it runs. The visible index is captured at call
// time, and nothing is focused without a header or a window.
void DashboardViewController::beginEditingName(int visibleIndex)
{
    QTimer::singleShot(0, this, [this, visibleIndex] {
        auto* header = sectionHeaderView(visibleIndex);
        if (header && viewIfLoaded() && viewIfLoaded()->window())
            header->sectionHeaderView()->nameTextField()->setFocus(Qt::OtherFocusReason);
    });
}

// Uses the same deferral and checks as beginEditingName, but focuses the description field.
void DashboardViewController::beginEditingDescription(int visibleIndex)
{
    QTimer::singleShot(0, this, [this, visibleIndex] {
        auto* header = sectionHeaderView(visibleIndex);
        if (header && viewIfLoaded() && viewIfLoaded()->window())
            header->sectionHeaderView()->descriptionTextField()->setFocus(Qt::OtherFocusReason);
    });
}

// Clearing isNew means a later Escape in this header no longer offers to delete the section. Focus
// goes back to the grid only when it is in a window.
void DashboardViewController::sectionNameEditingDidEnd(const std::shared_ptr<DashboardSection>& section)
{
    section->isNew = false;
    if (m_collectionView && m_collectionView->window())
        m_collectionView->setFocus(Qt::OtherFocusReason);
}

// Only a description started through addDescription carries the adding state. Ending it clears the
// flag and reloads that section so its header is built without it, and then focus returns to the
// grid.
void DashboardViewController::sectionDescriptionEditingDidEnd(const std::shared_ptr<DashboardSection>& section)
{
    if (section->isAddingDescription) {
        section->isAddingDescription = false;
        if (const auto index = visibleSectionIndex(*section); index && m_collectionView) {
            m_collectionView->collectionLayout()->invalidate();
            m_collectionView->reloadSections({ *index });
            m_collectionView->layoutIfNeeded();
        }
    }
    if (m_collectionView && m_collectionView->window())
        m_collectionView->setFocus(Qt::OtherFocusReason);
}

// Clears sorting, search, the query and the tag selection. Both section-creation paths call it
// before asking for the new section, so the rebuilt grid is not filtered when they look for it.
void DashboardViewController::resetFilters()
{
    m_header->resetSortingAndSearch();
    m_query.clear();
    m_selectedTags.clear();
}

// Makes a section from the given screens, placed relative to a reference section that already
// holds some of them. It creates nothing when the screen list is empty or there is no project or
// section map. Null screens are skipped.
void DashboardViewController::createSection(
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens, bool asSubsection, SectionCreationSource source)
{
    if (screens.empty() || !m_project || !m_project->sectionsByIdentifier())
        return;
    std::unordered_set<Quendle::Identifier> moved;
    for (const auto& screen : screens) {
        if (screen)
            moved.insert(screen->identifier());
    }
    // The reference: among the sections holding the screens, the last of the shallowest.
    std::shared_ptr<Quendle::Section> reference;
    int referenceDepth = 0;
    // The comparison uses <=, so among sections at the same shallowest depth the last in
    // sectionsWithDepth order wins. For example, with A at depth 1, B at depth 0 and C at depth 0
    // all holding moved screens, C is the reference.
    for (const auto& [section, depth] : sectionsWithDepth(*m_project)) {
        const auto& held = section->screenIdentifiers;
        if (std::none_of(held.cbegin(), held.cend(), [&](const auto& identifier) { return moved.contains(identifier); }))
            continue;
        if (!reference || depth <= referenceDepth) {
            reference = section;
            referenceDepth = depth;
        }
    }
    // If no section holds any of the screens, there is nothing to place the new one beside, so
    // nothing is created.
    if (!reference)
        return;
    std::optional<Quendle::Identifier> parent;
    qsizetype index = 0;
    // As a subsection, the new section becomes the reference's first child, at index 0. Otherwise
    // it becomes a sibling of the reference, directly after it.
    if (asSubsection) {
        parent = reference->identifier;
    } else {
        parent = reference->parentSectionIdentifier;
        const std::vector<Quendle::Identifier>* siblings = nullptr;
        if (parent) {
            const auto found = m_project->sectionsByIdentifier()->find(*parent);
            if (found != m_project->sectionsByIdentifier()->end() && found->second && found->second->sectionIdentifiers)
                siblings = &*found->second->sectionIdentifiers;
        } else if (m_project->rootSectionIdentifiers) {
            siblings = &*m_project->rootSectionIdentifiers;
        }
        if (siblings) {
            const auto at = std::find(siblings->cbegin(), siblings->cend(), reference->identifier);
            // For example, with siblings [X, R, Y] and reference R, the index is 2, between R and
            // Y. If R is not in the list, the index is the end. If there is no sibling list at
            // all, the index stays 0.
            index = at == siblings->cend() ? qsizetype(siblings->size()) : qsizetype(at - siblings->cbegin()) + 1;
        }
    }
    std::vector<Quendle::Identifier> identifiers;
    for (const auto& screen : screens) {
        if (screen)
            identifiers.push_back(screen->identifier());
    }
    // The section starts with a local identifier; the project's identifier arrives through the
    // completion's identifier argument.
    auto section = std::make_shared<Quendle::Section>(Quendle::Identifier::local(), tr("Untitled Section").toStdString(),
        std::nullopt, std::move(identifiers), std::nullopt, parent);
    resetFilters();
    QPointer<DashboardViewController> guard(this);
    const ProjectSectionContext context { NotificationCenter::defaultCenter(), m_services.sectionClient, this, nullptr };
    // The completion passes the creation source and the subsection flag on to didCreateSection,
    // which tracks the result or reports the error.
    Moxary::createSection(m_project, section, index, context,
        [guard, source, asSubsection](const std::optional<Quendle::Identifier>& identifier, const std::optional<Error>& error) {
            if (guard)
                guard->didCreateSection(identifier, error, source, asSubsection);
        });
    // The grid is rebuilt right after the request. It then scrolls to the first visible section
    // whose screens, variants included, contain every screen moved, which locates the new section
    // while its identifier is still local.
    updateContent();
    const auto& visible = visibleSections();
    for (int at = 0; at < int(visible.size()); ++at) {
        const auto& shown = visible[at]->screensWithVariants;
        if (std::all_of(screens.cbegin(), screens.cend(), [&](const auto& screen) {
                return std::find(shown.cbegin(), shown.cend(), screen) != shown.cend();
            })) {
            scrollToSectionHeader(at);
            break;
        }
    }
}

// Adds an empty subsection as the first child of the record's stored section, then expands the
// parent silently and scrolls to the section listed right after it, if there is one. A record
// without a stored identifier gets nothing.
void DashboardViewController::createSubsection(const std::shared_ptr<DashboardSection>& record)
{
    const auto parent = record->actionableSectionIdentifier();
    if (!parent || !m_project)
        return;
    auto section = std::make_shared<Quendle::Section>(Quendle::Identifier::local(), tr("Untitled Section").toStdString(),
        std::nullopt, std::vector<Quendle::Identifier> {}, std::nullopt, parent);
    resetFilters();
    QPointer<DashboardViewController> guard(this);
    const ProjectSectionContext context { NotificationCenter::defaultCenter(), m_services.sectionClient, this, nullptr };
    Moxary::createSection(m_project, section, 0, context,
        [guard](const std::optional<Quendle::Identifier>& identifier, const std::optional<Error>& error) {
            if (guard)
                guard->didCreateSection(identifier, error, SectionCreationSource::sectionMenu, true);
        });
    updateContent();
    const auto& visible = visibleSections();
    for (int index = 0; index < int(visible.size()); ++index) {
        if (visible[index]->actionableSectionIdentifier() != parent)
            continue;
        if (visible[index]->isCollapsed)
            expandSections({ index }, SectionToggleSource::silent);
        // This check runs after the expansion, which can change the visible sections, so it reads
        // visibleSections() again.
        if (index + 1 < int(visibleSections().size()))
            scrollToSectionHeader(index + 1);
        break;
    }
}

// Handles the result of a creation request. On failure an alert is shown if there is an error, and
// the grid is rebuilt either way. On success the creation is tracked with its source and, when the
// section can be found, its level. The grid is then rebuilt, the new section is marked as new, and
// its name is put into editing.
void DashboardViewController::didCreateSection(const std::optional<Quendle::Identifier>& identifier,
    const std::optional<Error>& error, SectionCreationSource source, bool isSubsection)
{
    Q_UNUSED(isSubsection);
    if (error || !identifier) {
        if (auto* view = viewIfLoaded(); view && error)
            showErrorAlert(view->window(), tr("Creating section failed"), *error, this);
        updateContent();
        return;
    }
    // Level is added only when the created section is already in the project's section map.
    Tracker::Properties properties { { QStringLiteral("Source"), creationSourceText(source) } };
    if (m_project && m_project->sectionsByIdentifier()) {
        const auto found = m_project->sectionsByIdentifier()->find(*identifier);
        if (found != m_project->sectionsByIdentifier()->end() && found->second)
            properties.insert(QStringLiteral("Level"), levelText(*found->second));
    }
    Tracker::track(QStringLiteral("Created screen section"), properties);
    // The records still hold the local identifier until they are rebuilt.
    updateContent();
    // While tags are selected, the new section is neither marked as new nor scrolled to or
    // renamed.
    if (!m_selectedTags.empty())
        return;
    // Only the first record with the created identifier is marked. Focus waits for
    // beginEditingName's deferred call.
    for (const auto& section : m_sections) {
        if (section->actionableSectionIdentifier() != identifier)
            continue;
        section->isNew = true;
        if (const auto index = visibleSectionIndex(*section)) {
            scrollToSectionHeader(*index);
            beginEditingName(*index);
        }
        return;
    }
}

// Collects the section's own screens, then those of every nested subsection in flattenedSections
// order. Identifiers with no known screen are skipped, and duplicates are kept. An empty list
// comes back when any project map is missing.
std::vector<std::shared_ptr<Quendle::Screen>> DashboardViewController::screensIncludingSubsections(
    const Quendle::Section& section) const
{
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
    if (!m_project || !m_project->sectionsByIdentifier() || !m_project->screensByIdentifier())
        return screens;
    std::vector<Quendle::Identifier> identifiers = section.screenIdentifiers;
    for (const auto& child : flattenedSections(section.sectionIdentifiers.value_or(std::vector<Quendle::Identifier> {}), *m_project->sectionsByIdentifier()))
        identifiers.insert(identifiers.end(), child->screenIdentifiers.cbegin(), child->screenIdentifiers.cend());
    for (const auto& identifier : identifiers) {
        const auto found = m_project->screensByIdentifier()->find(identifier);
        if (found != m_project->screensByIdentifier()->end() && found->second)
            screens.push_back(found->second);
    }
    return screens;
}

// Asks before deleting a section. The message mentions subsections only when the stored section
// has children, and button 0 is Delete.
void DashboardViewController::confirmDeletion(const std::shared_ptr<DashboardSection>& record)
{
    const auto stored = projectSection(*record);
    if (!stored)
        return;
    const QString message = tr("Delete “%1”?").arg(record->title);
    QString informative = tr("This is irreversible.");
    if (stored->sectionIdentifiers && !stored->sectionIdentifiers->empty())
        informative += QLatin1Char(' ') + tr("Subsections will also be deleted.");
    Dialogs::Alert alert;
    alert.messageText = message;
    alert.informativeText = informative;
    alert.buttonTitles = { tr("Delete"), tr("Cancel") };
    // The section is held weakly. If nothing else keeps it alive by the time a button is chosen,
    // the lock fails and nothing is deleted.
    const std::weak_ptr<Quendle::Section> held = stored;
    Dialogs::shared().showAlert(viewIfLoaded() ? viewIfLoaded()->window() : nullptr, alert, this, [this, held](int button) {
        if (const auto section = held.lock(); section && button == 0)
            deleteConfirmedSection(section);
    });
}

// The level label and the screens, subsections included, are gathered before deleteSection runs,
// while the section is still in the project. The grid is rebuilt immediately, and again in the
// completion.
void DashboardViewController::deleteConfirmedSection(const std::shared_ptr<Quendle::Section>& stored)
{
    const QString level = levelText(*stored);
    const auto screens = screensIncludingSubsections(*stored);
    QPointer<DashboardViewController> guard(this);
    const ProjectSectionContext context { NotificationCenter::defaultCenter(), m_services.sectionClient, this, nullptr };
    deleteSection(m_project, stored, context, [guard, level, screens](const std::optional<Error>& error) {
        if (!guard)
            return;
        if (error) {
            if (auto* view = guard->viewIfLoaded())
                showErrorAlert(view->window(), tr("Deleting section failed"), *error, guard);
            guard->updateContent();
            return;
        }
        // After a successful delete, the grid is rebuilt before index paths are looked up, so the
        // paths point at where the screens now stand.
        Tracker::track(QStringLiteral("Deleted screen section"), { { QStringLiteral("Level"), level } });
        guard->updateContent();
        // The screens the section held now stand in the section before it: they become the selection.
        const auto paths = guard->indexPaths(screens);
        if (paths.empty() || !guard->m_collectionView)
            return;
        guard->m_collectionView->setSelectedIndexPaths(std::set<IndexPath>(paths.cbegin(), paths.cend()));
        // Scrolls to the smallest index path, the earliest of the selected screens in grid order.
        guard->m_collectionView->scrollToItem(*std::min_element(paths.cbegin(), paths.cend()));
    });
    // The section leaves the model at once; the grid follows without waiting for the service.
    updateContent();
}

// Copies either the app URI of the project-and-section route or its web link. The web link is
// looked up in the short-link cache and falls back to the full web URL when no short form is
// stored. Nothing is copied for a record without a stored identifier.
void DashboardViewController::copySectionLink(const std::shared_ptr<DashboardSection>& section, bool appURI)
{
    const auto identifier = section->actionableSectionIdentifier();
    if (!identifier || !m_project)
        return;
    const auto route = Route::projectWithSection(text(m_project->identifier), text(*identifier));
    const QUrl web = route->webURL(false);
    // The short link, when the settings click already fetched it.
    const QString link = appURI ? route->url() : ShortLinks::shortenedURLs().value(web, web).toString();
    QGuiApplication::clipboard()->setText(link);
    Toast::showFrom(*this, tr("Copied to clipboard"), nullptr, 0, 300);
    Tracker::Properties properties { { QStringLiteral("target"), QStringLiteral("Screen section") } };
    // The level is tracked only when the record still resolves to a stored section.
    if (const auto stored = projectSection(*section))
        properties.insert(QStringLiteral("Level"), levelText(*stored));
    Tracker::track(appURI ? QStringLiteral("Copied app URI") : QStringLiteral("Copied web link"), properties);
}

// Requests the short form of the section's web link and ignores the result. ShortLinks keeps it
// for copySectionLink to find. The section client is used when set, otherwise the shared client.
void DashboardViewController::prepareSectionLinks(const std::shared_ptr<DashboardSection>& section)
{
    const auto identifier = section->actionableSectionIdentifier();
    if (!identifier || !m_project)
        return;
    const QUrl web = Route::projectWithSection(text(m_project->identifier), text(*identifier))->webURL(false);
    ShortLinks::shortened(web, m_services.sectionClient ? *m_services.sectionClient : NetworkClient::shared(), this,
            [](std::optional<QUrl>, std::optional<Error>) {});
}

// Opens the first flow, in the project's order, that shows any of the section's screens. The
// section's screens, and those of the records nested under it, are passed to the route as
// highlighted. It does nothing without flows, without a route opener, or when no flow shows any of
// the screens.
void DashboardViewController::viewSectionInFlow(const std::shared_ptr<DashboardSection>& section)
{
    if (!m_project || !m_project->flows() || !m_services.openRoute)
        return;
    // A flow shows a screen in a screen node, or as the default variant of a group's node.
    const auto shows = [](const Quendle::Flow& flow, const Quendle::Identifier& screen) {
        if (!flow.nodes())
            return false;
        for (const auto& node : *flow.nodes()) {
            if (const auto* screenNode = dynamic_cast<const Quendle::Flow::ScreenNode*>(node.get())) {
                if (screenNode->screen() && screenNode->screen()->identifier() == screen)
                    return true;
            } else if (const auto* groupNode = dynamic_cast<const Quendle::Flow::VariantGroupNode*>(node.get())) {
                if (groupNode->defaultVariantIdentifier() == screen)
                    return true;
            }
        }
        return false;
    };
    std::shared_ptr<Quendle::Flow> chosen;
    // Stops at the first matching flow, so a section whose screens appear in several flows always
    // opens the earliest of them.
    for (const auto& flow : *m_project->flows()) {
        if (flow && std::any_of(section->screens.cbegin(), section->screens.cend(),
                        [&](const auto& screen) { return screen && shows(*flow, screen->identifier()); })) {
            chosen = flow;
            break;
        }
    }
    if (!chosen)
        return;
    QStringList highlighted;
    const auto start = std::find(m_sections.cbegin(), m_sections.cend(), section);
    for (auto it = start; it != m_sections.cend(); ++it) {
        // For example, with record levels [1 (the section), 2, 2, 1], the section and the two
        // level 2 records contribute screens, and the walk stops at the next level 1 record.
        if (it != start && (*it)->level() <= section->level())
            break;
        for (const auto& screen : (*it)->screens)
            highlighted << text(screen->identifier());
    }
    // A section with no record in m_sections highlights only its own screens.
    if (start == m_sections.cend()) {
        for (const auto& screen : section->screens)
            highlighted << text(screen->identifier());
    }
    m_services.openRoute(Route::flow(text(m_project->identifier), text(chosen->identifier()), highlighted));
}

// Moves a section to another project by sending all of its screens, subsections included, together
// with the stored section. A record without a stored section does nothing.
void DashboardViewController::moveSectionToProject(const std::shared_ptr<DashboardSection>& section, QWidget* anchor)
{
    const auto stored = projectSection(*section);
    if (!stored)
        return;
    // The whole section goes, its subsections and their screens with it.
    moveScreensToProject(screensIncludingSubsections(*stored), anchor, stored);
}

// Collects the screens from the given item to the end of the visible section; these are what a
// split moves. Each screen brings its whole variant group, and identifiers already taken are
// skipped. For example, with shown screens [a, b1, c], where b1 belongs to a group of b0 and b1,
// splitting at item 1 gives [b0, b1, c]. Out-of-range sections and negative items give an empty
// list.
std::vector<std::shared_ptr<Quendle::Screen>> DashboardViewController::screensToSplit(const IndexPath& path) const
{
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
    const auto& visible = visibleSections();
    if (path.section < 0 || path.section >= int(visible.size()) || path.item < 0)
        return screens;
    const auto& shown = visible[path.section]->screens;
    std::unordered_set<Quendle::Identifier> taken;
    for (int item = path.item; item < int(shown.size()); ++item) {
        const auto& screen = shown[item];
        if (!screen)
            continue;
        // A screen takes its whole variant group along, in the group's order.
        const auto& group = screen->variantGroup();
        auto members = group ? variantGroupMemberScreens(*group, *screen) : std::vector<std::shared_ptr<Quendle::Screen>> {};
        // A screen whose group yields no member screens is taken on its own.
        if (members.empty())
            members = { screen };
        for (const auto& member : members) {
            if (member && taken.insert(member->identifier()).second)
                screens.push_back(member);
        }
    }
    return screens;
}

// Builds the split menu as two parallel lists, where the item and the action at the same index
// belong together. A default section offers only "Split to Section". Other sections add the
// subsection entry, which has no action at the deepest level and is followed by a hint entry with
// a null action. Each action recomputes the screens when it is chosen.
DashboardViewController::BackgroundMenu DashboardViewController::splitMenu(const IndexPath& path)
{
    BackgroundMenu menu;
    const auto& visible = visibleSections();
    if (path.section < 0 || path.section >= int(visible.size()))
        return menu;
    const auto record = visible[path.section];
    const auto split = [this, path](bool asSubsection) {
        return [this, path, asSubsection](std::optional<int>) {
            createSection(screensToSplit(path), asSubsection, SectionCreationSource::split);
        };
    };
    menu.items.push_back(MenuItem::item(record->isDefault() ? tr("Split to Section") : tr("Split to Same Level Section")));
    menu.actions.push_back(split(false));
    if (record->isDefault())
        return menu;
    // With levels counted from 0, a level 2 record is the deepest, because 2 >= 3 - 1.
    const bool deepest = record->level() >= maximumSectionLevels - 1;
    menu.items.push_back(MenuItem::item(tr("Split to Subsection"), false, !deepest));
    menu.actions.push_back(deepest ? std::function<void(std::optional<int>)>() : split(true));
    if (deepest) {
        menu.items.push_back(MenuItem::hintItem(
            tr("You can have up to %1 levels of\nsections.").arg(maximumSectionLevels)));
        menu.actions.push_back(nullptr);
    }
    return menu;
}

// The menu controller is kept in m_backgroundMenu so it outlives this call. It pops up at the
// indicator's right edge, halfway down. A chosen index runs the matching action, while
// out-of-range indices and null actions do nothing.
void DashboardViewController::showSplitMenu(const IndexPath& path, QWidget* indicator)
{
    auto menu = splitMenu(path);
    if (menu.items.empty() || !indicator)
        return;
    m_backgroundMenu = std::make_unique<MenuController>(menu.items);
    m_backgroundMenu->popUp(QPoint(indicator->width(), indicator->height() / 2), indicator, this,
        [actions = std::move(menu.actions)](int index, std::optional<MenuController::IndexPath>) {
            if (index >= 0 && index < int(actions.size()) && actions[index])
                actions[index](std::nullopt);
        });
}

// When the tags column is a DashboardTagsViewController, each change of its selected tags replaces
// m_selectedTags and rebuilds the grid. Any other column gets no connection.
void DashboardViewController::connectTagsColumn()
{
    auto* tags = qobject_cast<DashboardTagsViewController*>(m_tagsColumn);
    if (!tags)
        return;
    connect(tags, &DashboardTagsViewController::selectedTagsChanged, this,
        [this](const std::vector<TagButton::Kind>& selected) {
            m_selectedTags = selected;
            updateContent();
        });
}

} // namespace Moxary
