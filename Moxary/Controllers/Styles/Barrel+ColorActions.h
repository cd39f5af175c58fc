#pragma once

#include <Moxary/Controllers/Styles/StyleActionEnvironment.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Quendle {
class Barrel;
class BarrelColor;
class Color;
} // namespace Quendle

namespace Moxary {

// A barrel's colours on the service. Each change is shown at once through the colour list
// updates, sent, and taken back when the service refuses while the barrel is still loaded.
// Colours whose channels are not finite numbers are refused before anything is sent.

using ColorCompletion
    = std::function<void(const std::shared_ptr<Quendle::BarrelColor>&, std::optional<Error>)>;

// The name is cut to the colour-name limit first. On success the colour takes the service's
// identifier and joins the barrel's processed colours.
ActionRequest createColor(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelColor>& color, bool insertLocally,
    ColorCompletion completion, const StyleActionEnvironment& environment = {});
// `values` holds the new name, source identifier and channels; the colour-name memory learns
// the new name.
ActionRequest editColor(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelColor>& color, const Quendle::BarrelColor& values,
    ActionCallback completion, const StyleActionEnvironment& environment = {});
ActionRequest deleteColor(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelColor>& color, bool removeLocally,
    ActionCallback completion, const StyleActionEnvironment& environment = {});
ActionRequest deleteAllColors(const std::shared_ptr<Quendle::Barrel>& barrel,
    ActionCallback completion, const StyleActionEnvironment& environment = {});
// The found colours go to `destination` and the places after it, in the given order.
ActionRequest reorderColors(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelColor>>& colors, std::size_t destination,
    ActionCallback completion, const StyleActionEnvironment& environment = {});

// What an import's colours turn into, and where that goes: the barrel's style reconciliation and
// the import queue, which live elsewhere.
struct ColorReconciliation
{
    std::vector<std::pair<std::shared_ptr<Quendle::BarrelColor>, std::shared_ptr<Quendle::Color>>>
        updates;
    std::vector<std::shared_ptr<Quendle::Color>> additions;
    std::vector<std::shared_ptr<Quendle::Color>> candidates;
    bool parentStyleguide = false;
};
struct ColorImport
{
    std::function<ColorReconciliation(const Quendle::Barrel&,
        const std::vector<std::shared_ptr<Quendle::Color>>&, bool updateNames)>
        reconcile;
    std::function<void(const Quendle::Barrel&)> addParentStyleguideHint;
    std::function<void(const std::vector<std::shared_ptr<Quendle::Color>>&, const Quendle::Barrel&)>
        addMigratedColorsHint;
    std::function<void(const ColorReconciliation&, const Quendle::Barrel&)> importUpdates;
    std::function<void(const std::vector<std::shared_ptr<Quendle::Color>>&, const Quendle::Barrel&)>
        importAdditions;
};

// Hands an import's colours on: suggestions to the barrel, edits and additions to the import
// queue. Whether names are updated defaults to the "UpdateColorNames" preference.
void applyImportedColors(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::Color>>& colors, std::optional<bool> autoUpdateNames,
    const ColorImport& colorImport, const StyleActionEnvironment& environment = {});

// Puts the suggested colours aside for good: they become processed and the service hears of it.
void dismissCandidateColors(
    Quendle::Barrel& barrel, const StyleActionEnvironment& environment = {});

} // namespace Moxary
