/*
 * Implements the gallery's plain coloured panel and its caption helpers. The panel keeps its
 * colour as a reference and resolves it on every paint, so a change of appearance needs only a
 * repaint to show. The caption is measured with the widget's font metrics and drawn vertically
 * centred, inset 8 pixels from the left.
 */
#include "GalleryPanel.h"

#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QApplication>
#include <QPainter>

namespace Moxary::Gallery {

Label* caption(const QString& text, QWidget* parent)
{
    return caption(text, parent, Colors::labelColor());
}

Label* caption(const QString& text, QWidget* parent, const ColorRef& color)
{
    auto* label = makeLabel(QApplication::font(), color, parent);
    label->setPlainText(text);
    return label;
}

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
    // With no caption, the panel defers to QWidget, which consults any layout it has.
    if (m_caption.isEmpty())
        return QWidget::minimumSizeHint();
    // The 16 covers the 8-pixel left inset that paintEvent draws at, plus as much again; a caption
    // 100 pixels wide asks for 116 by one line of height.
    return { fontMetrics().horizontalAdvance(m_caption) + 16, fontMetrics().height() };
}

QSize GalleryPanel::sizeHint() const
{
    // A page or area with a layout asks it; a caption panel is as big as its caption.
    return layout() ? QWidget::sizeHint() : minimumSizeHint();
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
