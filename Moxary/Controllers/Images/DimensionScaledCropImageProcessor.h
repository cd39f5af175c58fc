#pragma once

#include "DimensionScaleImageProcessor.h"

#include <QSizeF>

namespace Moxary {

// Thumbnails: scaled to the target width, then cut to the target height from the top-left when
// taller. A shorter image is neither cut nor padded.
class DimensionScaledCropImageProcessor final : public ImageProcessor
{
public:
    explicit DimensionScaledCropImageProcessor(const QSizeF& size)
        : size(size)
        , dimensionScaleImageProcessor(DimensionScaleImageProcessor::Dimension::width(size.width()))
    { }

    const QSizeF size;
    const DimensionScaleImageProcessor dimensionScaleImageProcessor;

    // The size alone: the scaling step follows from it.
    QString identifier() const override;
    std::optional<QImage> process(const ImageProcessingItem& item) const override;
    QImage scaledAndCropped(const QImage& image) const;
};

} // namespace Moxary
