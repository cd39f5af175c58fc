#pragma once

#include "ColorRef.h"

#include <QByteArrayView>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace Moxary {

// The colouring of template icons. A template icon (`QIcon::isMask()`, set on every icon of
// `AppImages::templateIcon`) comes back as an icon that takes the colour at every opaque point; the
// colour resolves whenever the icon is drawn, so it follows later switches of the appearance and no
// bitmap is made until then. Any other icon comes back unchanged.
QIcon tinted(const QIcon& icon, const ColorRef& color);

// The look of a selected thumbnail: the image at 75 % over nothing, with the accent colour at 15 %
// laid over its whole rectangle.
QImage highlightedForSelection(const QImage& image);

// Whether an image is so light that it needs a pattern behind it to be seen: no pixel is both visible
// (alpha at least 55) and darker than 200 in any colour component. False when the image is null.
// Touches nothing but the image, so it may run on any thread.
bool isNearlyWhite(const QImage& image);
// The same test on raw bytes in red, green, blue, alpha order; a trailing partial group of four bytes
// is not looked at.
bool isNearlyWhite(QByteArrayView rgbaBytes);

// The picture of a dragged section or tag group: the content's top `height` points on a plate two
// points larger on every side, tinted with the accent colour at 15 % and framed by it at 35 %.
// Null when the content is.
QPixmap accentDragPlate(const QPixmap& content, int width, int height);

} // namespace Moxary
