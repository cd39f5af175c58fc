#pragma once

#include "ImageProcessor.h"

namespace Moxary {

// Emoji and note attachments: decoded bytes keep their GIF frame durations.
class GIFImageProcessor final : public ImageProcessor
{
public:
    QString identifier() const override;
    std::optional<QImage> process(const ImageProcessingItem& item) const override;
};

} // namespace Moxary
