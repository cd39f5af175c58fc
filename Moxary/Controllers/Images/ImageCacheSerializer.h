#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace Moxary {

// How a cache turns an image into the bytes of its disk entry and back.
class ImageCacheSerializer
{
public:
    virtual ~ImageCacheSerializer() = default;

    // The original bytes when there are any (so a GIF stays animated), otherwise PNG.
    virtual QByteArray serialize(
        const QImage& image, const std::optional<QByteArray>& originalBytes) const;
    // Decoded under the application's allocation limit.
    virtual std::optional<QImage> deserialize(const QByteArray& bytes) const;
    virtual bool usesOriginalBytes() const { return true; }
};

using DefaultCacheSerializer = ImageCacheSerializer;

} // namespace Moxary
