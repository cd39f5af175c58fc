/*
 * Answers each header query by asking the lookup for the list's current section with the stored
 * identifier, so every answer reflects the latest rebuild. When the lookup is empty or finds
 * nothing, each query falls back to an empty, false or zero value: no name, no highlights, no
 * description, a count of 0 and no links. Only the edit state held in the record itself does not
 * depend on the lookup.
 */
#include "ProjectsListSectionHeaderRecord.h"

#include "ProjectsListSection.h"

#include <Quendle/Project.h>

namespace Moxary {

ProjectsListSectionHeaderRecord::ProjectsListSectionHeaderRecord(Quendle::Identifier identifier, Lookup lookup)
    : m_identifier(std::move(identifier))
    , m_lookup(std::move(lookup))
{ }

const ProjectsListSection* ProjectsListSectionHeaderRecord::section() const
{
    return m_lookup ? m_lookup(m_identifier) : nullptr;
}

QString ProjectsListSectionHeaderRecord::name() const
{
    const auto* listed = section();
    return listed ? listed->title : QString();
}

bool ProjectsListSectionHeaderRecord::isDraggable() const
{
    const auto* listed = section();
    return listed && listed->isDraggable();
}

std::optional<QList<TextRange>> ProjectsListSectionHeaderRecord::nameHighlightRanges() const
{
    const auto* listed = section();
    return listed ? listed->nameHighlightRanges : std::nullopt;
}

std::optional<QString> ProjectsListSectionHeaderRecord::description() const
{
    const auto* listed = section();
    if (!listed)
        return std::nullopt;
    // A listed section always yields a description, possibly an empty string; only an unlisted one
    // yields none.
    return listed->description;
}

bool ProjectsListSectionHeaderRecord::isCollapsed() const
{
    const auto* listed = section();
    return listed && listed->isCollapsed;
}

bool ProjectsListSectionHeaderRecord::isDescriptionCollapsed() const
{
    const auto* listed = section();
    return listed && listed->isDescriptionCollapsed;
}

bool ProjectsListSectionHeaderRecord::shouldPerformCreateProject() const
{
    const auto* listed = section();
    return listed && listed->shouldPerformCreateProject;
}

int ProjectsListSectionHeaderRecord::barrelItemCount() const
{
    const auto* listed = section();
    // Counts normal items only, as numberOfContentItems does, so placeholders add nothing.
    return listed ? listed->numberOfContentItems() : 0;
}

std::vector<QString> ProjectsListSectionHeaderRecord::linkedStyleguideIdentifiers() const
{
    std::vector<QString> identifiers;
    const auto* listed = section();
    if (!listed)
        return identifiers;
    // Placeholders are included because barrels() returns them. Barrels that are not projects, and
    // projects without a styleguide link, add nothing. A styleguide linked twice is listed twice.
    for (const auto& barrel : listed->barrels()) {
        const auto* project = dynamic_cast<const Quendle::Project*>(barrel.get());
        if (project && project->styleguideLink)
            identifiers.push_back(QString::fromStdString(project->styleguideLink->styleguideIdentifier.rawValue));
    }
    return identifiers;
}

std::vector<std::shared_ptr<ProjectsListSectionHeaderRecord::Link>> ProjectsListSectionHeaderRecord::links() const
{
    const auto* listed = section();
    return listed ? listed->links : std::vector<std::shared_ptr<Link>> {};
}

} // namespace Moxary
