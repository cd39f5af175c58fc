/*
 * Draws a placeholder card in three stacked layers. PlaceholderView paints the rounded fill
 * itself, the template view lies above it, and the border view, created last, lies on top. The
 * border's colour and magnification live in BorderView, and the accessors here read and write them
 * there and repaint only the border. resizeEvent keeps both children covering the whole card,
 * since no layout places them.
 */
#include "PlaceholderView.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QPainter>
#include <QPainterPath>

namespace Moxary {

namespace {

// The fill and the border share this radius, so the dashed outline follows the card's edge.
constexpr qreal cornerRadius = 16;
constexpr qreal borderWidth = 2;
constexpr qreal dashLength = 16;
constexpr qreal gapLength = 24;

} // namespace

// The dashed outline, above the skeleton.
class PlaceholderView::BorderView : public QWidget
{
public:
    explicit BorderView(QWidget* parent)
        : QWidget(parent)
        , m_color(defaultBorderColor())
    {
        // Clicks pass through the border to the skeleton and card below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    ColorRef m_color;
    qreal m_magnification = 1;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Recomputed on every paint, so a new magnification only needs update().
        const Dashes d = dashes(m_magnification);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(m_color.resolve(), d.lineWidth, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
        // Qt measures dashes in line widths.
        pen.setDashPattern({ d.dash / d.lineWidth, d.gap / d.lineWidth });
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), pt(cornerRadius), pt(cornerRadius));
        painter.drawPath(path);
    }
};

// Example: magnification 10 gives c = 0.1, so the factor is 4: dash pt(16) * 4, gap pt(24) * 4 and
// line width pt(2) * 10. Magnification 1 gives c = 1 and keeps the factor at 1.
PlaceholderView::Dashes PlaceholderView::dashes(qreal magnification)
{
    // Zoomed far out the dashes grow, so that the border still reads as dashed.
    const qreal c = 1 / magnification;
    qreal factor = 1;
    if (c >= 0 && c <= 0.06)
        factor = 8;
    else if (c > 0.06 && c <= 0.1)
        factor = 4;
    else if (c > 0.1 && c <= 0.25)
        factor = 3;
    return { pt(dashLength) * factor, pt(gapLength) * factor, pt(borderWidth) * magnification };
}

ColorRef PlaceholderView::defaultFillColor()
{
    // Resolved once, on the first call, and then copied out on each call.
    static const ColorRef fill = Colors::placeholderSecondaryBackgroundColor();
    return fill;
}

ColorRef PlaceholderView::defaultBorderColor()
{
    static const ColorRef border = Colors::labelColor();
    return border;
}

// The border view is made after the template view, so as the later sibling it paints above the
// skeleton.
PlaceholderView::PlaceholderView(PlaceholderTemplateView::PlaceholderKind kind,
    PlaceholderTemplateView::Template pageTemplate, QWidget* parent)
    : QWidget(parent)
    , m_fillColor(defaultFillColor())
    , m_templateView(new PlaceholderTemplateView(kind, pageTemplate, this))
    , m_borderView(new BorderView(this))
{ }

void PlaceholderView::setFillColor(ColorRef color)
{
    m_fillColor = std::move(color);
    update();
}

const ColorRef& PlaceholderView::borderColor() const
{
    return m_borderView->m_color;
}

void PlaceholderView::setBorderColor(ColorRef color)
{
    m_borderView->m_color = std::move(color);
    m_borderView->update();
}

qreal PlaceholderView::magnification() const
{
    return m_borderView->m_magnification;
}

void PlaceholderView::setMagnification(qreal magnification)
{
    m_borderView->m_magnification = magnification;
    m_borderView->update();
}

void PlaceholderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fillColor.resolve());
    painter.drawRoundedRect(QRectF(rect()), pt(cornerRadius), pt(cornerRadius));
}

void PlaceholderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The children have no layout, so each resize sets them to the full card.
    m_templateView->setGeometry(rect());
    m_borderView->setGeometry(rect());
}

} // namespace Moxary
