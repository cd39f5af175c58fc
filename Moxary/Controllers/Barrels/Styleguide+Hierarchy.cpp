#include "Styleguide+Hierarchy.h"

#include <Quendle/BarrelMember.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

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
