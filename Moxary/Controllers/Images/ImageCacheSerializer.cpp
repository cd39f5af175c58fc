/*
 * Writes cache entries as the original bytes when given and non-empty, otherwise as PNG; a failed
 * encode yields empty bytes, which store reports as a write failure. Reading decodes the default
 * way.
 */
#include "ImageCacheSerializer.h"

#include "ImageProcessor.h"

#include <QBuffer>
#include <QImageWriter>

namespace Moxary {

QByteArray ImageCacheSerializer::serialize(
    const QImage& image, const std::optional<QByteArray>& originalBytes) const
{
    if (originalBytes && !originalBytes->isEmpty())
        return *originalBytes;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return png;
}

std::optional<QImage> ImageCacheSerializer::deserialize(const QByteArray& bytes) const
{
    return ImageProcessor::decodeDefault(bytes);
}

} // namespace Moxary
