/*
 * Copies the application font, keeping its family, and sets a pixel size and weight.
 */
#include "SystemFont.h"

#include "Points.h"

#include <QApplication>

namespace Moxary {

QFont systemFont(qreal points, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(ptInt(points));
    font.setWeight(weight);
    return font;
}

} // namespace Moxary
