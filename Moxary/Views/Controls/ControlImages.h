#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QPixmap>
#include <QSizeF>
#include <QString>

#include <optional>

namespace Moxary {

// The images the shared controls draw, by the designs' names. The application's image catalogue
// (`AppImages`) answers first; the few names it does not hold yet are drawn from small SVGs kept
// here, so a control never stops the program for an image of its own.
namespace ControlImages {

bool contains(const QString& name);
QSizeF naturalSize(const QString& name);
QPixmap pixmap(const QString& name, QSizeF size, qreal devicePixelRatio = 1.0,
    std::optional<ColorRef> tint = std::nullopt);

} // namespace ControlImages

} // namespace Moxary
