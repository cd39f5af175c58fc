#pragma once

#include <QWidget>

namespace Moxary {

// The grip on the edge of a resizable board element: two short parallel lines (vertical for a
// horizontal resize, horizontal for a vertical one), each a third of a 3 × 12 grip, scaled by the
// board's magnification, with a margin on both sides along the resize axis. The owner hit-tests it
// and resizes; after changing the magnification or margin it calls `updateSizeConstraints()`.
class ResizeIndicatorView : public QWidget
{
    Q_OBJECT
public:
    enum class Orientation { horizontal, vertical };

    explicit ResizeIndicatorView(Orientation orientation, QWidget* parent = nullptr);

    Orientation orientation() const { return m_orientation; }
    qreal magnification() const { return m_magnification; }
    void setMagnification(qreal magnification) { m_magnification = magnification; }
    qreal orientationMargin() const { return m_orientationMargin; }
    void setOrientationMargin(qreal margin) { m_orientationMargin = margin; }

    // Takes the magnification and margin into the grip's size and place.
    void updateSizeConstraints();

    // The grip in the view: its end sits margin × magnification inside the view's right (or
    // bottom) edge, centred across.
    QRectF gripRect() const;
    // How far the grip ends inside the view's end edge (negative).
    qreal endConstant() const { return m_endConstant; }

    // Along the resize axis (3 + 2 × margin) × magnification; across it no preference.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Orientation m_orientation;
    qreal m_magnification = 1;
    qreal m_orientationMargin = 6;
    QSizeF m_gripSize;
    qreal m_endConstant = 0;
};

} // namespace Moxary
