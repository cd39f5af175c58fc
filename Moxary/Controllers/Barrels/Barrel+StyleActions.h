#pragma once

#include <QtGlobal>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Quendle {
class Barrel;
class BarrelColor;
class BarrelTextStyle;
class Styleguide;
} // namespace Quendle

namespace Moxary {

class NotificationCenter;

// The colour and text-style lists of a loaded barrel. Each posts the barrel's list change: one
// insertion names its index, anything else reloads.
void insertColors(Quendle::Barrel& barrel, const std::vector<std::shared_ptr<Quendle::BarrelColor>>& colors,
    qsizetype index, NotificationCenter& center);
// Removes these very objects; returns each removed colour with the index it had.
std::vector<std::pair<std::shared_ptr<Quendle::BarrelColor>, qsizetype>> removeColors(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelColor>>& colors, bool notify, NotificationCenter& center);
void insertTextStyles(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelTextStyle>>& styles, qsizetype index, NotificationCenter& center);
// Removes every text style that is the same as one of these.
void removeTextStyles(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelTextStyle>>& styles, NotificationCenter& center);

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
