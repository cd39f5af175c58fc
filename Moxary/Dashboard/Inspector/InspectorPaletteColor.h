#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QPalette>

class QWidget;

namespace Moxary {

// Puts a named colour into one role of a widget's palette and puts it in again on every switch of
// appearance: a palette holds fixed values, so a colour resolved once would keep the old look.
void setInspectorPaletteColor(QWidget* widget, QPalette::ColorRole role, const ColorRef& color);

} // namespace Moxary
