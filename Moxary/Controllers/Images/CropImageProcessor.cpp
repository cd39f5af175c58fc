/*
 * Crops a decoded image to a rectangle centred at a fractional point, with a pixel size taken from
 * frame, clipping at the edges. process decodes the item, asks cropRect for the rectangle and
 * returns the image uncut when that rectangle is empty.
 */
#include "CropImageProcessor.h"

#include <Moxary/Foundation/ApplicationIdentity.h>

#include <algorithm>
#include <cmath>

namespace Moxary {

QString CropImageProcessor::identifier() const
{
    // No closing parenthesis: cached entries already carry this form.
    return ApplicationIdentity::bundleIdentifier() + QStringLiteral(".cropFrameImageProcessor(")
        + rect(frame);
}

// Example: image 200x100, frame (0.5, 0.5, 60, 40): centre (100, 50), rectangle (70, 30, 60, 40).
// With x 0.1 the centre is 20, left clamps to 0 and right is 50, so the width shrinks to 50.
QRect CropImageProcessor::cropRect(const QSizeF& imageSize) const
{
    const double centreX = frame.x() * imageSize.width();
    const double centreY = frame.y() * imageSize.height();
    const double halfWidth = frame.width() / 2;
    const double halfHeight = frame.height() / 2;
    // std::round rounds halves away from zero.
    const int left = int(std::round(std::max(centreX - halfWidth, 0.0)));
    const int top = int(std::round(std::max(centreY - halfHeight, 0.0)));
    const int right = int(std::round(std::min(imageSize.width(), centreX + halfWidth)));
    const int bottom = int(std::round(std::min(imageSize.height(), centreY + halfHeight)));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

std::optional<QImage> CropImageProcessor::process(const ImageProcessingItem& item) const
{
    auto image = decodedImage(item);
    if (!image)
        return std::nullopt;
    if (image->isNull())
        return image;
    const QRect rectangle = cropRect(image->size());
    if (rectangle.isEmpty() || !image->rect().contains(rectangle))
        return image;
    return image->copy(rectangle);
}

} // namespace Moxary
