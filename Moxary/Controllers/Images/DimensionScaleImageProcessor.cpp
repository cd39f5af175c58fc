/*
 * Shrinks a decoded image by one factor so that the chosen side reaches the target length, keeping
 * the aspect ratio; process only decodes and hands the image to scaled.
 */
#include "DimensionScaleImageProcessor.h"

#include <Moxary/Foundation/ApplicationIdentity.h>

#include <cmath>

namespace Moxary {

QString DimensionScaleImageProcessor::identifier() const
{
    const QString side = dimension.side == Dimension::Side::width ? QStringLiteral("width")
                                                                  : QStringLiteral("height");
    return ApplicationIdentity::bundleIdentifier()
        + QStringLiteral(".dimensionScaleImageProcessor.") + side + QLatin1Char('(')
        + number(dimension.length) + QLatin1Char(')');
}

std::optional<QImage> DimensionScaleImageProcessor::process(const ImageProcessingItem& item) const
{
    auto image = decodedImage(item);
    if (!image)
        return std::nullopt;
    return scaled(*image);
}

QImage DimensionScaleImageProcessor::scaled(const QImage& image) const
{
    if (image.isNull())
        return image;
    const double width = image.width();
    const double height = image.height();
    const double current = dimension.side == Dimension::Side::width ? width : height;
    // Images already at or under the target, and a target of zero or less, come back unchanged, so
    // nothing is enlarged.
    if (!(current > dimension.length) || dimension.length <= 0)
        return image;
    const double factor = dimension.length / current;
    // Example: 1200x300 at width 400 gives factor 1/3 and 400x100; each side is at least 1, so
    // 1000x2 at width 100 gives 100x1.
    const int newWidth = std::max(1, int(std::lround(width * factor)));
    const int newHeight = std::max(1, int(std::lround(height * factor)));
    return image.scaled(newWidth, newHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace Moxary
