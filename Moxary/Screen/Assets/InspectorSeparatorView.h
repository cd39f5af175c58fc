#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QWidget>

namespace Moxary {

// A one-point horizontal rule with side margins, 13 points tall plus an optional top margin; the
// line lies 6 points above the bottom edge.
class InspectorSeparatorView : public QWidget
{
    Q_OBJECT

public:
    InspectorSeparatorView(qreal topMargin, bool shouldDisplayLine, ColorRef color,
        qreal horizontalMargin, QWidget* parent = nullptr);

    qreal topMargin() const { return m_topMargin; }
    bool shouldDisplayLine() const { return m_shouldDisplayLine; }
    // The line in the view's coordinates; empty when none is drawn.
    QRectF lineRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_topMargin;
    bool m_shouldDisplayLine;
    ColorRef m_color;
    qreal m_horizontalMargin;
};

} // namespace Moxary
