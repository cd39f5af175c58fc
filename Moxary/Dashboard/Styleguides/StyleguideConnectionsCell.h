#pragma once

#include <Moxary/Views/Collection/CollectionViewCell.h>

#include <QColor>
#include <QPointF>

#include <vector>

namespace Moxary {

// The lines from a parent styleguide's card down to its children: a stem from the parent, a bar
// across at `barHeightFromBottom` above the children, and a drop to each child.
class StyleguideConnectionsCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit StyleguideConnectionsCell(QWidget* parent = nullptr);

    // Points in the cell: the parent's at the top, the children's at the bottom.
    void setConnection(QPointF root, std::vector<QPointF> nodes, qreal barHeightFromBottom);
    void setLineColor(const QColor& color);
    const QColor& lineColor() const { return m_color; }
    bool hasLines() const { return !m_nodes.empty(); }

    void prepareForReuse() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF m_root;
    std::vector<QPointF> m_nodes;
    qreal m_barHeight = 24;
    QColor m_color;
};

} // namespace Moxary
