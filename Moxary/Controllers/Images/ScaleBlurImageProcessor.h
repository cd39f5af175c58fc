#pragma once

#include "DimensionScaledCropImageProcessor.h"

namespace Moxary {

// The small blurred placeholder shown while a full screen image loads.
class ScaleBlurImageProcessor final : public ImageProcessor
{
public:
    ScaleBlurImageProcessor(const QSizeF& size, double blurRadius)
        : size(size)
        , blurRadius(blurRadius)
        , dimensionScaledCropImageProcessor(size)
    { }

    const QSizeF size;
    const double blurRadius;
    const DimensionScaledCropImageProcessor dimensionScaledCropImageProcessor;

    QString identifier() const override;
    std::optional<QImage> process(const ImageProcessingItem& item) const override;

    // A Gaussian-like blur (three box passes each way) of the given radius in pixels.
    static QImage blurred(const QImage& image, double radius);
};

} // namespace Moxary
