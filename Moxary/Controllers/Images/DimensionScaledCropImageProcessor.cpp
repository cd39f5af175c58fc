/*
 * Makes thumbnails by running the width scaling of its DimensionScaleImageProcessor, then cutting
 * the top of the result to the target height.
 */
#include "DimensionScaledCropImageProcessor.h"

#include <Moxary/Foundation/ApplicationIdentity.h>

#include <cmath>

namespace Moxary {

QString DimensionScaledCropImageProcessor::identifier() const
{
    return ApplicationIdentity::bundleIdentifier()
        + QStringLiteral(".dimensionScaledCropImageProcessor(") + ImageProcessor::size(size)
        + QLatin1Char(')');
}

std::optional<QImage> DimensionScaledCropImageProcessor::process(
    const ImageProcessingItem& item) const
{
    auto image = decodedImage(item);
    if (!image)
        return std::nullopt;
    return scaledAndCropped(*image);
}

QImage DimensionScaledCropImageProcessor::scaledAndCropped(const QImage& image) const
{
    const QImage scaled = dimensionScaleImageProcessor.scaled(image);
    if (scaled.isNull() || !(scaled.height() > size.height()))
        return scaled;
    // Clipped to the image: a crop never pads.
    const QRect crop = QRect(0, 0, int(std::lround(size.width())), int(std::lround(size.height())))
                           .intersected(scaled.rect());
    // Example: for a target of 300x200, a 200x900 image is not enlarged, stays 200x900, and the
    // crop is 200x200.
    return scaled.copy(crop);
}

} // namespace Moxary
