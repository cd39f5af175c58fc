#pragma once

#include "ProjectsListSectionHeaderRecord.h"

#include <Moxary/Dashboard/Workspace/WorkspaceSectionHeaderViewDelegate.h>

#include <memory>
#include <optional>
#include <unordered_map>

namespace Moxary {

class ProjectsViewController;
class WorkspaceSectionHeaderView;

// The projects list's side of its workspace section headers: it hands each grouped section's
// header the section's record and flags, and carries out what the header asks: folding, renaming,
// the description, links, creating a project in the section, deleting it and card drops.
class ProjectsListSectionHeaders final : public WorkspaceSectionHeaderViewDelegate
{
public:
    using Link = Quendle::Organization::Section::Link;

    explicit ProjectsListSectionHeaders(ProjectsViewController& list);
    ~ProjectsListSectionHeaders() override;

    // The record of a workspace section, made on first use and kept while the list lives (the
    // headers hold it between rebuilds).
    ProjectsListSectionHeaderRecord& record(const Quendle::Identifier& identifier);
    ProjectsListSectionHeaderRecord* existingRecord(const Quendle::Identifier& identifier) const;
    // Sets up a header for list section `index` and reloads it.
    void configure(WorkspaceSectionHeaderView& header, int index);

    // A new workspace section named "Untitled Section" holding these projects (none for an empty
    // one), right after the last section that holds one of them. The list first drops a search,
    // sorting or status filter that would hide it; its header then takes the keyboard for the name.
    void createSection(const std::vector<std::shared_ptr<Quendle::Barrel>>& projects);

    // The analytics of the header's summary line.
    void trackLinkedStyleguidesClick();
    void trackLinkClick(const Link& link);

    void expandSection(Section& section) override;
    void collapseSection(Section& section) override;
    void expandSectionDescription(Section& section) override;
    void collapseSectionDescription(Section& section) override;
    void reloadSection(Section& section) override;
    void prepareSectionLinks(Section& section) override;
    void addSectionDescription(Section& section) override;
    void copySectionWebLink(Section& section) override;
    void copySectionAppURI(Section& section) override;
    void createProjectInSection(Section& section) override;
    void deleteSection(Section& section) override;
    void renameSection(Section& section, const QString& name) override;
    void endRenamingSection(Section& section) override;
    void beginEditingSectionDescription(Section& section) override;
    void sectionDescriptionDidChange(Section& section) override;
    void submitSectionDescription(Section& section, const QString& text) override;
    void cancelEditingSectionDescription(Section& section) override;
    void showSectionList(Section& section) override;
    bool dropDraggedProjects(Section& section) override;
    bool dropDraggedSection(Section& section) override;
    void beginDraggingSection(Section& section) override;
    void endDraggingSection() override;
    std::shared_ptr<Quendle::Organization> sourceOrganization() const override;
    ViewController* presentingViewController() override;

private:
    // The list's position of a section of the service; none for a local or unlisted one.
    std::optional<int> listIndex(const Section& section) const;
    std::shared_ptr<Quendle::Organization::Section> workspaceSection(const Section& section) const;
    void focusList();
    // The section made here under `local` is now known to the service as `created`.
    void adoptIdentifier(const Quendle::Identifier& local, const Quendle::Identifier& created);
    void beginNaming(const Quendle::Identifier& identifier);
    QUrl sectionWebLink(const Section& section) const;

    ProjectsViewController& m_list;
    std::unordered_map<Quendle::Identifier, std::unique_ptr<ProjectsListSectionHeaderRecord>> m_records;
};

} // namespace Moxary
