/*
 * Takes the application font and sets its pixel size from points via ptInt, along with the given
 * weight.
 */
#include "ControlFont.h"

#include <Moxary/Views/Kit/Points.h>

#include <QApplication>

namespace Moxary {

QFont controlFont(qreal points, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(ptInt(points));
    font.setWeight(weight);
    return font;
}

} // namespace Moxary
