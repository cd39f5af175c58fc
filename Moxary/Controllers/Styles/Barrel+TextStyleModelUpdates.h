#pragma once

#include <Moxary/Controllers/Styles/IndexedListEdits.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {
class Barrel;
class BarrelTextStyle;
class Color;
class TextStyle;
} // namespace Quendle

namespace Moxary {

inline const QString barrelTextStyleDidChangeNotification
    = QStringLiteral("BarrelTextStyleDidChangeNotification");

// The changes of a barrel's text-style list in the loaded graph. A listed style matches a given
// one when the model library calls them the same (`TextStyle::isSame`), never by identity.
namespace BarrelTextStyles {

using IndexedTextStyle = Indexed<Quendle::BarrelTextStyle>;

// Inserts each style at its position (ascending, clamped); one style is announced as an insertion
// where it landed, several as a replaced list. Suggestions the new styles stand for are dropped.
void insertTextStyles(Quendle::Barrel& barrel, const std::vector<IndexedTextStyle>& styles,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void insertTextStyles(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelTextStyle>>& styles, std::size_t start,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// One pair per found style with its position before the call; nothing for an unloaded list.
std::optional<std::vector<IndexedTextStyle>> removeTextStyles(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::BarrelTextStyle>>& styles,
    NotificationCenter& center = NotificationCenter::defaultCenter());
std::optional<std::size_t> removeTextStyle(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::BarrelTextStyle>& style,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// Copies the attributes that differ (name, font, size, line height, letter spacing, alignment,
// colour, variation settings) and announces their key paths, also when none differed.
void updateTextStyle(Quendle::Barrel& barrel, Quendle::BarrelTextStyle& style,
    const Quendle::BarrelTextStyle& values,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void setTextStyleName(Quendle::Barrel& barrel, const std::string& name,
    Quendle::BarrelTextStyle& style,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void setTextStyleColor(Quendle::Barrel& barrel, std::shared_ptr<Quendle::Color> color,
    Quendle::BarrelTextStyle& style,
    NotificationCenter& center = NotificationCenter::defaultCenter());

} // namespace BarrelTextStyles

} // namespace Moxary
