#pragma once

#include "GridPatternViewDelegate.h"

#include <Moxary/Views/Kit/ColorRef.h>

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace Moxary {

// The clip view of the zoomable canvases (the screen viewer, the flow board): it shows a part of a
// document view, keeps a document smaller than itself centred, and paints a pattern of small
// square dots behind the document, leaving out the document's own area shrunk by a margin.
//
// Coordinates: the document view sits at the document origin; boundsOrigin() is the document point
// shown at the view's top-left corner (negative while a small document is centred). The owner
// scrolls with setProposedOrigin() and tells the view the canvas magnification; without a delegate
// the dots double in spacing and size at a magnification of 0.5 or less.
class GridPatternView : public QWidget
{
    Q_OBJECT

public:
    // No background colour paints the application background.
    GridPatternView(qreal patternLength, qreal documentViewMargin,
        std::optional<ColorRef> gridBackgroundColor, QWidget* parent = nullptr);

    void setDelegate(GridPatternViewDelegate* delegate)
    {
        m_delegate = delegate;
        update();
    }
    GridPatternViewDelegate* delegate() const { return m_delegate; }

    void setDocumentView(QWidget* documentView);
    QWidget* documentView() const { return m_documentView; }
    void setMagnification(qreal magnification);
    qreal magnification() const { return m_magnification; }

    // Scrolls to a proposed origin; the view constrains it (see constrainBoundsOrigin()).
    void setProposedOrigin(const QPointF& origin);
    QPointF boundsOrigin() const { return m_boundsOrigin; }
    // The origin actually shown for a proposed rectangle of this view's size: kept inside the
    // document, and in each direction in which the document is smaller than the view, the origin
    // that centres it (rounded half away from zero).
    QPointF constrainBoundsOrigin(const QRectF& proposed) const;

    // The dots of one paint, in document coordinates.
    std::vector<QRectF> dotRects() const;

    qreal patternLength() const { return m_patternLength; }
    qreal documentViewMargin() const { return m_documentViewMargin; }
    const ColorRef& dotColor() const { return m_dotColor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeDocument();

    QPointer<GridPatternViewDelegate> m_delegate;
    const qreal m_patternLength;
    const ColorRef m_dotColor;
    const qreal m_documentViewMargin;
    const std::optional<ColorRef> m_gridBackgroundColor;
    QPointer<QWidget> m_documentView;
    qreal m_magnification = 1;
    QPointF m_proposedOrigin;
    QPointF m_boundsOrigin;
};

} // namespace Moxary
