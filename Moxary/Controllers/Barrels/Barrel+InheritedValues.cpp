/*
 * Gathers what a barrel shows including what it inherits. ancestorList gives the barrel followed
 * by the ancestor styleguides the controller returns, and the list readers join each barrel's
 * values in that order. Component sections are flattened by a recursive depth-first walk, and
 * components are then taken section by section from that flat list. spacingLabel matches a
 * measured distance against spacing tokens, first by equal value and then as a whole multiple of a
 * single token. The REM preferences of a linked barrel are resolved by following parent links
 * recursively, with a visited set that stops loops.
 */
#include "Barrel+InheritedValues.h"

#include "Barrel+Additions.h"
#include "Barrel+ExtensionPreferences.h"
#include "BarrelController.h"

#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Foundation/ArrayHelpers.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Color.h>
#include <Quendle/Component.h>
#include <Quendle/Extension.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/ConnectedComponent.h>
#include <Quendle/Geometry.h>
#include <Quendle/Project.h>
#include <Quendle/REMPreferences.h>
#include <Quendle/SpacingSection.h>
#include <Quendle/SpacingToken.h>
#include <Quendle/Styleguide.h>

#include <QStringList>

#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace Moxary {

namespace {

// The barrel itself, then its loaded ancestors; a barrel the controller never stored has none.
std::vector<const Quendle::Barrel*> ancestorList(const Quendle::Barrel& barrel, const BarrelController& controller)
{
    // The barrel always comes first, so its own values come before inherited ones in every joined
    // list.
    std::vector<const Quendle::Barrel*> list { &barrel };
    // Without a source the controller is not asked for ancestors, and the list holds the barrel
    // alone.
    if (!source(barrel))
        return list;
    for (const auto& ancestor : controller.ancestorStyleguides(barrel))
        list.push_back(ancestor.get());
    return list;
}

// `read` returns, for each barrel, a list that tests false when absent; an absent list adds
// nothing. The order follows `barrels`: [self, parent] with 2 and 3 values gives 5 entries, self's
// 2 first.
template <class T, class Read>
std::vector<std::shared_ptr<T>> concatenated(const std::vector<const Quendle::Barrel*>& barrels, Read read)
{
    std::vector<std::shared_ptr<T>> result;
    for (const auto* barrel : barrels) {
        if (const auto& values = read(*barrel))
            result.insert(result.end(), values->begin(), values->end());
    }
    return result;
}

// Pre-order recursion: a section is appended, then its nested sections, and only then its next
// sibling. A null section is skipped together with its subtree. For A holding B, followed by C,
// the order is A, B, C.
void appendSections(const std::vector<std::shared_ptr<Quendle::ComponentSection>>& sections,
    std::vector<std::shared_ptr<Quendle::ComponentSection>>& into)
{
    for (const auto& section : sections) {
        if (!section)
            continue;
        into.push_back(section);
        if (const auto& nested = section->sections())
            appendSections(*nested, into);
    }
}

// A token without a color yields a default-constructed QColor, which is invalid.
QColor colorOf(const Quendle::SpacingToken& token)
{
    const auto& color = token.color();
    if (!color)
        return {};
    return QColor::fromRgbF(static_cast<float>(color->red() / 255), static_cast<float>(color->green() / 255),
        static_cast<float>(color->blue() / 255), static_cast<float>(color->alpha()));
}

// The barrel a "linked" barrel takes its REM preferences from, when it is loaded.
std::shared_ptr<Quendle::Barrel> remParent(const Quendle::Barrel& barrel, const BarrelController& controller)
{
    // Which parent counts depends on the kind. A project follows its styleguide link, and any
    // other barrel is read as a styleguide and follows its parent identifier.
    const auto kind = classKind(barrel);
    std::optional<Quendle::Identifier> parent;
    if (kind.isProject()) {
        if (const auto& link = kind.project()->styleguideLink)
            parent = link->styleguideIdentifier;
    } else {
        parent = kind.styleguide()->parentIdentifier;
    }
    if (!parent)
        return nullptr;
    // The parent must be loaded in the controller; an identifier it doesn't know gives null, just
    // as no parent does.
    const auto found = controller.barrel(*parent);
    return found ? found->barrel : nullptr;
}

std::shared_ptr<Quendle::REMPreferences> inherited(const Quendle::Barrel& barrel, const BarrelController& controller,
    std::unordered_set<const Quendle::Barrel*>& visited)
{
    // Only a barrel whose own status is linked inherits. Any other status, or no preferences at
    // all, returns null, so the caller falls back to the barrel's own record.
    const auto& own = barrel.remPreferences;
    if (!own || own->status() != Quendle::REMPreferences::Status::linked)
        return nullptr;
    // A hierarchy that loops back resolves to nothing rather than forever.
    if (!visited.insert(&barrel).second)
        return nullptr;
    const auto parent = remParent(barrel, controller);
    // The parent is checked against `visited` as well, so a two-barrel cycle stops here before
    // recursing again.
    if (!parent || visited.contains(parent.get()))
        return nullptr;
    // A linked parent defers further up the chain. When that yields nothing, the parent's own
    // record is returned. For example, with project → linked S1 → enabled S2: S2 is not linked and
    // returns null, so S1 returns S2's record, and the project gets S2's record.
    if (auto resolved = inherited(*parent, controller, visited))
        return resolved;
    return parent->remPreferences;
}

} // namespace

std::vector<std::shared_ptr<Quendle::BarrelTextStyle>> textStylesIncludingAncestors(
    const Quendle::Barrel& barrel, const BarrelController& controller)
{
    return concatenated<Quendle::BarrelTextStyle>(ancestorList(barrel, controller),
        [](const Quendle::Barrel& each) -> const auto& { return each.textStyles; });
}

std::vector<std::shared_ptr<Quendle::BarrelColor>> colorsIncludingAncestors(
    const Quendle::Barrel& barrel, const BarrelController& controller)
{
    return concatenated<Quendle::BarrelColor>(ancestorList(barrel, controller),
        [](const Quendle::Barrel& each) -> const auto& { return each.colors; });
}

std::vector<std::shared_ptr<Quendle::SpacingToken>> spacingTokensIncludingAncestors(
    const Quendle::Barrel& barrel, const BarrelController& controller)
{
    std::vector<std::shared_ptr<Quendle::SpacingToken>> tokens;
    // Tokens come from each barrel's spacing sections in ancestor order. Null sections are
    // skipped, but null tokens are not removed here.
    for (const auto* each : ancestorList(barrel, controller)) {
        if (const auto& sections = each->spacingSections()) {
            for (const auto& section : *sections) {
                if (section)
                    tokens.insert(tokens.end(), section->tokens().begin(), section->tokens().end());
            }
        }
    }
    return tokens;
}

std::vector<std::shared_ptr<Quendle::SpacingToken>> spacingTokens(
    const Quendle::Barrel& barrel, double value, const BarrelController& controller)
{
    // `!(value > 0)` also rejects NaN, which a plain `value <= 0` test would let through.
    if (!(value > 0))
        return {};
    auto tokens = spacingTokensIncludingAncestors(barrel, controller);
    // Removes null tokens and tokens whose value isAlmostEqual does not match, keeping the
    // inherited order of the rest.
    std::erase_if(tokens, [&](const auto& token) { return !token || !Quendle::isAlmostEqual(token->value(), value); });
    return tokens;
}

std::vector<std::shared_ptr<Quendle::ConnectedComponent>> connectedComponents(
    const Quendle::Barrel& barrel, const Quendle::Component& component, const BarrelController& controller)
{
    // Gathers the connected components of the barrel and its ancestors first. The overload taking
    // a list then keeps those that belong to `component`.
    return connectedComponents(concatenated<Quendle::ConnectedComponent>(ancestorList(barrel, controller),
                                   [](const Quendle::Barrel& each) -> const auto& { return each.connectedComponents(); }),
        component);
}

std::vector<std::shared_ptr<Quendle::ComponentSection>> allComponentSections(const Quendle::Barrel& barrel)
{
    std::vector<std::shared_ptr<Quendle::ComponentSection>> sections;
    if (const auto& top = barrel.componentSections())
        appendSections(*top, sections);
    return sections;
}

std::vector<std::shared_ptr<Quendle::Extension>> enabledExtensions(
    const Quendle::Barrel& barrel, BarrelPreferencesController& preferences)
{
    return filterEnabledExtensions(allExtensions(barrel), barrel, preferences);
}

std::vector<std::shared_ptr<Quendle::Extension>> enabledExtensions(const Quendle::Barrel& barrel)
{
    return enabledExtensions(barrel, BarrelPreferencesController::shared());
}

std::vector<std::shared_ptr<Quendle::Component>> allComponents(const Quendle::Barrel& barrel)
{
    // Depth first, each section's own components before those of its nested sections: the same
    // order as walking the sections before their descendants.
    std::vector<std::shared_ptr<Quendle::Component>> components;
    // Sections here are never null, because appendSections skips null ones; that is why `section`
    // is used without a check.
    for (const auto& section : allComponentSections(barrel)) {
        if (const auto& own = section->components())
            components.insert(components.end(), own->begin(), own->end());
    }
    return components;
}

std::optional<SpacingLabel> spacingLabel(const Quendle::Barrel& barrel, double distance, const BarrelController& controller)
{
    // The distance is converted to the barrel's units by dividing by densityScale, or by 1 when it
    // is unset: 24 px at scale 2 gives 12. A scale of 0 gives infinity or NaN, which the isfinite
    // check rejects.
    const double value = distance / barrel.densityScale.value_or(1);
    if (!std::isfinite(value))
        return std::nullopt;
    const auto matching = spacingTokens(barrel, value, controller);
    // Exact matches win. Several tokens of that value give their names, with duplicates removed,
    // one per line, and the color of the first token.
    if (!matching.empty()) {
        QStringList names;
        for (const auto& token : matching)
            names.append(QString::fromStdString(token->name()));
        return SpacingLabel { uniqued(names).join(QLatin1Char('\n')), colorOf(*matching.front()) };
    }
    // The multiple fallback applies only when the barrel and its ancestors hold exactly one token
    // in total.
    const auto tokens = spacingTokensIncludingAncestors(barrel, controller);
    if (tokens.size() != 1 || !tokens.front())
        return std::nullopt;
    const auto& token = *tokens.front();
    const double step = token.value();
    // The step must be positive, smaller than the value, and divide it exactly. With a step of 8,
    // 24 gives "3 name", while 20 is rejected because fmod leaves 4.
    if (!(step > 0 && step < value) || std::fmod(value, step) != 0)
        return std::nullopt;
    const double multiple = value / step;
    // A multiple that is not finite or does not fit a 64-bit integer has no sensible text.
    if (!std::isfinite(multiple) || multiple >= 9.2e18)
        return std::nullopt;
    return SpacingLabel { QString::number(static_cast<qint64>(multiple)) + QLatin1Char(' ') + QString::fromStdString(token.name()),
        colorOf(token) };
}

std::shared_ptr<Quendle::REMPreferences> inheritedREMPreferences(
    const Quendle::Barrel& barrel, const BarrelController& controller)
{
    // A fresh visited set for each call, so separate lookups don't see each other's barrels.
    std::unordered_set<const Quendle::Barrel*> visited;
    return inherited(barrel, controller, visited);
}

std::optional<double> remFontSize(const Quendle::Barrel& barrel, const BarrelController& controller)
{
    // A linked barrel with a resolvable parent uses the inherited record. Otherwise it falls back
    // to its own record, even a linked one whose parent is not loaded.
    auto preferences = inheritedREMPreferences(barrel, controller);
    if (!preferences)
        preferences = barrel.remPreferences;
    // The status is optional here. An unset status counts as off, like disabled, so only a set,
    // non-disabled status yields a font size.
    if (!preferences || !preferences->status()
        || *preferences->status() == Quendle::REMPreferences::Status::disabled)
        return std::nullopt;
    return preferences->fontSize();
}

} // namespace Moxary
