#pragma once

#include <memory>
#include <string>
#include <vector>

class QRegularExpression;

namespace Quendle {
class Component;
class ConnectedComponent;
} // namespace Quendle

namespace Moxary {

// Whether a connected component belongs to a component: it names the component's identifier, or
// its pattern matches the whole component name, "*" standing for any run of characters and the
// rest read as a regular expression. A pattern that does not compile matches nothing, and so
// does one that exceeds the expression engine's match limit.
bool connectedComponentMatches(const Quendle::ConnectedComponent& connected, const Quendle::Component& component);

// The connected components of the list that belong to the component, in list order.
std::vector<std::shared_ptr<Quendle::ConnectedComponent>> connectedComponents(
    const std::vector<std::shared_ptr<Quendle::ConnectedComponent>>& list, const Quendle::Component& component);

// The expression a pattern stands for, compiled once per pattern text and thread and kept for
// later calls.
QRegularExpression connectedComponentExpression(const std::string& pattern);

} // namespace Moxary
