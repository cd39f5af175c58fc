#pragma once

#include "ConnectedComponentMatching.h"

#include <QColor>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Quendle {
class Barrel;
class BarrelColor;
class BarrelTextStyle;
class Component;
class Extension;
class ComponentSection;
class ConnectedComponent;
class REMPreferences;
class SpacingToken;
} // namespace Quendle

namespace Moxary {

class BarrelController;
class BarrelPreferencesController;

// What a barrel shows including what it inherits: its own values first, then those of its loaded
// ancestor styleguides, nearest first. Nothing is stored; every call reads the model afresh.
std::vector<std::shared_ptr<Quendle::BarrelTextStyle>> textStylesIncludingAncestors(
    const Quendle::Barrel& barrel, const BarrelController& controller);
std::vector<std::shared_ptr<Quendle::BarrelColor>> colorsIncludingAncestors(
    const Quendle::Barrel& barrel, const BarrelController& controller);
std::vector<std::shared_ptr<Quendle::SpacingToken>> spacingTokensIncludingAncestors(
    const Quendle::Barrel& barrel, const BarrelController& controller);
// The tokens whose value is the given one (within 0.0001); none for a value of 0 or less.
std::vector<std::shared_ptr<Quendle::SpacingToken>> spacingTokens(
    const Quendle::Barrel& barrel, double value, const BarrelController& controller);

// The connected components of the barrel and its ancestors that belong to the component: by its
// identifier, or by a name pattern in which "*" stands for anything.
std::vector<std::shared_ptr<Quendle::ConnectedComponent>> connectedComponents(
    const Quendle::Barrel& barrel, const Quendle::Component& component, const BarrelController& controller);

// Every component of the barrel's section tree, section by section, depth first.
std::vector<std::shared_ptr<Quendle::Component>> allComponents(const Quendle::Barrel& barrel);
// Every section of the tree, each before its own nested sections.
std::vector<std::shared_ptr<Quendle::ComponentSection>> allComponentSections(const Quendle::Barrel& barrel);

// The barrel's extensions followed by its local ones, those the barrel's extension preferences
// keep enabled, in order.
std::vector<std::shared_ptr<Quendle::Extension>> enabledExtensions(
    const Quendle::Barrel& barrel, BarrelPreferencesController& preferences);
std::vector<std::shared_ptr<Quendle::Extension>> enabledExtensions(const Quendle::Barrel& barrel);

// The label a measured distance (in the screen image's pixels) gets from the spacing tokens: the
// names of the tokens of that value, or a multiple of the only token there is ("3 small").
struct SpacingLabel
{
    QString text;
    QColor color;
};
std::optional<SpacingLabel> spacingLabel(
    const Quendle::Barrel& barrel, double distance, const BarrelController& controller);

// The REM preferences a "linked" barrel takes from its parent (a project's linked styleguide, a
// styleguide's parent), resolved up the chain; nothing for a barrel that is not linked.
std::shared_ptr<Quendle::REMPreferences> inheritedREMPreferences(
    const Quendle::Barrel& barrel, const BarrelController& controller);
// The root font size rem values are computed with; nothing while REM is off.
std::optional<double> remFontSize(const Quendle::Barrel& barrel, const BarrelController& controller);

} // namespace Moxary
