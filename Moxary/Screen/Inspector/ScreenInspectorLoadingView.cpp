/*
 * Draws a loading row of seven small shapes that bounce one after another in a repeating wave. The
 * kind picks the forms and colours; for the assets kind, the last shape also spins now and then.
 * One endless animation provides the clock: lift and rotation turn its elapsed seconds into each
 * shape's offset and angle. Showing the view restarts the clock, and hiding it stops the clock.
 */
#include "ScreenInspectorLoadingView.h"

#include <Moxary/Views/Kit/Points.h>

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace Moxary {

namespace {

const QColor shapeColors[] = { { 254, 207, 51 }, { 253, 189, 57 }, { 246, 152, 51 }, { 238, 103, 35 },
    { 200, 207, 45 }, { 13, 207, 218 }, { 65, 155, 249 } };

// Every form fits a 6 by 6 box from the origin except the pentagon. The pentagon spans a 7 by 7
// box, with its first vertex at the top (angle minus a half pi).
QPainterPath shapePath(ScreenInspectorLoadingView::Shape::Form form)
{
    using Form = ScreenInspectorLoadingView::Shape::Form;
    QPainterPath path;
    switch (form) {
    case Form::circle:
        path.addEllipse(QRectF(0, 0, 6, 6));
        break;
    case Form::rectangle:
        path.addRect(QRectF(0, 0, 6, 6));
        break;
    case Form::triangleUp:
        path.moveTo(0, 6), path.lineTo(6, 6), path.lineTo(3, 0), path.closeSubpath();
        break;
    case Form::triangleDown:
        path.moveTo(0, 0), path.lineTo(6, 0), path.lineTo(3, 6), path.closeSubpath();
        break;
    case Form::pentagon:
        for (int i = 0; i < 5; ++i) {
            const double angle = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / 5;
            const QPointF point(3.5 + 3.5 * std::cos(angle), 3.5 + 3.5 * std::sin(angle));
            i == 0 ? path.moveTo(point) : path.lineTo(point);
        }
        path.closeSubpath();
        break;
    }
    return path;
}

} // namespace

ScreenInspectorLoadingView::ScreenInspectorLoadingView(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_shapes(shapes(kind))
    , m_rotationRoundCount(QRandomGenerator::global()->bounded(1, 6))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("loadingView"));
    // One endless clock drives every shape, so leaving and re-entering never doubles the motion.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    // The animation runs an hour per loop and loops forever. Its values are ignored; each tick
    // only triggers a repaint.
    m_animation->setDuration(3600 * 1000);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

std::vector<ScreenInspectorLoadingView::Shape> ScreenInspectorLoadingView::shapes(Kind kind)
{
    using Form = Shape::Form;
    std::vector<Shape> result;
    // Only the assets kind mixes forms; the colours kind gives seven palette circles, and the
    // used-in-screens kind gives seven circles of one colour.
    const Form assets[] = { Form::rectangle, Form::circle, Form::triangleUp, Form::circle, Form::rectangle,
        Form::pentagon, Form::triangleDown };
    for (int i = 0; i < 7; ++i) {
        switch (kind) {
        case Kind::colors:
            result.push_back({ Form::circle, shapeColors[i] });
            break;
        case Kind::assets:
            result.push_back({ assets[i], shapeColors[i] });
            break;
        case Kind::componentUsedInScreens:
            result.push_back({ Form::circle, QColor(237, 236, 237) });
            break;
        }
    }
    return result;
}

bool ScreenInspectorLoadingView::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

double ScreenInspectorLoadingView::lift(int index, double seconds)
{
    // Each shape starts its bounce one step after the one before and bounces once per wave.
    const double wave = stepSeconds * 7;
    // Shape i starts i steps late and then repeats every seven steps. It rises during the first
    // step of each wave, falls during the second, and rests for five. At half a step, progress 0.5
    // eases to 0.5, so the lift is 1.5 of the peak 3.
    const double local = seconds - index * stepSeconds;
    if (local < 0)
        return 0;
    const double phase = std::fmod(local, wave);
    if (phase >= 2 * stepSeconds)
        return 0;
    const double progress = phase < stepSeconds ? phase / stepSeconds : 2 - phase / stepSeconds;
    return 3 * QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(progress);
}

double ScreenInspectorLoadingView::rotation(double seconds) const
{
    if (m_kind != Kind::assets)
        return 0;
    const double wave = stepSeconds * 7;
    // With m_rotationRoundCount between 1 and 5, the spin starts when the last shape (index 6)
    // begins its bounce in that round's wave. It then spins 360 degrees over two steps, once every
    // that many waves. For a count of 3, it starts at step 20 and repeats every 21 steps.
    const double start = 6 * stepSeconds + wave * (m_rotationRoundCount - 1);
    if (seconds < start)
        return 0;
    const double phase = std::fmod(seconds - start, wave * m_rotationRoundCount);
    return phase < 2 * stepSeconds ? 360 * phase / (2 * stepSeconds) : 0;
}

QSize ScreenInspectorLoadingView::sizeHint() const
{
    // The width is seven shapes at the pentagon's width of 7 plus six gaps of 18, which is 157.
    return { 7 * 7 + 6 * 18, ptInt(186) };
}

void ScreenInspectorLoadingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Entering a window again restarts the wave from the first shape.
    m_animation->stop();
    m_animation->start();
}

void ScreenInspectorLoadingView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_animation->stop();
}

void ScreenInspectorLoadingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // While stopped, the clock reads zero, so every lift and rotation is zero and the row sits
    // still.
    const double seconds = isAnimating() ? m_animation->currentTime() / 1000.0 : 0;
    const double rowWidth = 6.0 * m_shapes.size() + 18.0 * (m_shapes.size() - 1);
    double x = (width() - rowWidth) / 2;
    for (std::size_t i = 0; i < m_shapes.size(); ++i) {
        const auto& shape = m_shapes[i];
        const double side = shape.form == Shape::Form::pentagon ? 7 : 6;
        painter.save();
        // The origin moves to the shape's centre, raised by its lift, so the rotation turns the
        // shape about its own centre. Moving back by half the side then places the path's top-left
        // corner.
        painter.translate(x + side / 2, height() / 2.0 - lift(int(i), seconds));
        if (i + 1 == m_shapes.size())
            painter.rotate(rotation(seconds));
        painter.translate(-side / 2, -side / 2);
        painter.setBrush(shape.color);
        painter.drawPath(shapePath(shape.form));
        painter.restore();
        x += 6 + 18;
    }
}

} // namespace Moxary
