/*
 * Turns a flat styleguide list, linked by parent identifiers, into forests and into ordered
 * sections, and adds some text and filtering helpers. `Placement` indexes the list once: it maps
 * identifiers to positions, records each item's parent and children, and gives generations outward
 * from the roots, so items whose parent chain loops keep level -1. `makeStyleguideHierarchy`
 * builds nested `TreeNode`s from that placement, `pruneStyleguideHierarchy` filters a built
 * forest, and `styleguideSections` sorts roots into four ordered groups. Both builders need the
 * list to outlive their `Placement`, which holds a reference to it.
 */
#include "Styleguide+Hierarchy.h"

#include <Quendle/BarrelMember.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <unordered_map>
#include <string_view>

namespace Moxary {

namespace {

using StyleguideList = std::vector<std::shared_ptr<Quendle::Styleguide>>;
using Node = TreeNode<std::shared_ptr<Quendle::Styleguide>>;

// Where each styleguide of a list stands: its parent's position, its children's positions (in
// list order) and the generation it was placed in (-1 when its parents loop and never reach a root).
struct Placement
{
    // A reference only; the map built in the constructor also holds views into these styleguides'
    // identifiers.
    const StyleguideList& styleguides;
    std::vector<int> parentOf; // -1: no parent, or a parent outside the list
    std::vector<std::vector<int>> childrenOf;
    std::vector<int> roots;
    std::vector<int> level;

    explicit Placement(const StyleguideList& list)
        : styleguides(list)
        , parentOf(list.size(), -1)
        , childrenOf(list.size())
        , level(list.size(), -1)
    {
        // The keys view each styleguide's `rawValue`. `emplace` keeps the first position for a
        // repeated identifier, so later duplicates are never found as parents.
        std::unordered_map<std::string_view, int> positions;
        positions.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            positions.emplace(list[i]->identifier.rawValue, int(i));
        // Styleguides whose parent is not in the list are kept apart, so that they come after all
        // true roots while each group keeps list order.
        std::vector<int> orphans;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& parent = list[i]->parentIdentifier;
            if (!parent) {
                roots.push_back(int(i));
                continue;
            }
            const auto found = positions.find(parent->rawValue);
            if (found == positions.end()) {
                orphans.push_back(int(i));
                continue;
            }
            parentOf[i] = found->second;
            // With duplicate identifiers the first listed one is the parent.
            childrenOf[std::size_t(found->second)].push_back(int(i));
        }
        roots.insert(roots.end(), orphans.begin(), orphans.end());
        for (int root : roots)
            level[std::size_t(root)] = 0;
        // One generation per pass; a pass that places nobody ends it, so loops cannot keep it going.
        std::vector<int> previous = roots;
        // A breadth-first pass. For example, with A (no parent), B (parent A) and C (parent B), A
        // gets 0, B gets 1 and C gets 2. X and Y, each the parent of the other, are never in
        // `previous`, so both stay at -1.
        for (int generation = 1; !previous.empty(); ++generation) {
            std::vector<int> next;
            for (int index : previous)
                for (int child : childrenOf[std::size_t(index)])
                    if (level[std::size_t(child)] < 0) {
                        level[std::size_t(child)] = generation;
                        next.push_back(child);
                    }
            std::sort(next.begin(), next.end());
            previous = std::move(next);
        }
    }

    // Each child one generation below joins recursively. A child whose level does not follow on,
    // such as a loop member, is left out together with everything under it.
    Node node(int index) const
    {
        Node made { styleguides[std::size_t(index)], {} };
        for (int child : childrenOf[std::size_t(index)])
            if (level[std::size_t(child)] == level[std::size_t(index)] + 1)
                made.children.push_back(node(child));
        return made;
    }
};

bool isActive(const Quendle::Barrel& barrel)
{
    return barrel.status == Quendle::Barrel::Status::active;
}

// Null members and members without a user are skipped; a match needs the user identifier and a
// role that is set.
bool hasRoleFor(const Quendle::Barrel& barrel, const Quendle::Identifier& userIdentifier)
{
    for (const auto& member : barrel.members())
        if (member && member->user && member->user->identifier == userIdentifier && member->role)
            return true;
    return false;
}

void prune(StyleguideTree& nodes, const std::optional<Quendle::Identifier>& user)
{
    // Post-order. Children are pruned first, so an active parent that loses every child becomes a
    // leaf and is then kept only if the user has a role in it. For example, an active P with only
    // an archived child and no role for the user is removed.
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
    const Placement placement(styleguides);
    StyleguideTree forest;
    forest.reserve(placement.roots.size());
    for (int root : placement.roots)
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
    // Active trees, active individuals, archived trees, archived individuals.
    std::vector<StyleguideList> groups[4];
    if (isSearching) {
        for (const auto& styleguide : styleguides)
            groups[isActive(*styleguide) ? 1 : 3].push_back({ styleguide });
    } else {
        const Placement placement(styleguides);
        std::vector<int> positionInSection(styleguides.size(), -1);
        for (std::size_t i = 0; i < styleguides.size(); ++i) {
            // Loops never reach a root: each of their styleguides is listed on its own.
            const bool isRoot = placement.parentOf[i] < 0 || placement.level[i] < 0;
            if (!isRoot)
                continue;
            // An orphan with children is not a tree, so it lands among the individuals, but its
            // section still holds its descendants because its level is 0.
            const bool tree = !styleguides[i]->parentIdentifier && !placement.childrenOf[i].empty();
            StyleguideList section { styleguides[i] };
            if (placement.level[i] == 0) {
                // Children generation by generation, each in list order, then grouped by their
                // parent's position in the section; the root stays first.
                std::vector<int> members { int(i) };
                std::vector<int> generation { int(i) };
                while (!generation.empty()) {
                    std::vector<int> next;
                    for (int above : generation)
                        for (int child : placement.childrenOf[std::size_t(above)])
                            if (placement.level[std::size_t(child)] == placement.level[std::size_t(above)] + 1)
                                next.push_back(child);
                    std::sort(next.begin(), next.end());
                    members.insert(members.end(), next.begin(), next.end());
                    generation = std::move(next);
                }
                for (std::size_t k = 0; k < members.size(); ++k)
                    positionInSection[std::size_t(members[k])] = int(k);
                // Sorts everything after the root by its parent's breadth-first position, and the
                // sort is stable. Example: root R with children A and B, and grandchildren B1
                // (listed before A1) and A1. Breadth-first order gives R, A, B, B1, A1, and the
                // sort gives R, A, B, A1, B1.
                std::stable_sort(members.begin() + 1, members.end(), [&](int a, int b) {
                    return positionInSection[std::size_t(placement.parentOf[std::size_t(a)])]
                        < positionInSection[std::size_t(placement.parentOf[std::size_t(b)])];
                });
                section.clear();
                section.reserve(members.size());
                for (int member : members)
                    section.push_back(styleguides[std::size_t(member)]);
            }
            groups[(isActive(*styleguides[i]) ? 0 : 2) + (tree ? 0 : 1)].push_back(std::move(section));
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
    // Zero and negative counts give just "0", with no word and no noun.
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
    // With more names than the limit, the first `limit` names are shown and the rest are counted.
    // Otherwise every name but the last is joined and the last follows "and". For example, A, B,
    // C, D with limit 2 gives "A, B and 2 more tools", and A, B with limit 1 gives "A and 1 more
    // tool".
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
        // A linear search for each identifier. The first active project with that identifier wins,
        // a repeated identifier adds that project again, and unmatched identifiers are skipped.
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
    // Null attachments are skipped; an attachment is kept only if it is of project kind and points
    // at this barrel's identifier.
    for (const auto& attachment : attachments)
        if (attachment && attachment->kind == Quendle::JiraAttachment::Kind::project
            && attachment->itemIdentifier == barrel.identifier)
            kept.push_back(attachment);
    return kept;
}

} // namespace Moxary
