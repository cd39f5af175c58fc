/*
 * Shows one asset image on a checkerboard inside a widget of fixed height. setURL bumps a
 * generation counter and reads a local file in the background. The result is applied only if no
 * later setURL call happened in the meantime; then the delegate is told, the image is stored and
 * imageLoaded is emitted. sizeHint uses the loaded image, or before that the file's stored size.
 * drawingRect places the image left-aligned and centred vertically, and paintEvent draws from that
 * rectangle.
 */
#include "InspectorAssetThumbnailView.h"

#include <Moxary/Foundation/Background.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Image+Helpers.h>

#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace Moxary {

namespace {

constexpr int sideMargin = 12;
constexpr int verticalMargin = 6;

struct LoadedImage
{
    QImage image;
    bool isLight = false;
};

} // namespace

InspectorAssetThumbnailView::InspectorAssetThumbnailView(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void InspectorAssetThumbnailView::setURL(std::optional<QUrl> url)
{
    m_url = std::move(url);
    // Incremented before every early return, so any load still running is dropped even when the
    // new URL is empty or not a local file.
    const quint64 generation = ++m_loadGeneration;
    updateGeometry();
    if (!m_url) {
        m_image = QImage();
        update();
        return;
    }
    // A URL that is not a local file keeps the current image and height.
    if (!m_url->isLocalFile())
        return;
    const QString path = m_url->toLocalFile();
    runInBackground(
        [path]() -> std::optional<LoadedImage> {
            QImageReader reader(path);
            QImage image = reader.read();
            if (image.isNull())
                return std::nullopt;
            const bool light = isNearlyWhite(image);
            return LoadedImage { std::move(image), light };
        },
        this,
        [this, generation](std::optional<LoadedImage> loaded) {
            // A file that cannot be read leaves the previous image; a superseded load is dropped.
            if (!loaded || generation != m_loadGeneration)
                return;
            // The delegate runs before the image is stored, so image() still returns the previous
            // one during the call.
            if (m_delegate)
                m_delegate->thumbnailViewDidLoadImage(*this, loaded->image);
            m_isLight = loaded->isLight;
            m_image = std::move(loaded->image);
            updateGeometry();
            update();
            Q_EMIT imageLoaded();
        });
}

QSize InspectorAssetThumbnailView::sizeHint() const
{
    if (!m_image.isNull())
        return { 0, std::min(maximumHeight, int(std::ceil(m_image.deviceIndependentSize().height())) + 12) };
    if (m_url && m_url->isLocalFile()) {
        // Before the background load finishes, QImageReader::size() gives the stored size without
        // reading the image contents, so the final height is known in advance.
        const QSize stored = QImageReader(m_url->toLocalFile()).size();
        if (stored.isValid() && stored.height() > 0)
            return { 0, std::min(maximumHeight, stored.height() + 12) };
    }
    return { 0, emptyHeight };
}

QRectF InspectorAssetThumbnailView::drawingRect() const
{
    if (m_image.isNull())
        return {};
    // For a 300 × 134 widget the container is 276 × 122 at (12, 6).
    const QRectF container(sideMargin, verticalMargin, width() - 2 * sideMargin, height() - 2 * verticalMargin);
    if (container.width() <= 0 || container.height() <= 0)
        return {};
    QSizeF size = m_image.deviceIndependentSize();
    if (size.width() > container.width() || size.height() > container.height())
        size = size.scaled(container.size(), Qt::KeepAspectRatio);
    const qreal y = container.y() + (container.height() - size.height()) / 2;
    // x stays at sideMargin whatever the width, which left-aligns the image.
    return { qreal(sideMargin), std::round(y), size.width(), size.height() };
}

void InspectorAssetThumbnailView::paintEvent(QPaintEvent*)
{
    const QRectF rect = drawingRect();
    if (rect.isEmpty())
        return;
    QPainter painter(this);
    const QString texture = m_isLight ? QStringLiteral("textureAssetTinted") : QStringLiteral("textureAsset");
    painter.fillRect(rect, QBrush(AppImages::pixmap(texture, QSizeF(8, 8), devicePixelRatioF())));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The checkerboard fills the whole rectangle, and the image is inset by 1 on each side so a
    // thin border of texture stays visible.
    painter.drawImage(rect.adjusted(1, 1, -1, -1), m_image);
}

} // namespace Moxary
