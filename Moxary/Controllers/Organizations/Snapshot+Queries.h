#pragma once

#include <Quendle/Barrel.h>
#include <Quendle/VariableReference.h>

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Quendle {
class Link;
class Snapshot;
class Variable;
} // namespace Quendle

namespace Moxary {

// Read-only questions the screen viewer and the layer inspector ask about a snapshot.

// The prototype links that lead somewhere in the snapshot's project: back, or to a screen the
// project holds (by source identifier when the link names one, else by exact name). Nothing for a
// snapshot without links, one that lost its version, screen or barrel, or one of a styleguide.
std::optional<std::vector<std::shared_ptr<Quendle::Link>>> resolvableLinks(const Quendle::Snapshot& snapshot);

using BoundVariable = std::pair<std::shared_ptr<Quendle::Variable>, std::shared_ptr<Quendle::VariableReference>>;
// The one variable that the references for these properties are bound to; nothing when they name
// none, several, or one the snapshot does not hold.
std::optional<BoundVariable> boundVariable(const Quendle::Snapshot& snapshot,
    const std::optional<std::vector<std::shared_ptr<Quendle::VariableReference>>>& references,
    const std::vector<Quendle::VariableReference::Property>& properties);

// "dp", "pt" or "px", from the platform of the snapshot's barrel; "px" when it cannot be told.
QString measurementUnit(const Quendle::Snapshot* snapshot);
// The unit of a barrel kind's measurements: "dp", "pt" or "px" (also for no kind).
QString measurementUnit(std::optional<Quendle::Barrel::Kind> kind);

} // namespace Moxary
