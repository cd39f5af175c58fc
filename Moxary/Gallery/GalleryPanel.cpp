#include "GalleryPanel.h"

#include <Moxary/Views/Kit/NamedColors.h>

#include <QPainter>

namespace Moxary::Gallery {

GalleryPanel::GalleryPanel(QWidget* parent, QString caption)
    : GalleryPanel(Colors::backgroundColor(), std::move(caption), parent)
{ }

GalleryPanel::GalleryPanel(ColorRef color, QString caption, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color))
    , m_caption(std::move(caption))
{ }

QSize GalleryPanel::minimumSizeHint() const
{
    if (m_caption.isEmpty())
        return QWidget::minimumSizeHint();
    return { fontMetrics().horizontalAdvance(m_caption) + 16, fontMetrics().height() };
}

void GalleryPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color.resolve());
    if (m_caption.isEmpty())
        return;
    painter.setPen(Colors::labelColor().resolve());
    painter.drawText(rect().adjusted(8, 0, 0, 0), Qt::AlignVCenter, m_caption);
}

} // namespace Moxary::Gallery
