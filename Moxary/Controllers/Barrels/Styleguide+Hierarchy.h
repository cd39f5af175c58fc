#pragma once

#include <Quendle/Identifier.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
class JiraAttachment;
class Project;
class Styleguide;
} // namespace Quendle

namespace Moxary {

template <class T> struct TreeNode
{
    T item;
    std::vector<TreeNode<T>> children;
};

using StyleguideTree = std::vector<TreeNode<std::shared_ptr<Quendle::Styleguide>>>;

// The styleguides as a forest, keeping the list's order. Roots are the styleguides without a
// parent, then those whose parent is not in the list. A styleguide whose parent chain loops back
// on itself never reaches a root and is left out.
StyleguideTree makeStyleguideHierarchy(const std::vector<std::shared_ptr<Quendle::Styleguide>>& styleguides);

// Drops styleguides that are not active (no status counts as archived) with their subtrees, and
// active leaves the signed-in user is no member of with a role. Nobody signed in drops every leaf.
StyleguideTree pruneStyleguideHierarchy(
    StyleguideTree hierarchy, const std::optional<Quendle::Identifier>& signedInUserIdentifier);

// The sections of the styleguides list: active trees, active individuals, archived trees, archived
// individuals (no status counts as archived), each group in list order. A tree's section starts
// with its root; its other styleguides follow level by level, grouped by their parent's position.
// During a search every match is its own section. Styleguides whose parents loop never reach a
// root: they are listed as individuals.
std::vector<std::vector<std::shared_ptr<Quendle::Styleguide>>> styleguideSections(
    const std::vector<std::shared_ptr<Quendle::Styleguide>>& styleguides, bool isSearching);

// The styleguides that `isLinkable` accepts as a parent, in the list's order.
template <class IsLinkable>
std::vector<std::shared_ptr<Quendle::Styleguide>> parentStyleguideCandidates(
    const std::vector<std::shared_ptr<Quendle::Styleguide>>& styleguides, IsLinkable isLinkable)
{
    std::vector<std::shared_ptr<Quendle::Styleguide>> kept;
    for (const auto& styleguide : styleguides)
        if (isLinkable(*styleguide))
            kept.push_back(styleguide);
    return kept;
}

// "0" below 1, else "2 more tools" (the word is optional).
QString countPhrase(qint64 count, const QString& singular, const QString& plural,
    const std::optional<QString>& word = std::nullopt);
// "A, B and C", or "A, B, C and 2 more tools" beyond the limit; "0" for no names, and only the
// count phrase for a limit of 0.
QString joinedNames(const QStringList& names, qint64 limit, const QString& singular, const QString& plural);

// The active project of each identifier, in the identifiers' order; archived ones and those
// without status do not count.
std::vector<std::shared_ptr<Quendle::Project>> activeProjects(
    const std::vector<Quendle::Identifier>& identifiers, const std::vector<std::shared_ptr<Quendle::Project>>& projects);

// The first workspace section that lists the barrel; null when none does.
template <class Section>
std::shared_ptr<Section> workspaceSection(const Quendle::Identifier& barrelIdentifier,
    const std::vector<std::shared_ptr<Section>>& sections)
{
    for (const auto& section : sections)
        for (const auto& identifier : section->projectIdentifiers)
            if (identifier == barrelIdentifier)
                return section;
    return nullptr;
}

// The attachments made to the barrel itself (not to its screens or sections).
std::vector<std::shared_ptr<Quendle::JiraAttachment>> projectJiraAttachments(
    const std::vector<std::shared_ptr<Quendle::JiraAttachment>>& attachments, const Quendle::Barrel& barrel);

} // namespace Moxary
