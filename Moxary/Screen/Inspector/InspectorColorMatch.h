#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
class BarrelColor;
class ColorRepresenting;
class Styleguide;
} // namespace Quendle

namespace Moxary {

// How a colour of a design is looked for among the colours of a project or styleguide.
enum class ColorMatchMode {
    opaque, // same red, green and blue, whatever the alphas
    opaqueToOpaque, // as opaque, and the styleguide colour is opaque
    exact, // same source identifier, or same value
};

// The styleguide colour a colour matches and the ancestor styleguide it belongs to (none when it
// is the barrel's own).
struct BarrelColorMatch
{
    std::shared_ptr<Quendle::BarrelColor> color;
    std::shared_ptr<Quendle::Styleguide> styleguide;
};

// The barrel's own colours first, then each ancestor's; a source-identifier hit anywhere wins
// over the first value match, and two colours that both carry source identifiers never match by
// value.
BarrelColorMatch findMatchingBarrelColor(const Quendle::ColorRepresenting& color,
    ColorMatchMode mode, const Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::Styleguide>>& ancestors);

// The name a colour row shows for its match: "#name", and for a match of the colour's values
// alone its opacity ("#name, 50%"); empty without a match.
QString colorMatchName(const Quendle::ColorRepresenting& color, const BarrelColorMatch& exact,
    const BarrelColorMatch& opaque);

// A new name typed over a match: blanks and the "#" prefix trimmed; none when nothing is left or
// the name did not change.
std::optional<QString> renamedColorName(const QString& typed, const QString& currentName);

} // namespace Moxary
