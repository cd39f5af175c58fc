/*
 * Draws the tree lines between a parent card and its children as one painter path. The cell
 * ignores the mouse, so clicks reach the cards beneath it. Points arrive measured from the bottom
 * and are flipped against the cell's height when painting. Clearing the nodes on reuse leaves the
 * cell blank until setConnection is called again.
 */
#include "StyleguideConnectionsCell.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Moxary {

StyleguideConnectionsCell::StyleguideConnectionsCell(QWidget* parent)
    : CollectionViewCell(parent)
    , m_color(0, 0, 0, 40)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StyleguideConnectionsCell::setConnection(QPointF root, std::vector<QPointF> nodes, qreal barHeightFromBottom)
{
    m_root = root;
    m_nodes = std::move(nodes);
    m_barHeight = barHeightFromBottom;
    update();
}

void StyleguideConnectionsCell::setLineColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void StyleguideConnectionsCell::prepareForReuse()
{
    m_nodes.clear();
}

void StyleguideConnectionsCell::paintEvent(QPaintEvent*)
{
    if (m_nodes.empty())
        return;
    // The layout measures from the bottom up; widgets measure from the top down.
    const qreal h = height();
    // Clamping keeps the bar inside the cell: at height 100 a bar height of 24 puts the bar at y
    // 76, while a bar height of 130 would give -30 and is pinned to 0.
    const qreal barY = std::clamp(h - m_barHeight, 0.0, h);
    QPainterPath path;
    path.moveTo(m_root.x(), h - m_root.y());
    path.lineTo(m_root.x(), barY);
    qreal left = m_root.x();
    qreal right = m_root.x();
    for (const QPointF& node : m_nodes) {
        left = std::min(left, node.x());
        right = std::max(right, node.x());
        path.moveTo(node.x(), barY);
        path.lineTo(node.x(), h - node.y());
    }
    // The bar spans from the leftmost to the rightmost point, the root included, so a single child
    // off to one side still meets the stem.
    path.moveTo(left, barY);
    path.lineTo(right, barY);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color, 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawPath(path);
}

} // namespace Moxary
