#include "SVGImageProcessor.h"

#include "ImageDecoding.h"

#include <Moxary/Foundation/ApplicationIdentity.h>

#include <QBuffer>
#include <QImageReader>

namespace Moxary {

QString SVGImageProcessor::identifier() const
{
    return ApplicationIdentity::bundleIdentifier() + QStringLiteral(".svgImageProcessor");
}

std::optional<QImage> SVGImageProcessor::process(const ImageProcessingItem& item) const
{
    if (const auto* image = std::get_if<QImage>(&item))
        return *image;
    const auto& bytes = std::get<QByteArray>(item);
    // SVG goes through Qt's image-format plug-in, which renders the document at its own size;
    // where the plug-in is not installed, the bytes fall through to the raster decoders.
    if (QImageReader::supportedImageFormats().contains("svg")) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "svg");
        reader.setAllocationLimit(ImageDecoding::allocationLimitMegabytes);
        QImage image;
        if (reader.canRead() && reader.read(&image) && !image.isNull())
            return image;
    }
    return decodeDefault(bytes);
}

} // namespace Moxary
