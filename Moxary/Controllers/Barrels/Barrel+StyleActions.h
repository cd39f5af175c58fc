#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
class BarrelColor;
class BarrelTextStyle;
class Styleguide;
} // namespace Quendle

namespace Moxary {

class NotificationCenter;

// A copy whose sizes are scaled from one density to another (unchanged when either is unknown).
std::shared_ptr<Quendle::BarrelTextStyle> scaled(
    const Quendle::BarrelTextStyle& style, std::optional<double> from, std::optional<double> to);

// Moves styles out of a barrel into a styleguide whose list is loaded; what the styleguide holds
// already is not added twice.
void transferColors(const std::vector<std::shared_ptr<Quendle::BarrelColor>>& colors,
    Quendle::Styleguide& styleguide, Quendle::Barrel& from, NotificationCenter& center);
void transferTextStyles(const std::vector<std::shared_ptr<Quendle::BarrelTextStyle>>& styles,
    Quendle::Styleguide& styleguide, Quendle::Barrel& from, NotificationCenter& center);

} // namespace Moxary
