#pragma once

#include <Quendle/Flow.h>
#include <Quendle/Identifier.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace Moxary {

// Whether every required identifier is among the candidates; order and repetitions do not
// matter, and nothing required is always contained (even in nothing).
bool containsAll(const std::vector<Quendle::Identifier>& required,
    const std::vector<Quendle::Identifier>& candidates);
bool containsAll(const QStringList& required, const QStringList& candidates);
// The same for flow nodes, compared by identifier.
bool containsAllNodes(const std::vector<std::shared_ptr<Quendle::Flow::Node>>& required,
    const std::vector<std::shared_ptr<Quendle::Flow::Node>>& candidates);

} // namespace Moxary
