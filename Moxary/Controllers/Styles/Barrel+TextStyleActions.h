#pragma once

#include <Moxary/Controllers/Styles/StyleActionEnvironment.h>
#include <Quendle/Barrel.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quendle {
class BarrelTextStyle;
} // namespace Quendle

namespace Moxary {

// A barrel's text styles on the service, shown at once, sent, and taken back when the service
// refuses. A listed style is one the list holds the same attributes of (never identity). Styles
// whose numbers cannot be written (not finite) are refused before anything changes.

// Only styles made here are created; an empty name becomes "Text Style" or the first free
// "Text Style <n>". On success the source identifier joins the processed ones.
ActionRequest createTextStyle(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelTextStyle>& style, bool insertLocally,
    ActionCallback completion, const StyleActionEnvironment& environment = {});
ActionRequest renameTextStyle(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelTextStyle>& style, const std::string& name,
    ActionCallback completion, const StyleActionEnvironment& environment = {});
ActionRequest removeTextStyleColor(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelTextStyle>& style, ActionCallback completion,
    const StyleActionEnvironment& environment = {});
ActionRequest updateTextStyle(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelTextStyle>& style, const Quendle::BarrelTextStyle& values,
    ActionCallback completion, const StyleActionEnvironment& environment = {});
ActionRequest deleteTextStyle(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::BarrelTextStyle>& style, bool removeLocally,
    ActionCallback completion, const StyleActionEnvironment& environment = {});
ActionRequest deleteAllTextStyles(const std::shared_ptr<Quendle::Barrel>& barrel,
    ActionCallback completion, const StyleActionEnvironment& environment = {});

// The name a new style gets when it has none.
std::string defaultTextStyleName(const Quendle::Barrel& barrel);

// The barrel's style reconciliation: the candidates an import leaves to suggest.
using TextStyleCandidateReconciler = std::function<std::vector<Quendle::Barrel::CandidateTextStyle>(
    const Quendle::Barrel&, const std::vector<Quendle::Barrel::CandidateTextStyle>&)>;
// Replaces the suggestions with what the reconciliation leaves of the given ones, announced also
// when nothing changed. Nothing happens while the barrel's text styles are not loaded.
void setCandidateTextStyles(Quendle::Barrel& barrel,
    const std::vector<Quendle::Barrel::CandidateTextStyle>& candidates,
    const TextStyleCandidateReconciler& reconcile, const StyleActionEnvironment& environment = {});
void dismissCandidateTextStyles(
    Quendle::Barrel& barrel, const StyleActionEnvironment& environment = {});

} // namespace Moxary
