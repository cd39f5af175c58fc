/*
 * Shows a layer's constraints as a small animated diagram next to a sentence that describes them.
 * The view builds a LayerConstraintsExample from the constraints. The diagram reads the box it
 * draws through a callback to exampleRect(), which maps the example's rect at the current progress
 * into widget units. animateExample() drives progress from 0 to 1 once at construction and again
 * each time the pointer enters the diagram, but only when no run is active and the example
 * animates.
 */
#include "InspectorLayerConstraintsView.h"

#include "LayerConstraintsDescription.h"

#include <Moxary/Foundation/AttributedString.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/Motion.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Quendle/LayerConstraints.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <functional>

namespace Moxary {

namespace {

// Shared by the pin bars and the fixed-size edges.
const QColor highlightOrange(238, 103, 35);

// A chevron of 8 by 5 points whose tip, at `tip`, points in `direction`.
void drawChevron(QPainter& painter, LayerConstraintsExample::Direction direction, const QPointF& tip)
{
    using Direction = LayerConstraintsExample::Direction;
    const qreal half = pt(4);
    const qreal depth = pt(5);
    // The chevron is two arms, from a and from b, meeting at the tip. For up, with the tip at (10,
    // 10) and a point as one unit, a is (6, 15) and b is (14, 15), so the arms open downwards and
    // the tip points up.
    QPointF a, b;
    switch (direction) {
    case Direction::up:
        a = tip + QPointF(-half, depth);
        b = tip + QPointF(half, depth);
        break;
    case Direction::down:
        a = tip + QPointF(-half, -depth);
        b = tip + QPointF(half, -depth);
        break;
    case Direction::left:
        a = tip + QPointF(depth, -half);
        b = tip + QPointF(depth, half);
        break;
    case Direction::right:
        a = tip + QPointF(-depth, -half);
        b = tip + QPointF(-depth, half);
        break;
    }
    QPainterPath path(a);
    path.lineTo(tip);
    path.lineTo(b);
    painter.drawPath(path);
}

// Where a chevron's tip lies: 2 points from the side it belongs to, inside the box when the side
// grows (pointing away from the box) and outside it when the side shrinks (pointing at it).
QPointF chevronTip(const LayerConstraintsExample::Chevron& chevron, const QRectF& box)
{
    using Direction = LayerConstraintsExample::Direction;
    const qreal gap = pt(LayerConstraintsExample::chevronGap);
    const bool vertical = chevron.direction == Direction::up || chevron.direction == Direction::down;
    const qreal side = vertical ? (chevron.atMinSide ? box.top() : box.bottom())
                                : (chevron.atMinSide ? box.left() : box.right());
    // Moving inwards is +1 from the min side and −1 from the max side. For an up chevron at the
    // min side and inside, the tip lies the gap below the box's top edge, centred horizontally.
    const qreal inwards = chevron.atMinSide ? 1 : -1;
    const qreal along = side + (chevron.inside ? inwards : -inwards) * gap;
    return vertical ? QPointF(box.center().x(), along) : QPointF(along, box.center().y());
}

class ConstraintDiagram : public QWidget
{
public:
    // The box comes through a callback so that every paint sees the current animation progress.
    ConstraintDiagram(const LayerConstraintsExample& example, std::function<QRectF()> box)
        : m_example(example)
        , m_box(std::move(box))
    {
        setObjectName(QStringLiteral("constraintDiagram"));
        setFixedSize(ptSize(LayerConstraintsExample::gridSize, LayerConstraintsExample::gridSize));
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF grid(rect());
        painter.fillRect(grid, Colors::backgroundColor().resolve());
        const QColor line = Colors::controlBackgroundColor().resolve();
        painter.setPen(QPen(line, 2));
        // The rect is inset by 1 so the outer half of the 2-wide border is not cut off at the
        // widget's edge.
        painter.drawRect(grid.adjusted(1, 1, -1, -1));
        painter.setPen(QPen(line, 1));
        painter.drawLine(QPointF(grid.left(), grid.center().y()), QPointF(grid.right(), grid.center().y()));
        painter.drawLine(QPointF(grid.center().x(), grid.top()), QPointF(grid.center().x(), grid.bottom()));

        const QRectF box = m_box();
        painter.setPen(QPen(Colors::labelColor().resolve(), 2));
        painter.drawRect(box.adjusted(1, 1, -1, -1));

        // The pin bars run from just inside the grid to the box.
        const qreal midX = box.center().x();
        const qreal midY = box.center().y();
        // Each pin bar is 1 unit wide, centred on the box's middle, and stops 1 unit short of the
        // grid's edge.
        if (m_example.vertical.pinnedToMin)
            painter.fillRect(QRectF(midX - 0.5, grid.top() + 1, 1, box.top() - grid.top() - 1), highlightOrange);
        if (m_example.vertical.pinnedToMax)
            painter.fillRect(QRectF(midX - 0.5, box.bottom(), 1, grid.bottom() - 1 - box.bottom()), highlightOrange);
        if (m_example.horizontal.pinnedToMin)
            painter.fillRect(QRectF(grid.left() + 1, midY - 0.5, box.left() - grid.left() - 1, 1), highlightOrange);
        if (m_example.horizontal.pinnedToMax)
            painter.fillRect(QRectF(box.right(), midY - 0.5, grid.right() - 1 - box.right(), 1), highlightOrange);

        // A fixed size shows as heavy edges across it: a fixed height on the top and bottom, a
        // fixed width on the left and right.
        painter.setPen(QPen(highlightOrange, 4));
        if (m_example.vertical.isFixed) {
            painter.drawLine(box.topLeft(), box.topRight());
            painter.drawLine(box.bottomLeft(), box.bottomRight());
        }
        if (m_example.horizontal.isFixed) {
            painter.drawLine(box.topLeft(), box.bottomLeft());
            painter.drawLine(box.topRight(), box.bottomRight());
        }

        // Antialiasing is switched on only here, so the grid, bars and edges above stay crisp and
        // only the chevrons are smoothed.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Colors::labelColor().resolve(), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const auto& chevron : m_example.chevrons)
            drawChevron(painter, chevron.direction, chevronTip(chevron, box));
    }

private:
    // This is a reference, not a copy. The example is the view's own member and must stay alive
    // whenever the diagram paints.
    const LayerConstraintsExample& m_example;
    std::function<QRectF()> m_box;
};

} // namespace

InspectorLayerConstraintsView::InspectorLayerConstraintsView(
    const Quendle::LayerConstraints& constraints, QWidget* parent)
    : QWidget(parent)
    , m_example(LayerConstraintsExample::make(constraints))
    , m_diagram(new ConstraintDiagram(m_example, [this] { return exampleRect(); }))
    , m_descriptionLabel(makeLabel(systemFont(13, QFont::Medium), Colors::secondaryLabelColor()))
{
    setObjectName(QStringLiteral("inspectorLayerConstraints"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_descriptionLabel->setObjectName(QStringLiteral("description"));
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The sentence takes the height beside the diagram and wraps within its width.
    m_descriptionLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    AttributedString sentence;
    for (const auto& run : layerConstraintsDescription(constraints)) {
        TextAttributes attributes;
        attributes.font = systemFont(13, QFont::Medium);
        // Emphasised runs get the primary label colour. The other runs set no foreground of their
        // own.
        if (run.emphasised)
            attributes.foregroundColor = Colors::labelColor().resolve();
        sentence.append(AttributedString(run.text, attributes));
    }
    m_descriptionLabel->setAttributedText(sentence);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ptInt(12), ptInt(12), ptInt(12), ptInt(12));
    layout->setSpacing(ptInt(12));
    // Top alignment keeps the fixed-size diagram at the top while the sentence beside it wraps.
    layout->addWidget(m_diagram, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, ptInt(8), 0, ptInt(8));
    texts->addWidget(m_descriptionLabel, 1);
    layout->addLayout(texts, 1);

    m_diagram->installEventFilter(this);
    // The example plays once on creation.
    animateExample();
}

QRectF InspectorLayerConstraintsView::exampleRect() const
{
    const QRectF box = m_example.rect(m_progress);
    // The example's rect is in points, so each value is converted with pt to match the diagram's
    // fixed size, which is also set in points.
    return QRectF(pt(box.x()), pt(box.y()), pt(box.width()), pt(box.height()));
}

bool InspectorLayerConstraintsView::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the diagram lets a running animation finish; only entering starts one.
    if (watched == m_diagram && event->type() == QEvent::Enter)
        animateExample();
    return QWidget::eventFilter(watched, event);
}

void InspectorLayerConstraintsView::animateExample()
{
    // A run in progress is not restarted, and an example that does not animate never starts one.
    if (m_animation || !m_example.animates())
        return;
    // Resetting to 0 snaps the box back to its starting rect before the new run begins.
    m_progress = 0;
    const int duration = Motion::durationMs(1000);
    // With a zero duration the box goes straight to its end state.
    if (duration == 0) {
        m_progress = 1;
        m_diagram->update();
        return;
    }
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(duration);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1, 1));
    m_animation->setEasingCurve(curve);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        m_diagram->update();
    });
    // The example keeps its animated size until the next run snaps it back.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_progress = 1;
        // deleteLater is used because this runs inside the animation's own finished signal.
        // Clearing m_animation lets the next Enter start a new run.
        m_animation->deleteLater();
        m_animation = nullptr;
        m_diagram->update();
    });
    m_animation->start();
}

QSize InspectorLayerConstraintsView::sizeHint() const
{
    // The fixed 120-point height matches the Fixed vertical size policy.
    return { QWidget::sizeHint().width(), ptInt(120) };
}

} // namespace Moxary
