#pragma once

#include "ColorRef.h"

#include <QStringList>

#include <vector>

namespace Moxary {

// The catalogue of named colours: each name has a light and a dark value.
namespace NamedColors {

// Every name of the catalogue, in the order of their definitions.
const QStringList& names();
bool contains(const QString& name);
// The value of a name in one appearance; an unknown name stops the program with
// "Finding color named as “<name>” failed".
QColor value(const QString& name, Appearance::Mode mode);

} // namespace NamedColors

// The application's colours, named as the designs name them.
namespace Colors {

ColorRef labelColor();
ColorRef secondaryLabelColor();
ColorRef tertiaryLabelColor();
ColorRef selectedLabelColor();
ColorRef secondarySelectedLabelColor();
ColorRef backgroundColor();
ColorRef secondaryBackgroundColor();
ColorRef tertiaryBackgroundColor();
ColorRef sheetBackgroundColor();
ColorRef controlBackgroundColor();
ColorRef snippetBackgroundColor();
ColorRef markdownInlineCodeBackgroundColor();
ColorRef placeholderPrimaryBackgroundColor();
ColorRef placeholderSecondaryBackgroundColor();
ColorRef placeholderTetriaryBackgroundColor();
ColorRef xdColor();
ColorRef figmaColor();
ColorRef photoshopColor();
// The system colours the catalogue hands out unchanged.
ColorRef separatorColor();
ColorRef unemphasizedSelectedContentBackgroundColor();
ColorRef white();
// The accent colour of controls: the application's blue.
ColorRef controlAccent();

// Fixed sRGB colours.
QColor paletteYellow();
QColor paletteAmber();
QColor paletteOrange();
QColor palettePeach();
QColor paletteGreen();
QColor paletteTurquoise();
QColor paletteCornflowerBlue();
QColor palettePurple();
QColor paletteEmerald();
QColor silverGrey();
QColor gandalfGrey();
QColor teflonGrey();
QColor defaultAccentBlue();
QColor slateGrey();
QColor mistGrey();
QColor snippetCyan();
QColor snippetPink();
QColor snippetLime();

// Roles that name one of the fixed colours above.
ColorRef brightYellow(); // paletteYellow
ColorRef lightOrange(); // paletteOrange
ColorRef deepOrange(); // palettePeach
ColorRef orangeLabelColor(); // deepOrange: critical banners, import marks
ColorRef brightBlue(); // paletteCornflowerBlue
ColorRef newFeatureGreen(); // paletteEmerald
ColorRef badgeColor(); // palettePeach
ColorRef iconColor(); // silverGrey: secondary icons and check boxes
ColorRef iconHighlightBackgroundColor(); // slateGrey: behind a pressed icon button
ColorRef noticeTextColor(); // teflonGrey: the text of toasts
ColorRef noticeSecondaryTextColor(); // gandalfGrey: a toast's close button
ColorRef shadowColor(); // the system's shadow colour

// The colours offered for dots, workflow statuses and colour filters, in this order.
const std::vector<QColor>& paletteColors();
// The colours offered for flow connectors and shapes, in this order (the first follows the
// appearance).
std::vector<ColorRef> flowElementColors();

} // namespace Colors

} // namespace Moxary
