/*
 * An item that is already an image passes through as it is; bytes are decoded the default way and
 * then get their GIF frame delays recorded.
 */
#include "GIFImageProcessor.h"

#include "AnimationFrameDurations.h"

#include <Moxary/Foundation/ApplicationIdentity.h>

namespace Moxary {

QString GIFImageProcessor::identifier() const
{
    return ApplicationIdentity::bundleIdentifier() + QStringLiteral(".gifImageProcessor");
}

std::optional<QImage> GIFImageProcessor::process(const ImageProcessingItem& item) const
{
    if (const auto* image = std::get_if<QImage>(&item))
        return *image;
    const auto& bytes = std::get<QByteArray>(item);
    auto image = decodeDefault(bytes);
    if (image)
        AnimationFrameDurations::applyGIFFrameDurations(*image, bytes);
    return image;
}

} // namespace Moxary
