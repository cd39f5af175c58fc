#pragma once

#include <Moxary/Controllers/Styles/IndexedListEdits.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
class BarrelColor;
class Color;
} // namespace Quendle

namespace Moxary {

inline const QString barrelColorDidChangeNotification
    = QStringLiteral("BarrelColorDidChangeNotification");

// A palette colour with its position in the barrel's list.
using IndexedColor = Indexed<Quendle::BarrelColor>;

// The changes of a barrel's colour list and suggestions in the loaded graph. Colours are found
// by their values (see `hasEqualValues`), never by identity.
namespace BarrelColors {

// Equal source identifiers (both absent or both the same), names and exact channels; the
// identifier does not count, so a colour the service has just named still matches.
bool hasEqualValues(const Quendle::BarrelColor& lhs, const Quendle::BarrelColor& rhs);

// Inserts each colour at its position (in ascending order, clamped to the list), then reconciles
// the suggestions. One colour is announced as an insertion at the place it landed, several as a
// replaced list. Nothing happens for an empty list or unloaded colours.
void insertIndexedColors(Quendle::Barrel& barrel, const std::vector<IndexedColor>& colors,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void insertColors(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelColor>>& colors, std::size_t start,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// One pair per found colour, with its position in the list as it was before the call, so that
// handing the result to `insertIndexedColors` restores the order. Nothing for unloaded colours.
std::optional<std::vector<IndexedColor>> removeColors(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelColor>>& colors, bool notify,
    NotificationCenter& center = NotificationCenter::defaultCenter());
std::optional<std::size_t> removeColor(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelColor>& color, bool notify,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// Copies the values of `values` into the listed `color` (which keeps its identifier), announces
// all six properties and reconciles the suggestions.
void updateColor(Quendle::Barrel& barrel, Quendle::BarrelColor& color,
    const Quendle::BarrelColor& values,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// Takes the listed colours out silently, then inserts each at its target position in the given
// order, each insertion announced on its own.
void moveColors(Quendle::Barrel& barrel, const std::vector<IndexedColor>& targets,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// Suggestions are reconciled with the barrel's colours through the barrel's style reconciliation;
// until one is installed the suggestions are kept as they are. The reconciliation is told which
// colours just changed: the others were reconciled when they changed, so colours created one by
// one cost the same however long the list has grown.
using CandidateColorReconciler = std::function<std::vector<std::shared_ptr<Quendle::Color>>(
    const Quendle::Barrel&, const std::vector<std::shared_ptr<Quendle::Color>>& candidates,
    const std::vector<std::shared_ptr<Quendle::BarrelColor>>& changed)>;
void setCandidateColorReconciler(CandidateColorReconciler reconciler);

void updateCandidateColors(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelColor>>& changed,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void setCandidateColors(Quendle::Barrel& barrel,
    std::vector<std::shared_ptr<Quendle::Color>> candidates,
    NotificationCenter& center = NotificationCenter::defaultCenter());

} // namespace BarrelColors

} // namespace Moxary
