#pragma once

#include "ColorRef.h"

#include <QIcon>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace Moxary {

// The application's images, drawn as our own SVG files under Views/Kit/images/ and compiled into the
// program as resources ":/moxary/images/<name>.svg". Images named by the designs as templates are
// drawn in one colour and tinted by their user.
namespace AppImages {

bool contains(const QString& name);
QStringList names();

// The image at a size in points for a device pixel ratio; tinted (every opaque pixel takes the colour,
// alpha kept) when a tint is given. An unknown name stops the program with
// "Finding image named as “<name>” failed".
QPixmap pixmap(const QString& name, QSizeF size, qreal devicePixelRatio = 1.0,
    std::optional<ColorRef> tint = std::nullopt);

// The image's own size in points, as its SVG declares it.
QSizeF naturalSize(const QString& name);

// The image as a template icon (`QIcon::isMask()`), scalable, to be coloured with `tinted()`.
QIcon templateIcon(const QString& name);

// Any pixmap tinted: each pixel keeps its alpha and takes the colour.
QPixmap tinted(const QPixmap& source, const QColor& color);

} // namespace AppImages

} // namespace Moxary
