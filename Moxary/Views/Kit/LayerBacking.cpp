/*
 * Paints a rounded background under a widget from an event filter it installs on that widget, so
 * the fill lands before the widget's own painting. A widget has at most one backing, found again
 * by its object name among the widget's direct children. The setters only store the value and
 * request a repaint.
 */
#include "LayerBacking.h"

#include "Points.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace Moxary {

LayerBacking::LayerBacking(QWidget* widget)
    : QObject(widget)
    , m_widget(widget)
{
    setObjectName(QStringLiteral("layerBacking"));
    // The backing is a child of the widget, so it is deleted along with it.
    widget->installEventFilter(this);
}

LayerBacking* LayerBacking::of(const QWidget* widget)
{
    return widget ? widget->findChild<LayerBacking*>(QStringLiteral("layerBacking"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

LayerBacking* LayerBacking::ensure(QWidget* widget)
{
    if (auto* existing = of(widget))
        return existing;
    return new LayerBacking(widget);
}

void LayerBacking::setBackgroundColor(std::optional<ColorRef> color)
{
    m_backgroundColor = std::move(color);
    m_widget->update();
}

void LayerBacking::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    m_widget->update();
}

bool LayerBacking::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs inside the widget's paint event, before the widget draws over it.
    if (watched == m_widget && event->type() == QEvent::Paint && m_backgroundColor) {
        QPainter painter(m_widget);
        painter.setRenderHint(QPainter::Antialiasing, m_cornerRadius > 0);
        QPainterPath path;
        path.addRoundedRect(QRectF(m_widget->rect()), pt(m_cornerRadius), pt(m_cornerRadius));
        painter.fillPath(path, m_backgroundColor->resolve());
    }
    // Returning false lets the paint event go on to the widget, which then draws over the fill.
    return false;
}

} // namespace Moxary
