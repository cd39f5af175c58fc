#pragma once

#include <QMarginsF>
#include <QSizeF>
#include <QUrl>

#include <optional>

namespace Moxary::ImageURLs {

// Insets of a crop; a negative side is not set.
struct CropInsets
{
    double top = -1;
    double left = -1;
    double bottom = -1;
    double right = -1;
};

// The image service's address for `source` at a size and crop (numbers times `scale`,
// truncated). Never fails: without any size or crop, or when no address can be made, the
// source itself comes back and a warning is logged.
QUrl imageURL(const QUrl& source, const QUrl& imageServiceURL, std::optional<QSizeF> size,
    std::optional<QSizeF> cropSize, std::optional<CropInsets> cropInsets, double scale);

// The optimised SVG of an asset file, served by the image service under "svgo".
QUrl optimizedSVGURL(const QUrl& assetFile, const QUrl& imageServiceURL);

// A URL's absolute string escaped as one path component (the characters a host allows stay).
QString hostAllowedEncoded(const QUrl& url);

} // namespace Moxary::ImageURLs
