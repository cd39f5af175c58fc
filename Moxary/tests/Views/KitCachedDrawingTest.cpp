/*
 * Checks that the drawing caches of Box and AppImages give the same pixels as drawing fresh. Each
 * box is painted twice, first building its kept image and then from it. Both paints are compared
 * with a rounded rectangle painted whole. Images are asked for in several tints and sizes, to show
 * that each combination gets its own rendering.
 */
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Box.h>

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Moxary;

namespace {

// The box's rounded rectangle drawn whole, as a plain painter would.
QImage wholePath(QSize size, qreal ratio, const QColor& fill, const QColor& border, qreal borderWidth, qreal radius)
{
    // Device pixels are size × ratio; setting the ratio lets the painter work in the box's own
    // units.
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // White under the shape matches the white the shown image starts from, so transparent fills
    // compare alike.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Square boxes are drawn without antialiasing, so their edges stay hard.
    painter.setRenderHint(QPainter::Antialiasing, radius > 0);
    // Inset by half the border so the stroke, centred on the path, stays inside the bounds.
    const qreal inset = borderWidth / 2;
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(), QSizeF(size)).adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.fillPath(path, fill);
    if (borderWidth > 0)
        painter.strokePath(path, QPen(border, borderWidth));
    return image;
}

// Returns the largest per-channel difference over all pixels. Both images must be the same size;
// here both come from size × ratio.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    return largest;
}

} // namespace

// Boxes are drawn from a small image of their corners and edges kept per look; what shows must be
// the rectangle drawn whole, at every pixel ratio and size, including boxes too small for it.
TEST(KitCachedDrawing, BoxesShowTheirWholeRoundedRectangle)
{
    struct Case
    {
        QSize size;
        qreal ratio;
        QColor fill;
        QColor border;
        qreal borderWidth;
        qreal radius;
    };
    // Covers a plain fill, a border on a transparent fill, a thick border and square corners. Also
    // covers a pill whose radius 11 is half its height 22, and a 30 × 30 circle.
    const Case cases[] = {
        { { 270, 212 }, 1, QColor(250, 250, 250), {}, 0, 3 },
        { { 270, 212 }, 2, Qt::transparent, QColor(0, 0, 0, 40), 1, 3 },
        { { 240, 150 }, 2, QColor(10, 132, 255, 38), QColor(10, 132, 255), 3, 3 },
        { { 240, 93 }, 2, QColor(230, 230, 235), {}, 0, 0 },
        { { 120, 22 }, 3, Qt::white, QColor(200, 200, 200), 1, 11 },
        { { 30, 30 }, 2, Qt::white, QColor(200, 200, 200), 1, 15 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " @" << c.ratio << " r" << c.radius);
        Box box;
        // No content view, so only the box's own drawing reaches the image.
        box.setContentView(nullptr);
        box.setFillColor(ColorRef(c.fill));
        box.setBorderColor(ColorRef(c.border));
        box.setBorderWidth(c.borderWidth);
        box.setCornerRadius(c.radius);
        box.resize(c.size);
        // Twice: the second paint comes from the kept image.
        for (int paint = 0; paint < 2; ++paint) {
            QImage shown((QSizeF(c.size) * c.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            shown.setDevicePixelRatio(c.ratio);
            shown.fill(Qt::white);
            // Passing DrawChildren alone leaves out the window background, so the white fill shows
            // wherever the box draws nothing.
            box.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
            // A tolerance of 2 per channel allows small differences at antialiased edges between
            // the kept image and the whole path.
            EXPECT_LE(largestDifference(shown, wholePath(c.size, c.ratio, c.fill, c.border, c.borderWidth, c.radius)), 2);
        }
    }
}

// Images are rendered once per size, ratio and tint; each of them still gets its own.
TEST(KitCachedDrawing, ImagesKeepTheirOwnSizeAndTint)
{
    const QString name = QStringLiteral("chevron.right");
    // Red comes again after blue, so a kept red image replaced by blue would fail the check.
    for (const QColor& tint : { QColor(Qt::red), QColor(Qt::blue), QColor(Qt::red) }) {
        const QImage image = AppImages::pixmap(name, QSizeF(16, 16), 2.0, ColorRef(tint)).toImage();
        bool sawTint = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor pixel = image.pixelColor(x, y); pixel.alpha() == 255) {
                    sawTint = true;
                    EXPECT_EQ(pixel.rgb(), tint.rgb());
                }
        EXPECT_TRUE(sawTint);
    }
    // 16 at ratio 2 gives 32, 16 at 1 gives 16, and 24 at 1 gives 24.
    EXPECT_EQ(AppImages::pixmap(name, QSizeF(16, 16), 2.0).size(), QSize(32, 32));
    EXPECT_EQ(AppImages::pixmap(name, QSizeF(16, 16), 1.0).size(), QSize(16, 16));
    EXPECT_EQ(AppImages::pixmap(name, QSizeF(24, 24), 1.0).size(), QSize(24, 24));
}
