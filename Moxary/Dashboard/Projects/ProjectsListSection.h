#pragma once

#include <Moxary/Dashboard/Common/SectionRepresenting.h>
#include <Moxary/Dashboard/Projects/ProjectsListContent.h>
#include <Moxary/Views/Collection/IndexPath.h>

#include <Quendle/Organization.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace Moxary {

// One section of the projects list: a workspace section (grouped, draggable) or a flat group of
// the date or letter modes (individual).
class ProjectsListSection final : public SectionRepresenting
{
public:
    enum class Kind { individual, grouped };

    Owner owner() const override { return Owner::workspace; }
    Quendle::Identifier identifier() const override { return localIdentifier; }
    QString name() const override { return title; }
    bool isDraggable() const override { return kind == Kind::grouped; }

    int numberOfItems() const { return int(items.size()); }
    // The barrels of the card and placeholder items, in item order.
    std::vector<std::shared_ptr<Quendle::Barrel>> barrels() const;
    // Placeholder, empty and loading cards are not content.
    int numberOfContentItems() const override;

    Quendle::Identifier localIdentifier = Quendle::Identifier::local();
    QString title;
    std::optional<QList<TextRange>> nameHighlightRanges;
    QString description;
    std::vector<ProjectsListContent::Item> items;
    // The links a workspace section shows beside its name.
    std::vector<std::shared_ptr<Quendle::Organization::Section::Link>> links;
    bool isCollapsed = false;
    bool isDescriptionCollapsed = false;
    bool shouldPerformUpdateWorkspaceSections = false;
    bool shouldPerformCreateProject = false;
    Kind kind = Kind::individual;
};

namespace ProjectsListContent {

using IndexPaths = std::unordered_map<Quendle::Identifier, IndexPath>;

// A flat group's section at `index` among the flat sections, one position further down when the
// pinned area is shown; records each card's position.
ProjectsListSection makeDateSection(int index, const QString& title, const Barrels& barrels,
    const SearchHighlights& highlights, bool hasFocusArea, bool canUpdateWorkspaceSections, IndexPaths& indexPaths);

// One section per letter group; search matches are not highlighted here.
std::vector<ProjectsListSection> makeLetterSections(const Barrels& barrels, bool hasFocusArea,
    bool canUpdateWorkspaceSections, IndexPaths& indexPaths, bool isSortedByName = false);

} // namespace ProjectsListContent

} // namespace Moxary
