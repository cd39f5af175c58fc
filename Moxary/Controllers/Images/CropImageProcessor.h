#pragma once

#include "ImageProcessor.h"

#include <QRect>
#include <QRectF>

namespace Moxary {

// Cuts a rectangle of a fixed size around a centre given as fractions of the image's width and
// height ((0.5, 0.5) is the middle). Near an edge the rectangle is clipped, not shifted.
class CropImageProcessor final : public ImageProcessor
{
public:
    explicit CropImageProcessor(const QRectF& frame)
        : frame(frame)
    { }

    const QRectF frame; // origin: the centre as fractions; size: the crop's size

    QString identifier() const override;
    std::optional<QImage> process(const ImageProcessingItem& item) const override;
    // The rectangle cut out of an image of the given size.
    QRect cropRect(const QSizeF& imageSize) const;
};

} // namespace Moxary
