#include "GridPatternView.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Moxary {

namespace {

// The first grid position of a run that starts at v: the grid passes through the positions
// congruent to the margin modulo the spacing. fmod keeps the sign of its first operand, so the
// three cases cover starts before and after zero.
qreal gridStart(qreal v, qreal margin, qreal spacing)
{
    const qreal r = std::fmod(margin, spacing);
    const qreal f = std::fmod(spacing - r, spacing);
    if (v <= -f)
        return v - std::fmod(v + f, spacing);
    if (r <= 0)
        return v + spacing - std::fmod(v, spacing);
    return v + r - std::fmod(v, spacing);
}

// start + i × spacing while below end, computed by multiplication so that no error accumulates.
template <typename Visit> void run(qreal start, qreal end, qreal spacing, Visit visit)
{
    for (int i = 0;; ++i) {
        const qreal value = start + i * spacing;
        if (!(value < end))
            return;
        visit(value);
    }
}

} // namespace

GridPatternView::GridPatternView(qreal patternLength, qreal documentViewMargin,
    std::optional<ColorRef> gridBackgroundColor, QWidget* parent)
    : QWidget(parent)
    , m_patternLength(patternLength)
    , m_dotColor(Colors::separatorColor())
    , m_documentViewMargin(documentViewMargin)
    , m_gridBackgroundColor(std::move(gridBackgroundColor))
{ }

void GridPatternView::setDocumentView(QWidget* documentView)
{
    if (m_documentView)
        m_documentView->removeEventFilter(this);
    m_documentView = documentView;
    if (documentView) {
        documentView->setParent(this);
        documentView->installEventFilter(this);
        documentView->show();
    }
    placeDocument();
}

void GridPatternView::setMagnification(qreal magnification)
{
    m_magnification = magnification;
    update();
}

void GridPatternView::setProposedOrigin(const QPointF& origin)
{
    m_proposedOrigin = origin;
    placeDocument();
}

QPointF GridPatternView::constrainBoundsOrigin(const QRectF& proposed) const
{
    if (!m_documentView)
        return proposed.topLeft();
    const QSizeF document = m_documentView->size();
    const auto constrain = [](qreal origin, qreal visible, qreal length) {
        if (length < visible)
            return std::round((visible - length) * -0.5); // std::round rounds halves away from 0
        return std::clamp(origin, qreal(0), length - visible);
    };
    return { constrain(proposed.x(), proposed.width(), document.width()),
        constrain(proposed.y(), proposed.height(), document.height()) };
}

void GridPatternView::placeDocument()
{
    m_boundsOrigin = constrainBoundsOrigin(QRectF(m_proposedOrigin, QSizeF(size())));
    if (m_documentView)
        m_documentView->move((-m_boundsOrigin).toPoint());
    update();
}

std::vector<QRectF> GridPatternView::dotRects() const
{
    std::vector<QRectF> dots;
    if (!m_documentView)
        return dots;
    const QSizeF documentSize = m_documentView->size();
    const qreal margin = m_documentViewMargin;
    QRectF area(0, 0, std::ceil(documentSize.width()), std::ceil(documentSize.height()));
    area.adjust(margin, margin, -margin, -margin);
    // An inset that leaves nothing, or an empty document, means no pattern at all.
    if (area.width() < 0 || area.height() < 0 || (area.width() == 0 && area.height() == 0))
        return dots;
    qreal spacing = m_patternLength;
    QSizeF dot = ptSizeF(2, 2);
    if (m_delegate) {
        spacing = m_delegate->gridPatternLength();
        dot = m_delegate->gridDotSize();
    } else if (m_magnification <= 0.5) {
        spacing = 2 * m_patternLength;
        dot = ptSizeF(4, 4);
    }
    // A spacing of zero would never end a run; draw no pattern rather than hang.
    if (!(spacing > 0))
        return dots;
    const QRectF bounds(m_boundsOrigin, QSizeF(size()));
    const qreal x0 = gridStart(bounds.left(), margin, spacing);
    const qreal y0 = gridStart(bounds.top(), margin, spacing);
    const qreal xEnd = bounds.left() + bounds.width();
    const qreal yEnd = bounds.top() + bounds.height();
    const auto add = [&](qreal x, qreal y) { dots.emplace_back(QPointF(x, y), dot); };
    if (margin == 0) {
        run(x0, xEnd, spacing,
            [&](qreal x) { run(y0, yEnd, spacing, [&](qreal y) { add(x, y); }); });
        return dots;
    }
    std::vector<qreal> rows;
    run(y0, area.top(), spacing, [&](qreal y) { rows.push_back(y); });
    run(gridStart(area.bottom(), margin, spacing), yEnd, spacing,
        [&](qreal y) { rows.push_back(y); });
    run(x0, xEnd, spacing, [&](qreal x) {
        for (qreal y : rows)
            add(x, y);
    });
    std::vector<qreal> columns;
    run(x0, area.left(), spacing, [&](qreal x) { columns.push_back(x); });
    run(gridStart(area.right(), margin, spacing), xEnd, spacing,
        [&](qreal x) { columns.push_back(x); });
    for (qreal x : columns) {
        // The columns beside the document start at its top edge, not at a grid position, and
        // include its bottom edge when the run lands on it exactly.
        for (int i = 0;; ++i) {
            const qreal y = area.top() + i * spacing;
            if (y > area.bottom())
                break;
            add(x, y);
            if (y == area.bottom())
                break;
        }
    }
    return dots;
}

void GridPatternView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(),
        (m_gridBackgroundColor ? *m_gridBackgroundColor : Colors::backgroundColor()).resolve());
    painter.translate(-m_boundsOrigin);
    const QColor color = m_dotColor.resolve();
    for (const QRectF& dot : dotRects())
        painter.fillRect(dot, color);
}

void GridPatternView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeDocument();
}

bool GridPatternView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_documentView && event->type() == QEvent::Resize)
        placeDocument();
    return QWidget::eventFilter(watched, event);
}

} // namespace Moxary
