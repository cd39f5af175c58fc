#include "InspectorPaletteColor.h"

#include <Moxary/Views/Kit/Appearance.h>

#include <QWidget>

namespace Moxary {

void setInspectorPaletteColor(QWidget* widget, QPalette::ColorRole role, const ColorRef& color)
{
    const auto apply = [widget, role, color] {
        QPalette palette = widget->palette();
        palette.setColor(role, color.resolve());
        widget->setPalette(palette);
    };
    apply();
    // The widget is the context: the connection ends with it.
    QObject::connect(&Appearance::shared(), &Appearance::changed, widget, apply);
}

} // namespace Moxary
