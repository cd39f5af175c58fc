/*
 * Acts as the delegate of the workspace section headers in the projects list. It turns header
 * actions (folding, naming, describing, creating, deleting, copying links, dragging and dropping)
 * into calls on the owning ProjectsViewController or into service requests. It keeps one record
 * per section identifier in m_records, created on demand by record(); each record's lookup reads
 * the controller's m_sections. Service callbacks hold a QPointer to the controller and return
 * early once it is gone. A section created here carries a local identifier until its create
 * returns. adoptIdentifier then rekeys it, and any name typed in the meantime is sent.
 */
#include "ProjectsListSectionHeaders.h"

#include "ProjectsViewController.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Organizations/Organization+SectionActions.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Organizations/SectionLinkKind.h>
#include <Moxary/Controllers/Organizations/WorkflowStatus+PseudoStatuses.h>
#include <Moxary/Controllers/Preferences/WorkspacePreferencesController.h>
#include <Moxary/Dashboard/Common/HeaderViewController.h>
#include <Moxary/Views/Collection/CollectionElementKind.h>
#include <Moxary/Views/Collection/CollectionViewLayout.h>
#include <Moxary/Dashboard/Common/ElevatorViewController.h>
#include <Moxary/Dashboard/Workspace/WorkspaceSectionHeaderSummaryView.h>
#include <Moxary/Dashboard/Workspace/WorkspaceSectionHeaderView.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/Layouts/CollectionViewGridLayout.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Quendle/BarrelMember.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace Moxary {

ProjectsListSectionHeaders::ProjectsListSectionHeaders(ProjectsViewController& list)
    : m_list(list)
{ }

ProjectsListSectionHeaders::~ProjectsListSectionHeaders() = default;

ProjectsListSectionHeaderRecord& ProjectsListSectionHeaders::record(const Quendle::Identifier& identifier)
{
    // operator[] inserts an empty slot on first use, so each identifier gets one record, and later
    // calls return that same object, whose address headers keep.
    auto& slot = m_records[identifier];
    if (!slot) {
        // The lookup captures the controller's address, not its sections, so it always searches
        // the current m_sections. It matches grouped sections only, unlike listIndex, which
        // matches any kind.
        ProjectsViewController* list = &m_list;
        slot = std::make_unique<ProjectsListSectionHeaderRecord>(
            identifier, [list](const Quendle::Identifier& wanted) -> const ProjectsListSection* {
                for (const auto& section : list->m_sections)
                    if (section.kind == ProjectsListSection::Kind::grouped && section.localIdentifier == wanted)
                        return &section;
                return nullptr;
            });
    }
    return *slot;
}

ProjectsListSectionHeaderRecord* ProjectsListSectionHeaders::existingRecord(const Quendle::Identifier& identifier) const
{
    const auto found = m_records.find(identifier);
    return found == m_records.end() ? nullptr : found->second.get();
}

void ProjectsListSectionHeaders::configure(WorkspaceSectionHeaderView& header, int index)
{
    // index must be a valid position in m_sections; it is not range-checked here.
    const ProjectsListSection& listed = m_list.m_sections[std::size_t(index)];
    const bool mayChangeSections = m_list.canUpdateWorkspaceSections();
    header.setDelegate(this);
    header.setSection(&record(listed.localIdentifier));
    // Editing is off while a search query is active, even when sections may otherwise be changed.
    header.setEditable(mayChangeSections && m_list.m_query.isEmpty());
    const auto profile = m_list.memberProfile();
    // A missing profile, or one with no isRestricted value, is treated as restricted.
    header.setRestricted(!profile || profile->isRestricted.value_or(true));
    header.setDraggingEnabled(mayChangeSections);
    header.setDragged(m_list.m_draggingSectionIndex == index);
    header.setOpener(m_list.m_services.openURL);
    // Header views are reused, so the property marks one whose summary signals are already
    // connected. Without it, each configure would add another pair of connections and track every
    // click again.
    if (!header.property("tracksSummary").toBool()) {
        header.setProperty("tracksSummary", true);
        // With the controller as context, Qt drops these connections when it is destroyed; the
        // guard is checked again before its section headers are used.
        QPointer<ProjectsViewController> guard(&m_list);
        QObject::connect(header.summaryView(), &WorkspaceSectionHeaderSummaryView::linkedStyleguidesClicked, &m_list,
            [guard](const QStringList&) {
                if (guard)
                    guard->m_sectionHeaders->trackLinkedStyleguidesClick();
            });
        QObject::connect(header.summaryView(), &WorkspaceSectionHeaderSummaryView::linkOpened, &m_list,
            [guard](const std::shared_ptr<Link>& link) {
                if (guard && link)
                    guard->m_sectionHeaders->trackLinkClick(*link);
            });
    }
    header.reload();
    header.reloadDescription();
    // Without a layout, the header keeps whatever margin it had.
    if (m_list.m_layout)
        header.updateHorizontalMargin(m_list.m_layout->calculatedHorizontalMargin());
}

std::optional<int> ProjectsListSectionHeaders::listIndex(const Section& section) const
{
    const auto identifier = section.identifier();
    // A local identifier belongs to a section the service has not created yet. Every index-based
    // header action therefore does nothing for it until adoptIdentifier puts in the service's
    // identifier.
    if (identifier.isLocal())
        return std::nullopt;
    for (std::size_t i = 0; i < m_list.m_sections.size(); ++i)
        if (m_list.m_sections[i].localIdentifier == identifier)
            return int(i);
    return std::nullopt;
}

std::shared_ptr<Quendle::Organization::Section> ProjectsListSectionHeaders::workspaceSection(const Section& section) const
{
    const auto organization = m_list.workspace();
    if (!organization || !organization->sections())
        return nullptr;
    for (const auto& candidate : *organization->sections())
        if (candidate && candidate->identifier == section.identifier())
            return candidate;
    return nullptr;
}

void ProjectsListSectionHeaders::focusList()
{
    if (m_list.m_collectionView && m_list.m_collectionView->window())
        m_list.m_collectionView->setFocus(Qt::OtherFocusReason);
}

// --- Folding and reloading ---

void ProjectsListSectionHeaders::expandSection(Section& section)
{
    if (const auto index = listIndex(section))
        m_list.expandSections({ *index });
}

void ProjectsListSectionHeaders::collapseSection(Section& section)
{
    if (const auto index = listIndex(section))
        m_list.collapseSections({ *index });
}

void ProjectsListSectionHeaders::expandSectionDescription(Section& section)
{
    if (const auto index = listIndex(section))
        m_list.expandSectionDescriptions({ *index });
}

void ProjectsListSectionHeaders::collapseSectionDescription(Section& section)
{
    if (const auto index = listIndex(section))
        m_list.collapseSectionDescriptions({ *index });
}

void ProjectsListSectionHeaders::reloadSection(Section& section)
{
    if (const auto index = listIndex(section))
        m_list.reloadSection(*index);
}

void ProjectsListSectionHeaders::showSectionList(Section&)
{
    // The elevator is updated first and then shown, but only if it is not already open.
    m_list.updateElevator();
    if (m_list.m_elevator && !m_list.m_elevator->isOpen())
        m_list.m_elevator->show();
}

// --- Links ---

QUrl ProjectsListSectionHeaders::sectionWebLink(const Section& section) const
{
    return m_list.sectionRoute(section.identifier())->webURL(false);
}

void ProjectsListSectionHeaders::prepareSectionLinks(Section&)
{
    // The links are made from the route when copied; there is nothing to fetch ahead.
}

void ProjectsListSectionHeaders::copySectionWebLink(Section& section)
{
    // No link for a section the service does not know yet, nor in the personal space.
    if (section.identifier().isLocal() || m_list.m_source.isPersonal())
        return;
    Toast::showFrom(m_list, QStringLiteral("Copied to clipboard"));
    QGuiApplication::clipboard()->setText(sectionWebLink(section).toString());
    m_list.track(QStringLiteral("Copied web link"), { { QStringLiteral("Target"), QStringLiteral("Project section") } });
}

void ProjectsListSectionHeaders::copySectionAppURI(Section& section)
{
    if (section.identifier().isLocal() || m_list.m_source.isPersonal())
        return;
    Toast::showFrom(m_list, QStringLiteral("Copied to clipboard"));
    // The app URI is the route's url() string, where the web link uses webURL(false).
    QGuiApplication::clipboard()->setText(m_list.sectionRoute(section.identifier())->url());
    m_list.track(QStringLiteral("Copied app URI"), { { QStringLiteral("Target"), QStringLiteral("Project section") } });
}

void ProjectsListSectionHeaders::trackLinkedStyleguidesClick()
{
    m_list.track(QStringLiteral("Clicked project section linked styleguides"));
}

void ProjectsListSectionHeaders::trackLinkClick(const Link& link)
{
    // The event's type is the raw value of the kind that sectionLinkKind derives from the link's
    // URL.
    m_list.track(QStringLiteral("Clicked project section link"),
        { { QStringLiteral("type"), rawValue(sectionLinkKind(QString::fromStdString(link.url))) } });
}

// --- Creating and deleting ---

void ProjectsListSectionHeaders::createProjectInSection(Section& section)
{
    // A section made here a moment ago is not on the service yet: its identifier means nothing
    // there, so the project is created outside any section.
    const auto identifier = section.identifier();
    m_list.createProject(identifier.isLocal() ? std::nullopt : std::optional(identifier));
}

void ProjectsListSectionHeaders::createSection(const std::vector<std::shared_ptr<Quendle::Barrel>>& projects)
{
    const auto organization = m_list.workspace();
    // Without the sections and their order, neither the position nor the insertion index can be
    // worked out, so nothing is created.
    if (!organization || !organization->sections() || !organization->sectionIdentifiers)
        return;
    const auto& all = *organization->sections();
    // After the last section holding one of the projects; a project outside the named sections
    // counts as the last place.
    int base = 0;
    for (const auto& project : projects) {
        if (!project)
            continue;
        // For each project, the first section that lists it decides. Index 0 maps to the last
        // index: with 4 sections, a project in section 0 gives 3 and one in section 2 gives 2, and
        // base keeps the largest. A project found in no section leaves base unchanged.
        for (std::size_t p = 0; p < all.size(); ++p) {
            const auto& candidate = all[p];
            if (!candidate
                || std::find(candidate->projectIdentifiers.begin(), candidate->projectIdentifiers.end(), project->identifier)
                    == candidate->projectIdentifiers.end())
                continue;
            base = std::max(base, p == 0 ? int(all.size()) - 1 : int(p));
            break;
        }
    }
    // Null projects are dropped, so count below is the number of real projects put into the new
    // section.
    std::vector<Quendle::Identifier> identifiers;
    for (const auto& project : projects)
        if (project)
            identifiers.push_back(project->identifier);
    // The new section starts with a local identifier, the name "Untitled Section" and the
    // projects' identifiers.
    auto created = std::make_shared<Quendle::Organization::Section>(Quendle::Identifier::local(), "Untitled Section",
        std::nullopt, std::vector<std::shared_ptr<Link>> {}, identifiers);

    // Nothing may hide the new section.
    const bool isFiltered = !m_list.m_query.isEmpty() || m_list.projectsSortingType() != 3
        || !isAllWorkflowStatus(m_list.m_selectedWorkflowStatus.get());
    // The list counts as filtered when there is a search query, a sorting type other than 3, or a
    // workflow status other than all.
    if (isFiltered) {
        // The pending search reset is stopped first. Then the header controls, the query, the
        // stored sorting preference and the workflow status are all set back to their unfiltered
        // values, and the projects are reloaded.
        m_list.m_searchResetTimer.stop();
        m_list.m_header->resetSortingAndSearch();
        m_list.m_query.clear();
        const auto key = m_list.preferencesKey();
        if (m_list.preferences().projectsSortingType(key) != 3)
            m_list.preferences().setValue(qint64(3), QStringLiteral("ProjectsSortingType"), key);
        m_list.reloadProjects(false, false);
        m_list.setSelectedWorkflowStatus(allWorkflowStatus());
        m_list.updateWorkflowStatusButton();
    }

    // base indexes sections(), while createSection is given a position in sectionIdentifiers, so
    // the identifier at base is looked up there. When base is past the end, the slot is null, or
    // the identifier is absent, base itself is used.
    qsizetype insertion = base;
    if (base < int(all.size()) && all[std::size_t(base)]) {
        const auto& order = *organization->sectionIdentifiers;
        const auto found = std::find(order.begin(), order.end(), all[std::size_t(base)]->identifier);
        if (found != order.end())
            insertion = qsizetype(found - order.begin());
    }
    const Quendle::Identifier localIdentifier = created->identifier;
    QPointer<ProjectsViewController> guard(&m_list);
    const qsizetype count = qsizetype(identifiers.size());
    const WorkspaceSectionContext context { m_list.barrels().notificationCenter(), &m_list.organizations(),
        &m_list.barrels(), m_list.m_services.client, &m_list };
    // insertion + 1 puts the new section just after the chosen one: if the section at base sits at
    // order position 2, the new one goes in at 3.
    Moxary::createSection(organization, created, insertion + 1, context,
        [guard, created, localIdentifier, count](const std::optional<Error>& error) {
            if (!guard)
                return;
            if (error) {
                showErrorAlert(guard->viewIfLoaded() ? guard->viewIfLoaded()->window() : nullptr,
                    QStringLiteral("Creating section failed"), *error, guard);
                return;
            }
            guard->track(QStringLiteral("Created project section"),
                { { QStringLiteral("Is Empty"), count == 0 }, { QStringLiteral("Project Count"), count } });
            Toast::showFrom(*guard, QStringLiteral("Section created"));
            auto& headers = *guard->m_sectionHeaders;
            headers.adoptIdentifier(localIdentifier, created->identifier);
            // A name typed before the service knew the section is sent now.
            if (auto* held = headers.existingRecord(created->identifier); held && held->pendingName()) {
                const QString name = *held->pendingName();
                // The pending name is cleared before renaming, because renameSection would store
                // it as pending again if the identifier were still local.
                held->setPendingName(std::nullopt);
                headers.renameSection(*held, name);
            }
        });
    // Naming starts at once under the local identifier, without waiting for the create; a name
    // entered meanwhile is held as pending by renameSection.
    beginNaming(localIdentifier);
}

void ProjectsListSectionHeaders::adoptIdentifier(const Quendle::Identifier& local, const Quendle::Identifier& created)
{
    if (local == created)
        return;
    // Every list section still carrying the local identifier takes the new one, so listIndex and
    // the record lookup find it before the next rebuild.
    for (auto& section : m_list.m_sections)
        if (section.localIdentifier == local)
            section.localIdentifier = created;
    const auto found = m_records.find(local);
    if (found == m_records.end())
        return;
    // The headers hold the record itself, so it keeps its object and only changes its key.
    auto held = std::move(found->second);
    m_records.erase(found);
    held->setIdentifier(created);
    m_records[created] = std::move(held);
}

void ProjectsListSectionHeaders::beginNaming(const Quendle::Identifier& identifier)
{
    int index = -1;
    // If several sections carry the identifier, the last one's index is used; with none, naming
    // does not start.
    for (std::size_t i = 0; i < m_list.m_sections.size(); ++i)
        if (m_list.m_sections[i].localIdentifier == identifier)
            index = int(i);
    if (index < 0)
        return;
    // The record is marked new at once; the scrolling and focusing run later, from a zero-delay
    // timer after the current event is handled.
    record(identifier).setNew(true);
    QPointer<ProjectsViewController> guard(&m_list);
    // index is the position found now, captured by value, so the scroll target assumes the
    // sections are not reordered before the timer fires.
    QTimer::singleShot(0, &m_list, [guard, index, identifier] {
        if (!guard || !guard->m_collectionView || !guard->m_layout)
            return;
        CollectionViewBase& view = *guard->m_collectionView;
        // Layout is forced before the header's frame is read, and again after scrolling, before
        // the visible headers are searched.
        view.layoutIfNeeded();
        if (const auto frame = guard->m_layout->attributesForSupplementary(CollectionElementKind::sectionHeader, IndexPath { index, 0 }))
            view.verticalScrollBar()->setValue(int(frame->frame.y() - ProjectsViewController::headerHeight));
        view.layoutIfNeeded();
        for (auto* header : view.findChildren<WorkspaceSectionHeaderView*>())
            if (header->isVisible() && header->section() && header->section()->identifier() == identifier) {
                header->nameTextField()->setFocus(Qt::OtherFocusReason);
                header->nameTextField()->selectAll();
            }
    });
}

void ProjectsListSectionHeaders::deleteSection(Section& section)
{
    const auto organization = m_list.workspace();
    // A local section does not exist on the service yet, so there is nothing to delete there. The
    // workspace section and the list index must both be found as well.
    if (!organization || section.identifier().isLocal())
        return;
    const auto target = workspaceSection(section);
    const auto index = listIndex(section);
    if (!target || !index)
        return;
    const bool isNew = section.isNew();
    // Confirmation is asked only for a section not marked new that has projects or links; any
    // other section is removed at once.
    const bool asks = !isNew && (!target->projectIdentifiers.empty() || !target->links.empty());
    QPointer<ProjectsViewController> guard(&m_list);
    // The section's barrels are captured now, while m_sections still holds the section, so they
    // can be selected and revealed after the delete.
    const auto remove = [guard, organization, target, projects = m_list.m_sections[std::size_t(*index)].barrels()] {
        if (!guard)
            return;
        // The context is built from the guard, because this closure may run later from the alert's
        // callback.
        const WorkspaceSectionContext context { guard->barrels().notificationCenter(), &guard->organizations(),
            &guard->barrels(), guard->m_services.client, guard };
        Moxary::deleteSection(organization, target, context, [guard, projects](const std::optional<Error>& error) {
            if (!guard)
                return;
            if (error) {
                showErrorAlert(guard->viewIfLoaded() ? guard->viewIfLoaded()->window() : nullptr,
                    QStringLiteral("Deleting project section failed"), *error, guard);
                guard->reloadProjects(false, false);
                return;
            }
            guard->track(QStringLiteral("Deleted project section"));
            Toast::showFrom(*guard, QStringLiteral("Section deleted"));
            guard->selectAndReveal(projects);
        });
    };
    if (!asks) {
        remove();
        return;
    }
    Dialogs::Alert alert;
    alert.style = Dialogs::Alert::Style::warning;
    alert.messageText = QStringLiteral("Delete Section?");
    alert.informativeText = QStringLiteral("Deleting a section will delete the section links and descriptions, the "
                                           "projects will still remain.\n\nAre you sure you want to delete this section?");
    alert.buttonTitles = { QStringLiteral("Delete Section"), QStringLiteral("Cancel") };
    Dialogs::shared().showAlert(m_list.viewIfLoaded() ? m_list.viewIfLoaded()->window() : nullptr, alert, &m_list,
        [remove](int button) {
            // Button 0 is "Delete Section", the first title; any other answer cancels.
            if (button == 0)
                remove();
        });
}

// --- Renaming ---

void ProjectsListSectionHeaders::renameSection(Section& section, const QString& name)
{
    const auto organization = m_list.workspace();
    // A section made here a moment ago is named once the service has it.
    if (section.identifier().isLocal()) {
        // Only an existing record takes the pending name; without one, the typed name is dropped.
        if (auto* held = existingRecord(section.identifier()))
            held->setPendingName(name);
        return;
    }
    const auto target = workspaceSection(section);
    if (!organization || !target)
        return;
    // The old name is read before the request, so the error message names the section as it was.
    const QString previous = QString::fromStdString(target->name);
    QPointer<ProjectsViewController> guard(&m_list);
    const WorkspaceSectionContext context { m_list.barrels().notificationCenter(), &m_list.organizations(),
        &m_list.barrels(), m_list.m_services.client, &m_list };
    Moxary::renameSection(organization, target, name.toStdString(), context,
        [guard, previous](const std::optional<Error>& error) {
            if (!guard)
                return;
            if (error) {
                showErrorAlert(guard->viewIfLoaded() ? guard->viewIfLoaded()->window() : nullptr,
                    QStringLiteral("Renaming “%1” failed").arg(previous), *error, guard);
                return;
            }
            guard->track(QStringLiteral("Renamed project section"));
        });
}

void ProjectsListSectionHeaders::endRenamingSection(Section& section)
{
    // Clearing the new flag ends the naming that beginNaming started; focus then goes back to the
    // list.
    if (auto* held = existingRecord(section.identifier()))
        held->setNew(false);
    focusList();
}

// --- The description ---

void ProjectsListSectionHeaders::addSectionDescription(Section& section)
{
    const auto index = listIndex(section);
    if (!index)
        return;
    // The editing flag is set on the section passed in. A collapsed section is then expanded;
    // otherwise it is reloaded.
    section.setEditingDescription(true);
    if (m_list.m_sections[std::size_t(*index)].isCollapsed)
        m_list.expandSections({ *index });
    else
        m_list.reloadSection(*index);
}

void ProjectsListSectionHeaders::beginEditingSectionDescription(Section& section)
{
    if (!listIndex(section))
        return;
    // record() fetches the record by identifier, creating one if needed, and the edit starts from
    // the section's current description.
    auto& held = record(section.identifier());
    held.setEditingDescription(true);
    held.setEditedDescription(section.description());
}

void ProjectsListSectionHeaders::sectionDescriptionDidChange(Section&)
{
    // The header grows or shrinks with the text.
    if (m_list.m_layout)
        m_list.m_layout->invalidate();
}

void ProjectsListSectionHeaders::submitSectionDescription(Section& section, const QString& text)
{
    // Editing ends before the checks, so the header leaves edit mode even when the description
    // cannot be sent.
    section.setEditingDescription(false);
    const auto organization = m_list.workspace();
    const auto target = workspaceSection(section);
    const auto index = listIndex(section);
    if (!organization || !target || !index)
        return;
    m_list.expandSectionDescriptions({ *index });
    QPointer<ProjectsViewController> guard(&m_list);
    const WorkspaceSectionContext context { m_list.barrels().notificationCenter(), &m_list.organizations(),
        &m_list.barrels(), m_list.m_services.client, &m_list };
    Moxary::updateDescription(organization, target, text.toStdString(), context, [guard](const std::optional<Error>& error) {
        if (!guard)
            return;
        if (error) {
            showErrorAlert(guard->viewIfLoaded() ? guard->viewIfLoaded()->window() : nullptr,
                QStringLiteral("Updating project section description failed"), *error, guard);
            return;
        }
        guard->track(QStringLiteral("Changed description"), { { QStringLiteral("target"), QStringLiteral("Project section") } });
    });
}

void ProjectsListSectionHeaders::cancelEditingSectionDescription(Section& section)
{
    // Only an existing record is reset. The section is then reloaded to drop the edit, and focus
    // returns to the list.
    if (auto* held = existingRecord(section.identifier())) {
        held->setEditingDescription(false);
        held->setEditedDescription(std::nullopt);
    }
    if (const auto index = listIndex(section))
        m_list.reloadSection(*index);
    focusList();
}

// --- Drops ---

bool ProjectsListSectionHeaders::dropDraggedProjects(Section& section)
{
    const auto index = listIndex(section);
    return index && m_list.moveDraggedBarrels(*index);
}

void ProjectsListSectionHeaders::beginDraggingSection(Section& section)
{
    if (const auto index = listIndex(section))
        m_list.beginDraggingSection(*index);
}

void ProjectsListSectionHeaders::endDraggingSection()
{
    m_list.clearDraggingSectionIndex();
}

bool ProjectsListSectionHeaders::dropDraggedSection(Section& section)
{
    // A header takes a section only while the list drags one (by its header's handle).
    const auto from = m_list.draggingSectionIndex();
    const auto to = listIndex(section);
    if (!from || !to)
        return false;
    m_list.clearDraggingSectionIndex();
    // Moving down, taking the dragged section out shifts the target up by one: from 1 onto 4 gives
    // index 3, while from 4 onto 1 stays 1.
    return m_list.moveSection(*from, *from < *to ? *to - 1 : *to);
}

std::shared_ptr<Quendle::Organization> ProjectsListSectionHeaders::sourceOrganization() const
{
    return m_list.workspace();
}

ViewController* ProjectsListSectionHeaders::presentingViewController()
{
    return &m_list;
}

} // namespace Moxary
