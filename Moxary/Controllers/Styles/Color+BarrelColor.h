#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Quendle {
class Barrel;
class BarrelColor;
class Color;
} // namespace Quendle

namespace Moxary {

// Suggests a name for a colour that has none of its own and none learnt for its text.
using ColorNameSuggester = std::function<QString(const Quendle::Color&, const Quendle::Barrel&)>;

// A new local palette colour for a colour found in a design: its own name, else the name the user
// gave its hexadecimal text before ("ColorNames"), else the suggester's. Channels and source
// identifier are kept.
std::shared_ptr<Quendle::BarrelColor> makeBarrelColor(const Quendle::Color& color,
    const Quendle::Barrel& barrel, const ColorNameSuggester& suggestName);

// The name learnt for a colour's text, or nothing. An entry that is not a map of texts reads as
// empty.
std::optional<QString> learntColorName(const QString& hexadecimalText);

// Teaches the colour-name memory an edit: the name remembered for the old text goes, and the new
// name, its words separated by single spaces, is remembered for the new values' text. An unchanged
// name with nothing remembered teaches nothing. A memory that is not a map of texts starts afresh.
void learnColorName(const Quendle::BarrelColor& old, const Quendle::BarrelColor& values);

} // namespace Moxary
