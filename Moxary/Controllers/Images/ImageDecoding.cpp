/*
 * Decodes image bytes with Qt's image reader under a megabyte limit, and turns decodable non-PNG
 * input into PNG bytes. decode checks the size the header claims before any pixels are read.
 * pngData returns PNG input as it is and sends all other input through decode, so the same limit
 * applies to conversion.
 */
#include "ImageDecoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace Moxary::ImageDecoding {

bool isPNG(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n"));
}

std::variant<QImage, QString> decode(const QByteArray& bytes, int limitMegabytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(limitMegabytes);
    // Only the header is read here, so the pixel count is known before the buffer for it exists.
    const QSize size = reader.size();
    // When a format reports no size up front, this check is skipped and only the reader's own
    // allocation limit applies.
    if (size.isValid()) {
        // Four bytes a pixel, checked before anything is allocated.
        const qint64 bytesNeeded = qint64(size.width()) * qint64(size.height()) * 4;
        // A 10000 × 10000 image needs 400,000,000 bytes, more than 256 × 1024 × 1024 =
        // 268,435,456, so it is refused at the default limit.
        if (bytesNeeded > qint64(limitMegabytes) * 1024 * 1024)
            return QStringLiteral("The image is too large (%1 × %2 pixels).")
                .arg(size.width())
                .arg(size.height());
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return QStringLiteral("The image cannot be decoded: %1").arg(reader.errorString());
    return image;
}

std::variant<QByteArray, QString> pngData(const QByteArray& bytes)
{
    // PNG bytes are returned without being decoded.
    if (isPNG(bytes))
        return bytes;
    const auto decoded = decode(bytes);
    if (const auto* error = std::get_if<QString>(&decoded))
        return *error;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(std::get<QImage>(decoded)))
        return QStringLiteral("The image cannot be written as PNG: %1").arg(writer.errorString());
    return png;
}

} // namespace Moxary::ImageDecoding
