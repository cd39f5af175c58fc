#pragma once

#include <Moxary/Dashboard/Workspace/WorkspaceSectionHeaderViewSectionRepresenting.h>

#include <functional>

namespace Moxary {

class ProjectsListSection;

// What a workspace section's header shows of one section of the projects list, and the edits in
// progress there. The list rebuilds its sections on every change; a record is kept per workspace
// section, so a name being typed or a description being edited survives those rebuilds.
class ProjectsListSectionHeaderRecord final : public WorkspaceSectionHeaderViewSectionRepresenting
{
public:
    // The list's current section with that identifier; none once it is no longer listed.
    using Lookup = std::function<const ProjectsListSection*(const Quendle::Identifier&)>;

    ProjectsListSectionHeaderRecord(Quendle::Identifier identifier, Lookup lookup);

    Quendle::Identifier identifier() const override { return m_identifier; }
    // A section made here takes the service's identifier once its create comes back.
    void setIdentifier(Quendle::Identifier identifier) { m_identifier = std::move(identifier); }
    // The name typed for such a section before that; sent once the service knows the section.
    const std::optional<QString>& pendingName() const { return m_pendingName; }
    void setPendingName(std::optional<QString> name) { m_pendingName = std::move(name); }
    QString name() const override;
    bool isDraggable() const override;
    std::optional<QList<TextRange>> nameHighlightRanges() const override;
    std::optional<QString> description() const override;
    bool isCollapsed() const override;
    bool isDescriptionCollapsed() const override;
    bool isEditingDescription() const override { return m_isEditingDescription; }
    void setEditingDescription(bool editing) override { m_isEditingDescription = editing; }
    const std::optional<QString>& editedDescription() const { return m_editedDescription; }
    void setEditedDescription(const std::optional<QString>& text) override { m_editedDescription = text; }
    bool isNew() const override { return m_isNew; }
    void setNew(bool isNew) { m_isNew = isNew; }
    bool shouldPerformCreateProject() const override;
    int barrelItemCount() const override;
    std::vector<QString> linkedStyleguideIdentifiers() const override;
    std::vector<std::shared_ptr<Link>> links() const override;

private:
    const ProjectsListSection* section() const;

    Quendle::Identifier m_identifier;
    Lookup m_lookup;
    bool m_isEditingDescription = false;
    std::optional<QString> m_editedDescription;
    bool m_isNew = false;
    std::optional<QString> m_pendingName;
};

} // namespace Moxary
