#include "Styleguide+Hierarchy.h"

#include <Quendle/BarrelMember.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace Moxary {

namespace {

using StyleguideList = std::vector<std::shared_ptr<Quendle::Styleguide>>;
using Node = TreeNode<std::shared_ptr<Quendle::Styleguide>>;

struct Placement
{
    const StyleguideList& styleguides;
    // Per parent identifier: the positions of the non-root styleguides naming it, in list order.
    std::unordered_map<Quendle::Identifier, std::vector<std::size_t>> childrenOf;
    // Per position: the generation it was placed in, -1 while unplaced.
    std::vector<int> level;

    Node node(std::size_t index) const
    {
        Node made { styleguides[index], {} };
        const auto found = childrenOf.find(styleguides[index]->identifier);
        if (found != childrenOf.end())
            for (std::size_t child : found->second)
                if (level[child] == level[index] + 1)
                    made.children.push_back(node(child));
        return made;
    }
};

bool isActive(const Quendle::Barrel& barrel)
{
    return barrel.status == Quendle::Barrel::Status::active;
}

bool hasRoleFor(const Quendle::Barrel& barrel, const Quendle::Identifier& userIdentifier)
{
    for (const auto& member : barrel.members())
        if (member && member->user && member->user->identifier == userIdentifier && member->role)
            return true;
    return false;
}

void prune(StyleguideTree& nodes, const std::optional<Quendle::Identifier>& user)
{
    std::erase_if(nodes, [&](Node& node) {
        if (!node.item || !isActive(*node.item))
            return true;
        prune(node.children, user);
        return node.children.empty() && !(user && hasRoleFor(*node.item, *user));
    });
}

} // namespace

StyleguideTree makeStyleguideHierarchy(const StyleguideList& styleguides)
{
    std::unordered_set<Quendle::Identifier> identifiers;
    for (const auto& styleguide : styleguides)
        identifiers.insert(styleguide->identifier);

    Placement placement { styleguides, {}, std::vector<int>(styleguides.size(), -1) };
    std::vector<std::size_t> roots;
    std::vector<std::size_t> orphans;
    for (std::size_t i = 0; i < styleguides.size(); ++i) {
        const auto& parent = styleguides[i]->parentIdentifier;
        if (!parent)
            roots.push_back(i);
        else if (!identifiers.contains(*parent))
            orphans.push_back(i);
        else
            placement.childrenOf[*parent].push_back(i);
    }
    roots.insert(roots.end(), orphans.begin(), orphans.end());
    for (std::size_t root : roots)
        placement.level[root] = 0;

    // One generation per pass; a pass that places nobody ends the build, so that styleguides
    // whose parents form a loop cannot keep it going.
    std::vector<std::size_t> previous = roots;
    for (int generation = 1; !previous.empty(); ++generation) {
        std::vector<std::size_t> next;
        for (std::size_t index : previous) {
            const auto found = placement.childrenOf.find(styleguides[index]->identifier);
            if (found == placement.childrenOf.end())
                continue;
            for (std::size_t child : found->second) {
                if (placement.level[child] < 0) {
                    placement.level[child] = generation;
                    next.push_back(child);
                }
            }
        }
        std::sort(next.begin(), next.end());
        previous = std::move(next);
    }

    StyleguideTree forest;
    forest.reserve(roots.size());
    for (std::size_t root : roots)
        forest.push_back(placement.node(root));
    return forest;
}

StyleguideTree pruneStyleguideHierarchy(StyleguideTree hierarchy, const std::optional<Quendle::Identifier>& signedInUserIdentifier)
{
    prune(hierarchy, signedInUserIdentifier);
    return hierarchy;
}

std::vector<StyleguideList> styleguideSections(const StyleguideList& styleguides, bool isSearching)
{
    const auto archived = [](const Quendle::Styleguide& styleguide) { return !isActive(styleguide); };
    std::vector<StyleguideList> groups[4]; // active trees, active individuals, archived trees, archived individuals
    if (isSearching) {
        for (const auto& styleguide : styleguides)
            groups[archived(*styleguide) ? 3 : 1].push_back({ styleguide });
    } else {
        std::unordered_set<Quendle::Identifier> identifiers;
        std::unordered_set<Quendle::Identifier> parents;
        for (const auto& styleguide : styleguides) {
            identifiers.insert(styleguide->identifier);
            if (styleguide->parentIdentifier)
                parents.insert(*styleguide->parentIdentifier);
        }
        // Which styleguides hang below a root; the others (parent loops) are listed on their own.
        const StyleguideTree forest = makeStyleguideHierarchy(styleguides);
        std::unordered_set<const Quendle::Styleguide*> placed;
        const std::function<void(const StyleguideTree&)> mark = [&](const StyleguideTree& nodes) {
            for (const auto& node : nodes) {
                placed.insert(node.item.get());
                mark(node.children);
            }
        };
        mark(forest);
        std::unordered_map<const Quendle::Styleguide*, std::size_t> positionOf;
        std::unordered_map<Quendle::Identifier, std::vector<std::size_t>> childrenOf;
        for (std::size_t i = 0; i < styleguides.size(); ++i) {
            positionOf[styleguides[i].get()] = i;
            if (styleguides[i]->parentIdentifier)
                childrenOf[*styleguides[i]->parentIdentifier].push_back(i);
        }
        std::unordered_set<std::size_t> inSection;
        for (const auto& styleguide : styleguides) {
            const auto& parent = styleguide->parentIdentifier;
            const bool isRoot = !parent || !identifiers.contains(*parent) || !placed.contains(styleguide.get());
            if (!isRoot)
                continue;
            const bool tree = !parent && parents.contains(styleguide->identifier);
            const int group = (archived(*styleguide) ? 2 : 0) + (tree ? 0 : 1);
            groups[group].push_back({ styleguide });
        }
        // Children level by level below each root, in list order; then grouped by their parent's
        // position in the section, which keeps the root first.
        for (auto& group : groups) {
            for (StyleguideList& section : group) {
                inSection.insert(positionOf.at(section.front().get()));
                std::vector<std::size_t> level { positionOf.at(section.front().get()) };
                while (!level.empty()) {
                    std::vector<std::size_t> next;
                    for (std::size_t above : level) {
                        const auto children = childrenOf.find(styleguides[above]->identifier);
                        if (children == childrenOf.end())
                            continue;
                        for (std::size_t child : children->second)
                            if (placed.contains(styleguides[child].get()) && !inSection.contains(child))
                                next.push_back(child);
                    }
                    // One generation in list order.
                    std::sort(next.begin(), next.end());
                    next.erase(std::unique(next.begin(), next.end()), next.end());
                    for (std::size_t child : next) {
                        inSection.insert(child);
                        section.push_back(styleguides[child]);
                    }
                    level = std::move(next);
                }
                const auto parentPosition = [&](const Quendle::Styleguide& styleguide) -> std::optional<std::size_t> {
                    if (!styleguide.parentIdentifier)
                        return std::nullopt;
                    for (std::size_t i = 0; i < section.size(); ++i)
                        if (section[i]->identifier == *styleguide.parentIdentifier)
                            return i;
                    return std::nullopt;
                };
                std::vector<std::pair<std::optional<std::size_t>, std::shared_ptr<Quendle::Styleguide>>> keyed;
                for (const auto& styleguide : section)
                    keyed.emplace_back(parentPosition(*styleguide), styleguide);
                std::stable_sort(keyed.begin() + 1, keyed.end(), [](const auto& a, const auto& b) {
                    return a.first && b.first && *a.first < *b.first;
                });
                for (std::size_t i = 0; i < section.size(); ++i)
                    section[i] = keyed[i].second;
            }
        }
    }
    std::vector<StyleguideList> sections;
    for (auto& group : groups)
        for (auto& section : group)
            sections.push_back(std::move(section));
    return sections;
}

QString countPhrase(qint64 count, const QString& singular, const QString& plural, const std::optional<QString>& word)
{
    if (count < 1)
        return QStringLiteral("0");
    QString phrase = QString::number(count) + QLatin1Char(' ');
    if (word)
        phrase += *word + QLatin1Char(' ');
    return phrase + (count == 1 ? singular : plural);
}

QString joinedNames(const QStringList& names, qint64 limit, const QString& singular, const QString& plural)
{
    const qint64 count = names.size();
    if (count == 0)
        return QStringLiteral("0");
    if (limit <= 0)
        return countPhrase(count, singular, plural);
    if (count == 1)
        return names.first();
    const qint64 shown = std::min(limit, count - 1);
    QString joined = names.mid(0, shown).join(QStringLiteral(", ")) + QStringLiteral(" and ");
    if (limit < count)
        return joined + countPhrase(count - limit, singular, plural, QStringLiteral("more"));
    return joined + names.last();
}

std::vector<std::shared_ptr<Quendle::Project>> activeProjects(const std::vector<Quendle::Identifier>& identifiers,
    const std::vector<std::shared_ptr<Quendle::Project>>& projects)
{
    std::vector<std::shared_ptr<Quendle::Project>> active;
    for (const auto& identifier : identifiers) {
        const auto found = std::find_if(projects.begin(), projects.end(),
            [&](const auto& project) { return project->identifier == identifier && isActive(*project); });
        if (found != projects.end())
            active.push_back(*found);
    }
    return active;
}

std::vector<std::shared_ptr<Quendle::JiraAttachment>> projectJiraAttachments(
    const std::vector<std::shared_ptr<Quendle::JiraAttachment>>& attachments, const Quendle::Barrel& barrel)
{
    std::vector<std::shared_ptr<Quendle::JiraAttachment>> kept;
    for (const auto& attachment : attachments)
        if (attachment && attachment->kind == Quendle::JiraAttachment::Kind::project
            && attachment->itemIdentifier == barrel.identifier)
            kept.push_back(attachment);
    return kept;
}

} // namespace Moxary
