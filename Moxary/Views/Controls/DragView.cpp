/*
 * Sizes itself to its image's natural size and paints the image stretched over its whole
 * rectangle. It accepts every press and emits `pressed` with the press position in its own
 * coordinates.
 */
#include "DragView.h"

#include <Moxary/Views/Kit/AppImages.h>

#include <QMouseEvent>
#include <QPainter>

namespace Moxary {

DragView::DragView(const QString& imageName, std::optional<ColorRef> tint, QWidget* parent)
    : FocusView(parent)
    , m_imageName(imageName)
    , m_tint(std::move(tint))
{ }

void DragView::setImage(const QString& imageName, std::optional<ColorRef> tint)
{
    m_imageName = imageName;
    m_tint = std::move(tint);
    // The size hint follows the image, so layouts must ask again.
    updateGeometry();
    update();
}

QSize DragView::sizeHint() const
{
    return AppImages::naturalSize(m_imageName).toSize();
}

void DragView::mousePressEvent(QMouseEvent* event)
{
    // The owner starts the drag; nothing behind the handle sees the press.
    event->accept();
    Q_EMIT pressed(event->position());
}

void DragView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    std::optional<ColorRef> tint;
    // The tint is resolved on every paint and passed on as a fixed colour.
    if (m_tint)
        tint = ColorRef(m_tint->resolve());
    // A null source rectangle draws the whole pixmap.
    painter.drawPixmap(QRectF(rect()),
        AppImages::pixmap(m_imageName, size(), devicePixelRatioF(), tint), QRectF());
}

} // namespace Moxary
