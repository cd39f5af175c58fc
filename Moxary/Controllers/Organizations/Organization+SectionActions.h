#pragma once

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/ModelChangeNotification.h>

#include <Quendle/Identifier.h>
#include <Quendle/Organization.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace Moxary {

class BarrelController;
class NotificationCenter;
class OrganizationController;

inline const QString organizationSectionDidChangeNotification
    = QStringLiteral("OrganizationSectionDidChangeNotification");
inline const QString organizationSectionLinkDidChangeNotification
    = QStringLiteral("OrganizationSectionLinkDidChangeNotification");

// Files projects into one section of a workspace: they leave every other section and go to
// `position` (clamped; appended when absent). Posts the section's change.
void insertProjectIdentifiers(Quendle::Organization& organization,
    const std::vector<Quendle::Identifier>& identifiers, Quendle::Organization::Section& section,
    std::optional<qsizetype> position, NotificationCenter& center);

// Takes projects out of a section; with `notify`, posts the section's change when any was there.
void removeProjectIdentifiers(const std::vector<Quendle::Identifier>& identifiers,
    Quendle::Organization::Section& section, bool notify, NotificationCenter& center);

// What the workspace-section operations read besides the workspace, and where they post. Without
// an organization controller nobody counts as restricted, so no section is ever hidden; without a
// barrel controller no project counts as loaded.
struct WorkspaceSectionContext
{
    NotificationCenter& center;
    const OrganizationController* organizations = nullptr;
    const BarrelController* barrels = nullptr;
    // For the actions: the client (the shared one when null) and the object whose life bounds
    // the delivery of answers (the client's when null).
    NetworkClient* client = nullptr;
    QObject* replyContext = nullptr;
};

using WorkspaceSection = Quendle::Organization::Section;
using WorkspaceSectionLink = Quendle::Organization::Section::Link;

// Where a project stood in a section's project list before a change.
struct ProjectPlacement
{
    Quendle::Identifier projectIdentifier;
    Quendle::Identifier sectionIdentifier;
    qsizetype index = 0;
};

// Where a section's identifier stood in the workspace's order list before a change.
struct SectionPosition
{
    std::shared_ptr<WorkspaceSection> section;
    qsizetype index = 0;
};

// The loaded list (`sections`) holds what the user sees in display order; the order list
// (`sectionIdentifiers`) every section of the workspace in the service's order, hidden ones
// included. The operations below keep the two in step and announce each change. Positions that
// come from replies and push events are clamped to the lists.

// True when the section is the very first of its workspace's loaded list.
bool isFirst(const WorkspaceSection& section);
// The section's projects that the barrel controller holds for its workspace, in section order;
// nothing when the workspace is gone or none of its projects is loaded.
std::optional<std::vector<Quendle::Identifier>> loadedProjectIdentifiers(
    const WorkspaceSection& section, const BarrelController* barrels);
// A restricted member does not see a section (other than the first) whose loaded projects are
// none.
bool shouldHideSection(const Quendle::Organization& organization, const WorkspaceSection& section,
    const WorkspaceSectionContext& context);

bool setName(Quendle::Organization& organization, const std::string& name, WorkspaceSection& section,
    ChangeSource source, const WorkspaceSectionContext& context);
bool setDescription(Quendle::Organization& organization, const std::optional<std::string>& description,
    WorkspaceSection& section, ChangeSource source, const WorkspaceSectionContext& context);

void insertLink(Quendle::Organization& organization, const std::shared_ptr<WorkspaceSectionLink>& link,
    WorkspaceSection& section, qsizetype index, const WorkspaceSectionContext& context);
// Finds the link by identifier; the position it had.
std::optional<qsizetype> removeLink(Quendle::Organization& organization, const WorkspaceSectionLink& link,
    WorkspaceSection& section, const WorkspaceSectionContext& context);
bool setName(Quendle::Organization& organization, const std::string& name, WorkspaceSectionLink& link,
    WorkspaceSection& section, const WorkspaceSectionContext& context);
bool setURL(Quendle::Organization& organization, const std::string& url, WorkspaceSectionLink& link,
    WorkspaceSection& section, const WorkspaceSectionContext& context);

// Deletes (moving its projects to the end of the first section) or hides the section. The
// position its identifier had in the order list.
std::optional<qsizetype> removeSection(Quendle::Organization& organization,
    const std::shared_ptr<WorkspaceSection>& section, bool movesProjectsToFirstSection, bool notify,
    const WorkspaceSectionContext& context);
// Adds a section at a position of the order list; its projects leave the other sections.
void insertSection(Quendle::Organization& organization, const std::shared_ptr<WorkspaceSection>& section,
    qsizetype index, bool notify, const WorkspaceSectionContext& context);
// `index` is where the first moved section stands in the order list once moved.
void moveSections(Quendle::Organization& organization, const std::vector<Quendle::Identifier>& identifiers,
    qsizetype index, const WorkspaceSectionContext& context);
void restoreSections(Quendle::Organization& organization, const std::vector<SectionPosition>& positions,
    const WorkspaceSectionContext& context);
// The position `removeSection` gave when the section was hidden as a result.
std::optional<qsizetype> removeProjectIdentifiers(Quendle::Organization& organization,
    const std::vector<Quendle::Identifier>& identifiers, WorkspaceSection& section, bool notify,
    const WorkspaceSectionContext& context);
bool insertProjectIdentifiers(Quendle::Organization& organization,
    const std::vector<Quendle::Identifier>& identifiers, WorkspaceSection& section, qsizetype index,
    bool appending, const WorkspaceSectionContext& context);
void moveProjectIdentifiers(Quendle::Organization& organization,
    const std::vector<Quendle::Identifier>& identifiers, qsizetype index, WorkspaceSection& section,
    const WorkspaceSectionContext& context);
// Maps a position of the order list to one of the loaded list, skipping hidden sections.
qsizetype loadedSectionIndex(
    const Quendle::Organization& organization, qsizetype index, qsizetype hiddenSectionCount);
void restoreProjectPlacement(const ProjectPlacement& placement,
    const std::vector<std::shared_ptr<WorkspaceSection>>& sections, const WorkspaceSectionContext& context);

// Undo records of the actions below.
std::vector<ProjectPlacement> storedPlacements(
    const Quendle::Organization& organization, const std::vector<Quendle::Identifier>& projects);
std::vector<ProjectPlacement> placements(
    const Quendle::Organization& organization, const std::vector<Quendle::Identifier>& projects);
std::vector<SectionPosition> sectionPositions(
    const Quendle::Organization& organization, const std::vector<std::shared_ptr<WorkspaceSection>>& sections);

// The actions change the loaded model at once, send one request, and undo the change when the
// request fails (while the workspace still exists), then call the completion with the error. An
// action whose preconditions fail sends nothing, changes nothing and calls nothing.
using SectionActionCompletion = std::function<void(const std::optional<Error>&)>;
using SectionActionRequest = std::optional<NetworkClient::Request>;

SectionActionRequest createSection(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<WorkspaceSection>& section, qsizetype index, const WorkspaceSectionContext& context,
    SectionActionCompletion completion);
SectionActionRequest deleteSection(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<WorkspaceSection>& section, const WorkspaceSectionContext& context,
    SectionActionCompletion completion);
// `index` is a place among the section's loaded projects.
SectionActionRequest moveProjects(const std::shared_ptr<Quendle::Organization>& organization,
    const std::vector<Quendle::Identifier>& projects, qsizetype index,
    const std::shared_ptr<WorkspaceSection>& section, const WorkspaceSectionContext& context,
    SectionActionCompletion completion);
// `index` is where the first moved section stands in the loaded list once moved.
SectionActionRequest moveSections(const std::shared_ptr<Quendle::Organization>& organization,
    const std::vector<std::shared_ptr<WorkspaceSection>>& sections, qsizetype index,
    const WorkspaceSectionContext& context, SectionActionCompletion completion);
SectionActionRequest renameSection(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<WorkspaceSection>& section, const std::string& name,
    const WorkspaceSectionContext& context, SectionActionCompletion completion);
SectionActionRequest updateDescription(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<WorkspaceSection>& section, const std::string& description,
    const WorkspaceSectionContext& context, SectionActionCompletion completion);
SectionActionRequest createLink(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<WorkspaceSectionLink>& link, const std::shared_ptr<WorkspaceSection>& section,
    const WorkspaceSectionContext& context, SectionActionCompletion completion);
SectionActionRequest updateLink(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<WorkspaceSectionLink>& link, const std::shared_ptr<WorkspaceSection>& section,
    const std::string& title, const std::string& url, const WorkspaceSectionContext& context,
    SectionActionCompletion completion);
SectionActionRequest deleteLink(const std::shared_ptr<Quendle::Organization>& organization,
    const std::shared_ptr<WorkspaceSectionLink>& link, const std::shared_ptr<WorkspaceSection>& section,
    const WorkspaceSectionContext& context, SectionActionCompletion completion);

} // namespace Moxary
