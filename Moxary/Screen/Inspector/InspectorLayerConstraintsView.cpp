#include "InspectorLayerConstraintsView.h"

#include "LayerConstraintsDescription.h"

#include <Moxary/Foundation/AttributedString.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Quendle/LayerConstraints.h>

#include <QHBoxLayout>
#include <QPainter>

namespace Moxary {

namespace {

const QColor highlightOrange(238, 103, 35);

bool isPinned(const std::optional<bool>& value)
{
    return value.value_or(false);
}

class ConstraintDiagram : public QWidget
{
public:
    explicit ConstraintDiagram(const Quendle::LayerConstraints& constraints)
        : m_horizontal(constraints.horizontal)
        , m_vertical(constraints.vertical)
    {
        setObjectName(QStringLiteral("constraintDiagram"));
        setFixedSize(ptSize(96, 96));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF grid = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor line = Colors::tertiaryLabelColor().resolve();
        painter.setPen(QPen(line, 1));
        painter.drawRect(grid);
        for (int i = 1; i < 4; ++i) {
            painter.drawLine(QPointF(grid.left() + grid.width() * i / 4, grid.top()),
                QPointF(grid.left() + grid.width() * i / 4, grid.bottom()));
            painter.drawLine(QPointF(grid.left(), grid.top() + grid.height() * i / 4),
                QPointF(grid.right(), grid.top() + grid.height() * i / 4));
        }

        const QRectF example = exampleRect(grid);
        painter.fillRect(example, Colors::controlBackgroundColor().resolve());
        painter.setPen(QPen(Colors::labelColor().resolve(), 1));
        painter.drawRect(example);

        painter.setPen(QPen(highlightOrange, 1));
        const qreal midX = example.center().x();
        const qreal midY = example.center().y();
        if (isPinned(m_vertical.pinnedToMinEdge))
            painter.drawLine(QPointF(midX, grid.top() + 1), QPointF(midX, example.top()));
        if (isPinned(m_vertical.pinnedToMaxEdge))
            painter.drawLine(QPointF(midX, example.bottom()), QPointF(midX, grid.bottom() - 1));
        if (isPinned(m_horizontal.pinnedToMinEdge))
            painter.drawLine(QPointF(grid.left() + 1, midY), QPointF(example.left(), midY));
        if (isPinned(m_horizontal.pinnedToMaxEdge))
            painter.drawLine(QPointF(example.right(), midY), QPointF(grid.right() - 1, midY));

        // Fixed sizes show as heavy edges across the fixed dimension.
        painter.setPen(QPen(highlightOrange, 2));
        if (m_horizontal.sizingMode == Quendle::LayerConstraints::SizingMode::fixed) {
            painter.drawLine(example.topLeft(), example.topRight());
            painter.drawLine(example.bottomLeft(), example.bottomRight());
        }
        if (m_vertical.sizingMode == Quendle::LayerConstraints::SizingMode::fixed) {
            painter.drawLine(example.topLeft(), example.bottomLeft());
            painter.drawLine(example.topRight(), example.bottomRight());
        }
    }

private:
    // Pinned on both sides, the example stretches 8 points from each; otherwise it keeps the
    // size its sizing mode gives and sits against its pinned side.
    static std::pair<qreal, qreal> span(const Quendle::LayerConstraints::Constraint& constraint, qreal start, qreal end)
    {
        const bool min = isPinned(constraint.pinnedToMinEdge);
        const bool max = isPinned(constraint.pinnedToMaxEdge);
        if (min && max)
            return { start + 8, end - 8 };
        const qreal length = constraint.sizingMode == Quendle::LayerConstraints::SizingMode::fixed ? 32 : 48;
        if (min)
            return { start + 8, start + 8 + length };
        if (max)
            return { end - 8 - length, end - 8 };
        const qreal middle = (start + end) / 2;
        return { middle - length / 2, middle + length / 2 };
    }

    QRectF exampleRect(const QRectF& grid) const
    {
        const auto [left, right] = span(m_horizontal, grid.left(), grid.right());
        const auto [top, bottom] = span(m_vertical, grid.top(), grid.bottom());
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }

    Quendle::LayerConstraints::Constraint m_horizontal;
    Quendle::LayerConstraints::Constraint m_vertical;
};

} // namespace

InspectorLayerConstraintsView::InspectorLayerConstraintsView(
    const Quendle::LayerConstraints& constraints, QWidget* parent)
    : QWidget(parent)
    , m_diagram(new ConstraintDiagram(constraints))
    , m_descriptionLabel(makeLabel(systemFont(13), Colors::secondaryLabelColor()))
{
    setObjectName(QStringLiteral("inspectorLayerConstraints"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_descriptionLabel->setObjectName(QStringLiteral("description"));
    m_descriptionLabel->setWordWrap(true);
    AttributedString sentence;
    for (const auto& run : layerConstraintsDescription(constraints)) {
        TextAttributes attributes;
        attributes.font = systemFont(13, run.emphasised ? QFont::DemiBold : QFont::Normal);
        sentence.append(AttributedString(run.text, attributes));
    }
    m_descriptionLabel->setAttributedText(sentence);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ptInt(12), ptInt(12), ptInt(12), ptInt(12));
    layout->setSpacing(ptInt(12));
    layout->addWidget(m_diagram, 0, Qt::AlignTop);
    layout->addWidget(m_descriptionLabel, 1);
}

QSize InspectorLayerConstraintsView::sizeHint() const
{
    return { QWidget::sizeHint().width(), ptInt(120) };
}

} // namespace Moxary
