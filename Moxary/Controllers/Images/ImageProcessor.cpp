/*
 * Helpers shared by image processors. They decode bytes under the application's limit, get an
 * image out of a processing item, and format numbers, sizes and rectangles for identifiers.
 * DefaultImageProcessor only decodes.
 */
#include "ImageProcessor.h"

#include "ImageDecoding.h"

#include <QLocale>
#include <QRectF>
#include <QSizeF>

#include <cmath>

namespace Moxary {

std::optional<QImage> ImageProcessor::decodeDefault(const QByteArray& bytes)
{
    auto decoded = ImageDecoding::decode(bytes);
    // The decoder's error message is dropped; callers only learn that nothing decoded.
    if (auto* image = std::get_if<QImage>(&decoded))
        return std::move(*image);
    return std::nullopt;
}

std::optional<QImage> ImageProcessor::decodedImage(const ImageProcessingItem& item)
{
    if (const auto* image = std::get_if<QImage>(&item))
        return *image;
    return decodeDefault(std::get<QByteArray>(item));
}

QString ImageProcessor::number(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // number(96) gives "96.0", number(0.5) stays "0.5", and number(1e21) keeps its exponent form
    // without a suffix. Infinities and NaN also get no ".0".
    if (std::isfinite(value) && !text.contains(QLatin1Char('.'))
        && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString ImageProcessor::size(const QSizeF& size)
{
    return QLatin1Char('(') + number(size.width()) + QStringLiteral(", ") + number(size.height())
        + QLatin1Char(')');
}

QString ImageProcessor::rect(const QRectF& rect)
{
    return QLatin1Char('(') + number(rect.x()) + QStringLiteral(", ") + number(rect.y())
        + QStringLiteral(", ") + number(rect.width()) + QStringLiteral(", ") + number(rect.height())
        + QLatin1Char(')');
}

std::optional<QImage> DefaultImageProcessor::process(const ImageProcessingItem& item) const
{
    return decodedImage(item);
}

} // namespace Moxary
