#pragma once

#include "ImageProcessor.h"

namespace Moxary {

// Shrinks an image so that one side is at most the target length in pixels; never enlarges.
class DimensionScaleImageProcessor final : public ImageProcessor
{
public:
    struct Dimension
    {
        enum class Side { width, height };
        Side side = Side::width;
        double length = 0;

        static Dimension width(double length) { return { Side::width, length }; }
        static Dimension height(double length) { return { Side::height, length }; }
    };

    explicit DimensionScaleImageProcessor(Dimension dimension)
        : dimension(dimension)
    { }

    const Dimension dimension;

    QString identifier() const override;
    std::optional<QImage> process(const ImageProcessingItem& item) const override;
    // The step itself, on an image already decoded.
    QImage scaled(const QImage& image) const;
};

} // namespace Moxary
