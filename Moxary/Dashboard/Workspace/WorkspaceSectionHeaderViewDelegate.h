#pragma once

#include <QString>

#include <optional>

namespace Quendle {
class Organization;
}

namespace Moxary {

class ViewController;
class WorkspaceSectionHeaderViewSectionRepresenting;

// The projects list as owner of its section headers: every command of a header ends here.
class WorkspaceSectionHeaderViewDelegate
{
public:
    using Section = WorkspaceSectionHeaderViewSectionRepresenting;

    virtual ~WorkspaceSectionHeaderViewDelegate() = default;

    virtual void expandSection(Section& section) = 0;
    virtual void collapseSection(Section& section) = 0;
    virtual void expandSectionDescription(Section& section) = 0;
    virtual void collapseSectionDescription(Section& section) = 0;
    virtual void reloadSection(Section& section) = 0;
    virtual void prepareSectionLinks(Section& section) = 0;
    virtual void addSectionDescription(Section& section) = 0;
    virtual void copySectionWebLink(Section& section) = 0;
    virtual void copySectionAppURI(Section& section) = 0;
    virtual void createProjectInSection(Section& section) = 0;
    virtual void deleteSection(Section& section) = 0;
    virtual void renameSection(Section& section, const QString& name) = 0;
    virtual void endRenamingSection(Section& section) = 0;
    virtual void beginEditingSectionDescription(Section& section) = 0;
    virtual void sectionDescriptionDidChange(Section& section) = 0;
    virtual void submitSectionDescription(Section& section, const QString& text) = 0;
    virtual void cancelEditingSectionDescription(Section& section) = 0;
    virtual void showSectionList(Section& section) = 0;
    // Drops on the header; each answers whether something moved.
    virtual bool dropDraggedProjects(Section& section) = 0;
    virtual bool dropDraggedSection(Section& section) = 0;
    // The section is dragged by its handle, and that drag ended, however it ended.
    virtual void beginDraggingSection(Section& /*section*/) { }
    virtual void endDraggingSection() { }
    // The link sheets: the workspace the list shows (none for the personal one) and the
    // controller that presents them.
    virtual std::shared_ptr<Quendle::Organization> sourceOrganization() const = 0;
    virtual ViewController* presentingViewController() = 0;
};

} // namespace Moxary
