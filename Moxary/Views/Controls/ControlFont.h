#pragma once

#include <QFont>

namespace Moxary {

// The system font at a size in points and a weight, as the designs name it ("system font 13 pt,
// medium"): the application's font family at that pixel size.
QFont controlFont(qreal points, QFont::Weight weight = QFont::Normal);

} // namespace Moxary
