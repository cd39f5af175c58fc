/*
 * Makes the blurred placeholder image. The decoded image is scaled and cropped by the embedded
 * DimensionScaledCropImageProcessor, then blurred with three rounds of horizontal and vertical box
 * passes over premultiplied pixels. The identifier includes the size and the radius, so each
 * combination gets its own cache entry.
 */
#include "ScaleBlurImageProcessor.h"

#include <Moxary/Foundation/ApplicationIdentity.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Moxary {

QString ScaleBlurImageProcessor::identifier() const
{
    // No closing parenthesis: cached entries already carry this form.
    return ApplicationIdentity::bundleIdentifier() + QStringLiteral(".scaleBlurImageProcessor(")
        + ImageProcessor::size(size) + QLatin1Char('_') + number(blurRadius);
}

std::optional<QImage> ScaleBlurImageProcessor::process(const ImageProcessingItem& item) const
{
    auto image = decodedImage(item);
    if (!image)
        return std::nullopt;
    return blurred(dimensionScaledCropImageProcessor.scaledAndCropped(*image), blurRadius);
}

namespace {

// One box pass along a line of premultiplied pixels (every `stride`th one of the source),
// clamped at the ends, into a contiguous target.
void boxPass(const QRgb* source, QRgb* target, int count, int stride, int radius)
{
    // Keeps a running sum over 2·radius+1 pixels. Each output is the window's average; then the
    // oldest pixel leaves the sum and the next one enters, so the cost per pixel does not depend
    // on the radius. Indices past either end repeat the edge pixel.
    const int window = 2 * radius + 1;
    int sums[4] = { 0, 0, 0, 0 };
    auto at = [&](int index) { return source[std::clamp(index, 0, count - 1) * stride]; };
    for (int i = -radius; i <= radius; ++i) {
        const QRgb pixel = at(i);
        sums[0] += qAlpha(pixel), sums[1] += qRed(pixel), sums[2] += qGreen(pixel),
            sums[3] += qBlue(pixel);
    }
    for (int i = 0; i < count; ++i) {
        // Averages are truncated: a window of 5 whose red values add up to 12 gives 2.
        target[i] = qRgba(sums[1] / window, sums[2] / window, sums[3] / window, sums[0] / window);
        const QRgb leaving = at(i - radius);
        const QRgb entering = at(i + radius + 1);
        sums[0] += qAlpha(entering) - qAlpha(leaving);
        sums[1] += qRed(entering) - qRed(leaving);
        sums[2] += qGreen(entering) - qGreen(leaving);
        sums[3] += qBlue(entering) - qBlue(leaving);
    }
}

} // namespace

QImage ScaleBlurImageProcessor::blurred(const QImage& image, double radius)
{
    if (image.isNull() || !(radius > 0))
        return image;
    // Premultiplied, so transparent pixels add no colour to their neighbours' averages.
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = result.width();
    const int height = result.height();
    // Three box passes of this radius approximate a Gaussian of standard deviation `radius`.
    const int box = std::max(1, int(std::lround(radius * std::sqrt(3.0) / 2.0)));
    // One buffer, sized for the longer side, serves both rows and columns.
    std::vector<QRgb> line(size_t(std::max(width, height)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
            // The pass writes into the buffer, which is then copied back, because it still reads
            // pixels it would otherwise have overwritten.
            boxPass(row, line.data(), width, 1, box);
            std::copy_n(line.data(), width, row);
        }
        auto* bits = reinterpret_cast<QRgb*>(result.bits());
        // Pixels of one column lie one scan line apart; this converts bytesPerLine into a count of
        // pixels.
        const int stride = int(result.bytesPerLine() / sizeof(QRgb));
        for (int x = 0; x < width; ++x) {
            boxPass(bits + x, line.data(), height, stride, box);
            for (int y = 0; y < height; ++y)
                bits[x + y * stride] = line[size_t(y)];
        }
    }
    return result;
}

} // namespace Moxary
