/*
 * Checks the image processors, each of which takes an ImageProcessingItem made from either a
 * decoded QImage or encoded bytes and returns a result that tests false when nothing is produced.
 * Helpers draw a red-and-blue image and encode it as PNG, so each case runs through both the
 * decoded path and the raw-bytes path and must give the same size. Other tests cover crop
 * rectangles, identifiers prefixed with the bundle identifier, GIF frame durations kept as image
 * text and carried through the cache serializer, and oversized input that must give nothing.
 */
#include <Moxary/Controllers/Images/AnimationFrameDurations.h>
#include <Moxary/Controllers/Images/CropImageProcessor.h>
#include <Moxary/Controllers/Images/DimensionScaleImageProcessor.h>
#include <Moxary/Controllers/Images/DimensionScaledCropImageProcessor.h>
#include <Moxary/Controllers/Images/GIFCacheSerializer.h>
#include <Moxary/Controllers/Images/GIFImageProcessor.h>
#include <Moxary/Controllers/Images/SVGImageProcessor.h>
#include <Moxary/Controllers/Images/ScaleBlurImageProcessor.h>
#include <Moxary/Foundation/ApplicationIdentity.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Reads a file from the directory compiled in as MOXARY_FIXTURES_DIR. A missing or unreadable file
// gives an empty array, and each caller rejects that with ASSERT_FALSE(isEmpty()) before using it.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(MOXARY_FIXTURES_DIR "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The top-left quarter red, the rest blue: shows which part of an image a crop keeps.
QImage quartered(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    // Integer halving makes the red area floor(width / 2) by floor(height / 2), so a 101 × 101
    // image has a 50 × 50 red corner.
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

QSize processedSize(const ImageProcessor& processor, const ImageProcessingItem& item)
{
    const auto image = processor.process(item);
    // A failed process() becomes (-1, -1), so the mismatch shows in EXPECT_EQ instead of
    // dereferencing an empty result. Both QImage and QByteArray arguments convert to
    // ImageProcessingItem at the call.
    return image ? image->size() : QSize(-1, -1);
}

} // namespace

TEST(ImageProcessors, ScaleOnlyShrinksAndCropKeepsTheTopLeftOfTallImages)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<ImageProcessor> processor;
        QSize input;
        QSize expected;
    };
    using Dimension = DimensionScaleImageProcessor::Dimension;
    // Worked sizes: width 500 halves 1000 × 3000 to 500 × 1500 but leaves a 400-wide image alone.
    // Height 96 halves 300 × 192 to 150 × 96. The scaled crop brings 1000 × 3000 to width 200,
    // giving 200 × 600, and then cuts it to 150 high, while 1000 × 500 becomes 200 × 100 and is
    // left shorter than 150. The blur case scales 40 × 80 to 20 × 40 and cuts it to 20 × 10.
    const Case cases[] = {
        { "width shrinks", std::make_shared<DimensionScaleImageProcessor>(Dimension::width(500)),
            { 1000, 3000 }, { 500, 1500 } },
        { "narrow unchanged", std::make_shared<DimensionScaleImageProcessor>(Dimension::width(500)),
            { 400, 900 }, { 400, 900 } },
        { "height shrinks", std::make_shared<DimensionScaleImageProcessor>(Dimension::height(96)),
            { 300, 192 }, { 150, 96 } },
        { "tall is cut", std::make_shared<DimensionScaledCropImageProcessor>(QSizeF(200, 150)),
            { 1000, 3000 }, { 200, 150 } },
        { "short is not cut or padded",
            std::make_shared<DimensionScaledCropImageProcessor>(QSizeF(200, 150)), { 1000, 500 },
            { 200, 100 } },
        { "blur keeps the cut size", std::make_shared<ScaleBlurImageProcessor>(QSizeF(20, 10), 2),
            { 40, 80 }, { 20, 10 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage input = quartered(c.input.width(), c.input.height());
        EXPECT_EQ(processedSize(*c.processor, input), c.expected);
        // Raw bytes are decoded first and then give the same result.
        EXPECT_EQ(processedSize(*c.processor, png(input)), c.expected);
    }
    // The crop of 1000 × 3000 scaled to 200 × 600 keeps its top-left (red) part only.
    const auto cut
        = DimensionScaledCropImageProcessor(QSizeF(200, 150)).process(quartered(1000, 3000));
    ASSERT_TRUE(cut);
    // In the 200 × 600 scaled image red covers x < 100 and y < 300, so (10, 10) must be red and
    // (150, 140), right of that area, must be blue.
    EXPECT_EQ(QColor(cut->pixel(10, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(cut->pixel(150, 140)), QColor(Qt::blue));
}

TEST(ImageProcessors, CropFrameIsClippedAtEdgesNotShifted)
{
    struct Case
    {
        QRectF frame;
        QSize image;
        QRect expected;
    };
    // The cases show x and y as the frame's centre, as a fraction of the image, with the size in
    // pixels. Half of 640 × 480 is (320, 240), so a 100 × 50 frame starts at (270, 215). At 0.05
    // the centre is 32, and the left edge at −18 is clipped to 0, which leaves width 82. Half of
    // 101 is 50.5, and 50.5 − 25 = 25.5 rounds to 26. At 0.99 of 100 the frame spans 49 to 149 and
    // is clipped to 51.
    const Case cases[] = {
        { { 0.5, 0.5, 100, 50 }, { 640, 480 }, { 270, 215, 100, 50 } },
        { { 0.05, 0.5, 100, 50 }, { 640, 480 }, { 0, 215, 82, 50 } },
        { { 0.5, 0.5, 50, 50 }, { 101, 101 }, { 26, 26, 50, 50 } }, // halves away from zero
        { { 0.99, 0.99, 100, 100 }, { 100, 100 }, { 49, 49, 51, 51 } },
    };
    for (const Case& c : cases) {
        const CropImageProcessor processor(c.frame);
        EXPECT_EQ(processor.cropRect(c.image), c.expected);
        // The processed image must have the size of the rectangle that cropRect reports for the
        // same image.
        const auto image = processor.process(quartered(c.image.width(), c.image.height()));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), c.expected.size());
    }
    // A null image (no bitmap) is handed back unchanged rather than failing.
    const auto empty = CropImageProcessor({ 0.5, 0.5, 10, 10 }).process(QImage());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isNull());
}

TEST(ImageProcessors, IdentifiersNameEveryParameter)
{
    // Every identifier is this bundle identifier followed by the processor's suffix. Numbers print
    // with at least one decimal, so 200 becomes 200.0 while 12.25 keeps both digits.
    const QString app = ApplicationIdentity::bundleIdentifier();
    using Dimension = DimensionScaleImageProcessor::Dimension;
    const std::pair<QString, QString> cases[] = {
        { DimensionScaledCropImageProcessor(QSizeF(200, 150)).identifier(),
            ".dimensionScaledCropImageProcessor((200.0, 150.0))" },
        { DimensionScaleImageProcessor(Dimension::height(96)).identifier(),
            ".dimensionScaleImageProcessor.height(96.0)" },
        { DimensionScaleImageProcessor(Dimension::width(12.25)).identifier(),
            ".dimensionScaleImageProcessor.width(12.25)" },
        { ScaleBlurImageProcessor(QSizeF(20, 10), 2).identifier(),
            ".scaleBlurImageProcessor((20.0, 10.0)_2.0" },
        { CropImageProcessor(QRectF(0.5, 0.5, 100, 50)).identifier(),
            ".cropFrameImageProcessor((0.5, 0.5, 100.0, 50.0)" },
        { GIFImageProcessor().identifier(), ".gifImageProcessor" },
        { SVGImageProcessor().identifier(), ".svgImageProcessor" },
    };
    for (const auto& [identifier, suffix] : cases)
        EXPECT_EQ(identifier, app + suffix);
}

TEST(ImageProcessors, GIFAndSVGPassDecodedImagesAndDecodeRasterBytes)
{
    const QImage decoded = quartered(8, 8);
    // Raw pointers let one loop cover both processors. The unique_ptr below takes over each one
    // and deletes it when its iteration ends.
    for (const ImageProcessor* processor : std::initializer_list<const ImageProcessor*> {
             new GIFImageProcessor, new SVGImageProcessor }) {
        const std::unique_ptr<const ImageProcessor> owned(processor);
        const auto same = processor->process(decoded);
        ASSERT_TRUE(same);
        // An equal cacheKey means the decoded input comes back sharing its image data rather than
        // being redrawn.
        EXPECT_EQ(same->cacheKey(), decoded.cacheKey());
        const auto fromPNG = processor->process(png(decoded));
        ASSERT_TRUE(fromPNG);
        EXPECT_EQ(fromPNG->size(), QSize(8, 8));
        EXPECT_FALSE(processor->process(QByteArray("not an image")));
    }
}

TEST(ImageProcessors, GIFFrameDurationsSurviveDecodingAndTheDiskCache)
{
    const QByteArray gif = fixture("animated-two-frames-100ms-and-none.gif");
    ASSERT_FALSE(gif.isEmpty());
    // The fixture's first frame has a 100 ms delay, read as 0.1 seconds, and its second frame has
    // none.
    const QList<std::optional<float>> expected { 0.1f, std::nullopt };

    const auto processed = GIFImageProcessor().process(gif);
    ASSERT_TRUE(processed);
    EXPECT_EQ(AnimationFrameDurations::durations(*processed), expected);

    const GIFCacheSerializer serializer;
    // serialize gets both the processed image and the original bytes. deserialize must recover the
    // durations from what was stored.
    const QByteArray stored = serializer.serialize(*processed, gif);
    EXPECT_EQ(stored, gif); // the original bytes, so the animation is kept
    const auto restored = serializer.deserialize(stored);
    ASSERT_TRUE(restored);
    EXPECT_EQ(AnimationFrameDurations::durations(*restored), expected);

    // PNG bytes carry no durations.
    const auto still = GIFImageProcessor().process(png(quartered(4, 4)));
    ASSERT_TRUE(still);
    EXPECT_TRUE(AnimationFrameDurations::durations(*still).isEmpty());
}

// A player uses the GIF's own delays only when every frame has one; one frame without a delay leaves
// every frame at the decoder's duration.
TEST(ImageProcessors, FrameDurationsApplyOnlyWhenEveryFrameHasOne)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    const auto withDurations = [&](const char* text) {
        // Durations are kept in the image's text under AnimationFrameDurations::key as
        // comma-separated seconds. The lambda writes them onto the shared image and returns it by
        // value.
        image.setText(QString::fromLatin1(AnimationFrameDurations::key), QString::fromLatin1(text));
        return image;
    };
    const QImage complete = withDurations("0.02,0.5");
    EXPECT_EQ(AnimationFrameDurations::frameDuration(complete, 0), 0.02f);
    EXPECT_EQ(AnimationFrameDurations::frameDuration(complete, 1), 0.5f);
    // With two entries only indexes 0 and 1 are valid, so −1 and 2 both give no duration.
    for (const int outside : { -1, 2 })
        EXPECT_EQ(AnimationFrameDurations::frameDuration(complete, outside), std::nullopt);
    // The trailing comma leaves an empty second entry, and under the rule above that also
    // withholds frame 0's 0.1.
    const QImage partial = withDurations("0.1,");
    EXPECT_EQ(AnimationFrameDurations::frameDuration(partial, 0), std::nullopt);
    EXPECT_EQ(AnimationFrameDurations::frameDuration(QImage(), 0), std::nullopt);
}

TEST(ImageProcessors, AnImageBeyondTheAllocationLimitGivesNothing)
{
    // The fixture's header declares an image too large to allocate. The scale processor, the GIF
    // processor and the cache serializer must each refuse it rather than produce an image.
    const QByteArray enormous = fixture("enormous-image-header.png");
    ASSERT_FALSE(enormous.isEmpty());
    using Dimension = DimensionScaleImageProcessor::Dimension;
    EXPECT_FALSE(DimensionScaleImageProcessor(Dimension::width(100)).process(enormous));
    EXPECT_FALSE(GIFImageProcessor().process(enormous));
    EXPECT_FALSE(GIFCacheSerializer().deserialize(enormous));
}
