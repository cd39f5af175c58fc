#include "EmphasisText.h"

#include <Moxary/Foundation/AttributedString.h>

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Moxary {

EmphasisText::EmphasisText(const QString& markup, const QFont& font, bool usesMarkup)
    : m_font(font)
{
    const AttributedString text = usesMarkup
        ? AttributedString::fromAsteriskMarkup(markup, font, {}, QFont::Medium)
        : AttributedString(markup, TextAttributes { font, {}, {}, {}, {} });
    m_plain = text.string();
    for (const auto& run : text.runs())
        m_runs.append({ m_plain.mid(run.range.location, run.range.length),
            run.attributes.font.value_or(font) });
}

qreal EmphasisText::widthOf(const Run& run) const
{
    return QFontMetricsF(run.font).horizontalAdvance(run.text);
}

QSizeF EmphasisText::size() const
{
    if (m_plain.isEmpty())
        return { 0, 0 };
    qreal width = 0;
    for (const auto& run : m_runs)
        width += widthOf(run);
    return { width, QFontMetricsF(m_font).height() };
}

void EmphasisText::draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment,
    const QColor& color, const QList<std::pair<int, int>>& highlightRanges,
    const QColor& highlightColor, Qt::TextElideMode elideMode) const
{
    if (m_plain.isEmpty() || rect.width() <= 0)
        return;
    const QFontMetricsF metrics(m_font);
    const qreal ascent = metrics.ascent();
    painter.save();
    painter.setPen(color);
    const qreal width = size().width();
    if (width > rect.width()) {
        // Too long for the rectangle: the emphasis gives way to a plain truncated line.
        painter.setFont(m_font);
        painter.drawText(QPointF(rect.left(), rect.top() + ascent),
            metrics.elidedText(m_plain, elideMode, rect.width()));
        painter.restore();
        return;
    }
    qreal x = rect.left();
    if (alignment & Qt::AlignHCenter)
        x += (rect.width() - width) / 2;
    else if (alignment & Qt::AlignRight)
        x = rect.right() - width;
    // The highlight ranges refer to the plain text, so walk the runs once to place them.
    qreal runX = x;
    int runStart = 0;
    for (const auto& run : m_runs) {
        const QFontMetricsF runMetrics(run.font);
        for (const auto& [start, length] : highlightRanges) {
            const int from = std::max(start, runStart);
            const int to = std::min(start + length, runStart + int(run.text.size()));
            if (from >= to)
                continue;
            const qreal left = runX + runMetrics.horizontalAdvance(run.text.left(from - runStart));
            const qreal right = runX + runMetrics.horizontalAdvance(run.text.left(to - runStart));
            painter.fillRect(
                QRectF(left, rect.top(), right - left, metrics.height()), highlightColor);
        }
        painter.setFont(run.font);
        painter.drawText(QPointF(runX, rect.top() + ascent), run.text);
        runX += runMetrics.horizontalAdvance(run.text);
        runStart += int(run.text.size());
    }
    painter.restore();
}

} // namespace Moxary
