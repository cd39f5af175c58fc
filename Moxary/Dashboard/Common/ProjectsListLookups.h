#pragma once

#include <Moxary/Views/Collection/IndexPath.h>

#include <Quendle/Barrel.h>
#include <Quendle/Project.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// Conversions between positions of the projects list, its barrels and its items. `List` is the
// list controller: `barrel(IndexPath)` gives the barrel shown there (null for an empty or loading
// cell or a position out of range), `indexPath(const Quendle::Barrel&)` the position of a barrel
// it shows, and `isEmptyItem(IndexPath)` whether the cell there is an empty section's stand-in.
// Results keep the input's order and skip what yields nothing.
namespace Moxary::ProjectsListLookups {

template <class List>
std::vector<std::shared_ptr<Quendle::Barrel>> barrels(const List& list, const std::vector<IndexPath>& paths)
{
    std::vector<std::shared_ptr<Quendle::Barrel>> found;
    for (const IndexPath& path : paths)
        if (auto barrel = list.barrel(path))
            found.push_back(std::move(barrel));
    return found;
}

template <class List>
std::vector<std::shared_ptr<Quendle::Project>> projects(const List& list, const std::vector<IndexPath>& paths)
{
    std::vector<std::shared_ptr<Quendle::Project>> found;
    for (const auto& barrel : barrels(list, paths))
        if (auto project = std::dynamic_pointer_cast<Quendle::Project>(barrel))
            found.push_back(std::move(project));
    return found;
}

template <class List, class B>
std::vector<IndexPath> indexPaths(const List& list, const std::vector<std::shared_ptr<B>>& barrels)
{
    std::vector<IndexPath> found;
    for (const auto& barrel : barrels)
        if (barrel)
            if (const std::optional<IndexPath> path = list.indexPath(*barrel))
                found.push_back(*path);
    return found;
}

// The positions of the projects whose identifier is listed (a newly created project, found again).
template <class List>
std::vector<IndexPath> indexPaths(const List& list, const std::vector<std::shared_ptr<Quendle::Project>>& projects,
    const std::vector<Quendle::Identifier>& identifiers)
{
    std::vector<std::shared_ptr<Quendle::Project>> listed;
    for (const auto& project : projects)
        if (project && std::find(identifiers.begin(), identifiers.end(), project->identifier) != identifiers.end())
            listed.push_back(project);
    return indexPaths(list, listed);
}

// Whether a selection holds an empty section's stand-in, which cannot be dragged.
template <class List> bool containsEmptyItem(const List& list, const std::vector<IndexPath>& paths)
{
    return std::any_of(paths.begin(), paths.end(), [&](const IndexPath& path) { return list.isEmptyItem(path); });
}

// The first barrel with the same identifier (another object may stand for the same barrel).
template <class B>
std::optional<std::size_t> indexOfBarrel(const Quendle::Barrel& barrel, const std::vector<std::shared_ptr<B>>& barrels)
{
    for (std::size_t i = 0; i < barrels.size(); ++i)
        if (barrels[i] && barrels[i]->identifier == barrel.identifier)
            return i;
    return std::nullopt;
}

// Whether the list holds that very object.
template <class B> bool containsBarrel(const Quendle::Barrel& barrel, const std::vector<std::shared_ptr<B>>& barrels)
{
    return std::any_of(barrels.begin(), barrels.end(), [&](const auto& listed) { return listed.get() == &barrel; });
}

// The first section whose links hold that very link object.
template <class Section, class Link>
std::optional<std::size_t> sectionIndex(const Link& link, const std::vector<std::shared_ptr<Section>>& sections)
{
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (sections[i])
            for (const auto& listed : sections[i]->links)
                if (listed.get() == &link)
                    return i;
    return std::nullopt;
}

} // namespace Moxary::ProjectsListLookups
