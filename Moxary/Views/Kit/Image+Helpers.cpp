/*
 * Colours template icons lazily through an icon engine that resolves its ColorRef each time it
 * draws. The engine asks the source icon for sizes and pixmaps and tints only what the source
 * returns. The rest of the file makes plain pictures: a selection highlight, a drag plate framed
 * in the accent colour, and a test for images too light to see.
 */
#include "Image+Helpers.h"

#include "AppImages.h"
#include "NamedColors.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace Moxary {

namespace {

// Draws the template in the colour the reference has when asked, never earlier.
class TintedIconEngine : public QIconEngine
{
public:
    TintedIconEngine(QIcon source, ColorRef color)
        : m_source(std::move(source))
        , m_color(std::move(color))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Requesting the pixmap at the device's ratio keeps the icon sharp on high-density
        // screens; without a device the ratio falls back to one.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap image = scaledPixmap(rect.size(), mode, state, ratio);
        painter->drawPixmap(rect, image);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return AppImages::tinted(m_source.pixmap(size, scale, mode, state), m_color.resolve());
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_source.actualSize(size, mode, state);
    }

    // The copy keeps the reference rather than a resolved colour, so it too follows the
    // appearance.
    QIconEngine* clone() const override { return new TintedIconEngine(m_source, m_color); }
    QString key() const override { return QStringLiteral("MoxaryTinted"); }
    bool isNull() override { return m_source.isNull(); }

private:
    QIcon m_source;
    ColorRef m_color;
};

} // namespace

QIcon tinted(const QIcon& icon, const ColorRef& color)
{
    if (!icon.isMask() || icon.isNull())
        return icon;
    return QIcon(new TintedIconEngine(icon, color));
}

QImage highlightedForSelection(const QImage& image)
{
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    // Carrying the source's ratio makes deviceIndependentSize below cover every pixel: a 200 by
    // 100 image at ratio 2 is filled as 100 by 50 units.
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setOpacity(0.75);
    painter.drawImage(QPointF(0, 0), image);
    painter.setOpacity(1);
    painter.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()),
        Colors::controlAccent().withAlpha(0.15).resolve());
    return result;
}

bool isNearlyWhite(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype groups = bytes.size() / 4;
    for (qsizetype i = 0; i < groups; ++i) {
        const uchar* pixel = data + 4 * i;
        // A pixel fails only when it is both dark and visible. (180, 250, 250, 255) ends the test
        // with false, while (0, 0, 0, 40) is too faint to count.
        const bool light = pixel[0] >= 200 && pixel[1] >= 200 && pixel[2] >= 200;
        if (!light && pixel[3] >= 55)
            return false;
    }
    return true;
}

bool isNearlyWhite(const QImage& image)
{
    if (image.isNull())
        return false;
    // Read the components in a known order whatever the image's own layout is; unpremultiplied, so
    // that a faint dark pixel is not mistaken for a black one, nor a bright one for a dark one.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < rgba.height(); ++y) {
        const auto* line = reinterpret_cast<const char*>(rgba.constScanLine(y));
        // Passes only width times four bytes per row, which leaves out any padding at the end of a
        // scanline.
        if (!isNearlyWhite(QByteArrayView(line, qsizetype(rgba.width()) * 4)))
            return false;
    }
    return true;
}

QPixmap accentDragPlate(const QPixmap& content, int width, int height)
{
    if (content.isNull())
        return {};
    const qreal ratio = content.devicePixelRatio();
    const QSize size(width + 4, height + 4);
    // The pixmap is sized in device pixels. Width 100 and height 20 at ratio 2 give a plate of 104
    // by 24 points, stored as 208 by 48 pixels.
    QPixmap image(size * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(QPoint(2, 2), content);
    const QColor accent = Colors::controlAccent().resolve();
    QColor fill = accent;
    // setAlphaF replaces the accent's own alpha rather than multiplying it.
    fill.setAlphaF(0.15f);
    QColor border = accent;
    border.setAlphaF(0.35f);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 2, 2);
    painter.fillPath(plate, fill);
    painter.setPen(QPen(border, 2));
    painter.setBrush(Qt::NoBrush);
    // A pen 2 wide on a rectangle inset by 1 covers the band from 0 to 2 at each edge, so the
    // whole frame stays inside the image.
    painter.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 1, 1);
    painter.end();
    return image;
}

} // namespace Moxary
