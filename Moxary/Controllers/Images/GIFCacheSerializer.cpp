/*
 * Decodes cache bytes as the base serializer does, then records GIF frame delays on the image;
 * non-GIF bytes stay as decoded.
 */
#include "GIFCacheSerializer.h"

#include "AnimationFrameDurations.h"

namespace Moxary {

std::optional<QImage> GIFCacheSerializer::deserialize(const QByteArray& bytes) const
{
    auto image = ImageCacheSerializer::deserialize(bytes);
    if (image)
        AnimationFrameDurations::applyGIFFrameDurations(*image, bytes);
    return image;
}

} // namespace Moxary
