#pragma once

#include <QFont>

namespace Moxary {

// The system font at a size in points and a weight, as the designs name it ("system font 13 pt,
// medium"): the application's font family at that pixel size. Every view that sets a font asks
// here, so that one change of family or scale reaches all of them.
QFont systemFont(qreal points, QFont::Weight weight = QFont::Normal);

} // namespace Moxary
