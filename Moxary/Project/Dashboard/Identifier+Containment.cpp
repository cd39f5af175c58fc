/*
 * Checks whether one collection of identifiers, strings or flow nodes is a subset of another. Each
 * overload builds a hash set from the candidates once and then probes it for every required entry,
 * so the cost grows with the sum of both sizes rather than their product.
 */
#include "Identifier+Containment.h"

#include <Quendle/FlowNode.h>

#include <QSet>

#include <unordered_set>

namespace Moxary {

bool containsAll(const std::vector<Quendle::Identifier>& required,
    const std::vector<Quendle::Identifier>& candidates)
{
    // An empty requirement returns before any set is built, whatever the candidates hold.
    if (required.empty())
        return true;
    const std::unordered_set<Quendle::Identifier> present(candidates.cbegin(), candidates.cend());
    for (const auto& identifier : required) {
        if (!present.contains(identifier))
            return false;
    }
    return true;
}

bool containsAll(const QStringList& required, const QStringList& candidates)
{
    if (required.isEmpty())
        return true;
    const QSet<QString> present(candidates.cbegin(), candidates.cend());
    for (const auto& identifier : required) {
        if (!present.contains(identifier))
            return false;
    }
    return true;
}

// Null candidates are skipped, while a null required node makes the result false, since it has no
// identifier to look up.
bool containsAllNodes(const std::vector<std::shared_ptr<Quendle::Flow::Node>>& required,
    const std::vector<std::shared_ptr<Quendle::Flow::Node>>& candidates)
{
    if (required.empty())
        return true;
    std::unordered_set<Quendle::Identifier> present;
    for (const auto& node : candidates) {
        if (node)
            present.insert(node->identifier());
    }
    for (const auto& node : required) {
        if (!node || !present.contains(node->identifier()))
            return false;
    }
    return true;
}

} // namespace Moxary
