/*
 * Turns the markup into an `AttributedString` once, at construction. Both measuring and drawing
 * lay the text out with `QTextLayout` on one unbounded line. `size` caches the line's natural
 * width with the base font's height. `draw` falls back to plain elided text when the width does
 * not fit. Otherwise it aligns the line, lays highlight formats over the runs' own formats, and
 * draws it.
 */
#include "EmphasisText.h"

#include <Moxary/Views/Text/AttributedTextRendering.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace Moxary {

namespace {

// The text laid out on one unbounded line.
struct SingleLine
{
    SingleLine(
        const AttributedString& text, const QFont& font, QList<QTextLayout::FormatRange> formats)
        : layout(text.string(), font)
    {
        layout.setFormats(formats);
        layout.beginLayout();
        line = layout.createLine();
        // Giving the line as many columns as the text has characters keeps the whole text on one
        // line.
        line.setNumColumns(int(text.length()));
        layout.endLayout();
    }
    QTextLayout layout;
    QTextLine line;
};

} // namespace

// Without markup the whole text is one run in the given font, with every other attribute left
// empty.
EmphasisText::EmphasisText(const QString& markup, const QFont& font, bool usesMarkup)
    : m_font(font)
    , m_text(usesMarkup ? AttributedString::fromAsteriskMarkup(markup, font, {}, QFont::Medium)
                        : AttributedString(markup, TextAttributes { font, {}, {}, {}, {} }))
{ }

QSizeF EmphasisText::size() const
{
    // Empty text measures zero and leaves the cache empty.
    if (m_text.isEmpty())
        return { 0, 0 };
    if (!m_size) {
        const SingleLine single(m_text, m_font, AttributedTextRendering::formatRanges(m_text));
        // The height comes from the base font's metrics, not from the laid-out runs.
        m_size = QSizeF(single.line.naturalTextWidth(), QFontMetricsF(m_font).height());
    }
    return *m_size;
}

void EmphasisText::draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment,
    const QColor& color, const QList<std::pair<int, int>>& highlightRanges,
    const QColor& highlightColor, Qt::TextElideMode elideMode) const
{
    if (m_text.isEmpty() || rect.width() <= 0)
        return;
    const QFontMetricsF metrics(m_font);
    painter.save();
    painter.setPen(color);
    const qreal width = size().width();
    // For example, a natural width of 120 in a 100-wide rectangle draws the elided plain string
    // from the left. Alignment and highlights are ignored in that case.
    if (width > rect.width()) {
        // Too long for the rectangle: the emphasis gives way to a plain truncated line.
        painter.setFont(m_font);
        painter.drawText(QPointF(rect.left(), rect.top() + metrics.ascent()),
            metrics.elidedText(m_text.string(), elideMode, rect.width()));
        painter.restore();
        return;
    }
    qreal x = rect.left();
    // Centred, a 120-wide text in a 200-wide rectangle starts 40 from its left.
    if (alignment & Qt::AlignHCenter)
        x += (rect.width() - width) / 2;
    else if (alignment & Qt::AlignRight)
        x = rect.right() - width;
    // The highlight ranges refer to the plain text; they are laid over the runs' own formats.
    QList<QTextLayout::FormatRange> formats = AttributedTextRendering::formatRanges(m_text);
    for (const auto& [start, length] : highlightRanges) {
        // Ranges are clamped to the text: on 10 characters, (-2, 5) covers 0 to 3 and (8, 5)
        // covers 8 to 10. An empty or reversed result is skipped.
        const int from = std::max(0, start);
        const int to = std::min(start + length, int(m_text.length()));
        if (from >= to)
            continue;
        // Each run's part of the range keeps the run's font under the mark.
        for (const auto& run : AttributedTextRendering::formatRanges(m_text)) {
            // Intersecting with each run lets the highlight copy that run's format and only add a
            // background.
            const int a = std::max(from, run.start);
            const int b = std::min(to, run.start + run.length);
            if (a < b) {
                QTextCharFormat marked = run.format;
                marked.setBackground(highlightColor);
                formats.append({ a, b - a, marked });
            }
        }
    }
    // The layout is rebuilt on every draw with the combined formats and drawn from the rectangle's
    // top.
    const SingleLine single(m_text, m_font, formats);
    single.line.draw(&painter, QPointF(x, rect.top()));
    painter.restore();
}

} // namespace Moxary
