#include "Box.h"

#include "Points.h"

#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QPainter>
#include <QEvent>
#include <QPainterPath>

#include <cmath>

namespace Moxary {

namespace {

// The shape itself: a rounded rectangle filled, then stroked inside its bounds.
void drawBoxShape(QPainter& painter, const QRectF& bounds, const QColor& fill, const QColor& border,
    qreal borderWidth, qreal cornerRadius)
{
    painter.setRenderHint(QPainter::Antialiasing, cornerRadius > 0);
    const qreal inset = borderWidth / 2;
    const QRectF frame = bounds.adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(frame, pt(cornerRadius), pt(cornerRadius));
    painter.fillPath(path, fill);
    if (borderWidth > 0)
        painter.strokePath(path, QPen(border, pt(borderWidth)));
}

// A box's rounded corners and edges, drawn once per look and pixel ratio into a small square
// image. Rasterising the whole path on every paint made Qt split the many scanlines of a large
// antialiased path among the threads of its pool, so every card of a scrolled list woke them;
// the corners of the image and stretched one-pixel slices of its edges give the same pixels.
struct BoxTile
{
    QImage image;
    // Device pixels from each edge within which the corners differ from a plain edge.
    int corner = 0;
    bool hasVisibleCenter = false;
};

struct BoxTileKey
{
    QRgb fill;
    QRgb border;
    qreal borderWidth;
    qreal cornerRadius;
    int pixelRatio;
    friend bool operator==(const BoxTileKey&, const BoxTileKey&) = default;
};

size_t qHash(const BoxTileKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.fill, key.border, key.borderWidth, key.cornerRadius, key.pixelRatio);
}

const BoxTile& boxTile(const BoxTileKey& key, const QColor& fill, const QColor& border)
{
    // Looks are few (a style's colours and radii); the bound only guards against churn.
    static QHash<BoxTileKey, BoxTile> tiles;
    if (const auto found = tiles.constFind(key); found != tiles.constEnd())
        return *found;
    if (tiles.size() > 512)
        tiles.clear();
    BoxTile tile;
    tile.corner = int(std::ceil((pt(key.cornerRadius) + pt(key.borderWidth)) * key.pixelRatio)) + 2;
    const int side = 2 * tile.corner + 1;
    tile.image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    tile.image.fill(Qt::transparent);
    {
        QPainter painter(&tile.image);
        painter.scale(key.pixelRatio, key.pixelRatio);
        drawBoxShape(painter, QRectF(0, 0, qreal(side) / key.pixelRatio, qreal(side) / key.pixelRatio), fill, border,
            key.borderWidth, key.cornerRadius);
    }
    tile.hasVisibleCenter = qAlpha(tile.image.pixel(tile.corner, tile.corner)) > 0;
    return *tiles.insert(key, std::move(tile));
}

// Draws the box from its tile when the painter maps whole points to whole device pixels;
// answers false (having drawn nothing) otherwise.
bool drawBoxFromTile(QPainter& painter, const QSize& size, const QColor& fill, const QColor& border,
    qreal borderWidth, qreal cornerRadius)
{
    // The whole mapping to device pixels (the pixel ratio of the device painted on, which need not be
    // the widget's own when it is grabbed or rendered elsewhere, and any offset).
    const QTransform device = painter.deviceTransform();
    const qreal ratio = device.m11();
    const int pixelRatio = int(std::lround(ratio));
    const auto whole = [](qreal value) { return std::abs(value - std::round(value)) < 1e-6; };
    if (device.type() > QTransform::TxScale || pixelRatio < 1 || !whole(ratio) || device.m22() != device.m11()
        || !whole(device.dx()) || !whole(device.dy()))
        return false;
    const BoxTileKey key { fill.rgba(), border.rgba(), borderWidth, cornerRadius, pixelRatio };
    const int corner = int(std::ceil((pt(cornerRadius) + pt(borderWidth)) * pixelRatio)) + 2;
    const int width = size.width() * pixelRatio;
    const int height = size.height() * pixelRatio;
    if (width < 2 * corner + 1 || height < 2 * corner + 1)
        return false;
    const BoxTile& tile = boxTile(key, fill, border);
    const int c = tile.corner;
    const int far = 2 * c + 1 - c; // where the far corners start in the tile
    const int innerWidth = width - 2 * c;
    const int innerHeight = height - 2 * c;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // From here on one unit is one device pixel.
    painter.scale(1.0 / ratio, 1.0 / ratio);
    const QImage& image = tile.image;
    const auto blit = [&](int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
        painter.drawImage(QRectF(x, y, w, h), image, QRectF(sx, sy, sw, sh));
    };
    blit(0, 0, c, c, 0, 0, c, c);
    blit(width - c, 0, c, c, far, 0, c, c);
    blit(0, height - c, c, c, 0, far, c, c);
    blit(width - c, height - c, c, c, far, far, c, c);
    blit(c, 0, innerWidth, c, c, 0, 1, c);
    blit(c, height - c, innerWidth, c, c, far, 1, c);
    blit(0, c, c, innerHeight, 0, c, c, 1);
    blit(width - c, c, c, innerHeight, far, c, c, 1);
    if (tile.hasVisibleCenter)
        blit(c, c, innerWidth, innerHeight, c, c, 1, 1);
    painter.restore();
    return true;
}

} // namespace

Box::Box(QWidget* parent)
    : QWidget(parent)
    , m_contentView(new QWidget(this))
{
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_contentView->installEventFilter(this);
}

void Box::setFillColor(const ColorRef& color)
{
    m_fillColor = color;
    update();
}

void Box::setBorderColor(const ColorRef& color)
{
    m_borderColor = color;
    update();
}

void Box::setBorderWidth(qreal width)
{
    m_borderWidth = width;
    update();
}

void Box::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void Box::setAlphaValue(qreal alpha)
{
    m_alphaValue = qBound(0.0, alpha, 1.0);
    if (m_alphaValue < 1) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(m_alphaValue);
    } else if (graphicsEffect()) {
        setGraphicsEffect(nullptr);
    }
}

void Box::setContentView(QWidget* view)
{
    if (view == m_contentView)
        return;
    delete m_contentView;
    m_contentView = view;
    if (view) {
        view->setParent(this);
        view->setGeometry(contentsRect());
        view->installEventFilter(this);
        view->show();
    }
    updateGeometry();
}

// The box asks for what its content asks for. It keeps no layout of its own: a layout above asks a
// widget's layout for heights directly, past the box's own width limit, while it asks a widget
// without one through `heightForWidth`, where the limit applies.
QSize Box::sizeHint() const
{
    if (!m_contentView)
        return QWidget::sizeHint();
    const QMargins margins = contentsMargins();
    const int width = std::min(m_contentView->sizeHint().width() + margins.left() + margins.right(), maximumWidth());
    return { width, hasHeightForWidth() ? heightForWidth(width) : m_contentView->sizeHint().height() + margins.top() + margins.bottom() };
}

QSize Box::minimumSizeHint() const
{
    if (!m_contentView)
        return QWidget::minimumSizeHint();
    return m_contentView->minimumSizeHint().grownBy(contentsMargins());
}

bool Box::hasHeightForWidth() const
{
    return m_contentView && m_contentView->hasHeightForWidth();
}

int Box::heightForWidth(int width) const
{
    if (!m_contentView)
        return QWidget::heightForWidth(width);
    const QMargins margins = contentsMargins();
    const int inner = std::min(width, maximumWidth()) - margins.left() - margins.right();
    return m_contentView->heightForWidth(inner) + margins.top() + margins.bottom();
}

void Box::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_contentView)
        m_contentView->setGeometry(contentsRect());
}

bool Box::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_contentView && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

void Box::paintEvent(QPaintEvent*)
{
    const QColor fill = m_fillColor.resolve();
    const QColor border = m_borderWidth > 0 ? m_borderColor.resolve() : QColor(Qt::transparent);
    // A box without a visible fill or border (an overlay waiting for a selection) draws nothing.
    if (fill.alpha() == 0 && border.alpha() == 0)
        return;
    QPainter painter(this);
    if (!drawBoxFromTile(painter, size(), fill, border, m_borderWidth, m_cornerRadius))
        drawBoxShape(painter, QRectF(rect()), fill, border, m_borderWidth, m_cornerRadius);
}


} // namespace Moxary
