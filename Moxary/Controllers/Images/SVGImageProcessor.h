#pragma once

#include "ImageProcessor.h"

namespace Moxary {

// Icons of integration records: SVG documents rendered at their own size, other bytes decoded
// as raster images.
class SVGImageProcessor final : public ImageProcessor
{
public:
    QString identifier() const override;
    std::optional<QImage> process(const ImageProcessingItem& item) const override;
};

} // namespace Moxary
