/*
 * A plain-text label that acts as a link: it lays its text out again to find where the clickable
 * range lies, and changes colour and cursor from its own mouse events. A press on the clickable
 * part sets `m_savedTextColor` and shows the clicked colour. The matching left release restores
 * the saved colour, clears it and sends `clicked` if the pointer is still over a clickable
 * rectangle. While `m_savedTextColor` is set, an appearance change or `updateUnderline` keeps the
 * clicked colour, so a press in progress is not undone.
 */
#include "ClickTextField.h"

#include <Moxary/Views/Kit/NamedColors.h>

#include <QMouseEvent>
#include <QTextLayout>

#include <algorithm>

namespace Moxary {

ClickTextField::ClickTextField(const QString& text, QWidget* parent)
    : QLabel(parent)
    , m_textColor(Colors::labelColor())
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setMouseTracking(true);
    applyTextColor(m_textColor);
    // A named colour follows the appearance.
    connect(&Appearance::shared(), &Appearance::changed, this, [this] {
        // A press is in progress only while a colour is saved, so the clicked colour stays until
        // the release.
        applyTextColor(m_savedTextColor && m_clickedTextColor ? *m_clickedTextColor : m_textColor);
    });
}

void ClickTextField::setTextColor(const ColorRef& color)
{
    m_textColor = color;
    applyTextColor(color);
}

void ClickTextField::applyTextColor(const ColorRef& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color.resolve());
    setPalette(palette);
}

void ClickTextField::setClickableRange(std::optional<TextRange> range)
{
    m_clickableRange = range;
    unsetCursor();
}

void ClickTextField::setClickable(bool clickable)
{
    m_clickable = clickable;
    unsetCursor();
}

QList<QRect> ClickTextField::clickableRects() const
{
    // The text area excludes the label's margin on all four sides; the wrapped layout below uses
    // its width.
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // With no range, the whole widget counts, margins included.
    if (!m_clickableRange)
        return { rect() };
    // Lay the text out as the label does (left aligned, wrapped when it wraps) to find where the
    // range lies.
    QTextLayout layout(text(), font());
    QTextOption option(alignment());
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    // Each line gets the full area width and is stacked at the running height, so `height` ends as
    // the height of the whole text, which vertical alignment needs.
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    // Vertical alignment is applied by hand: for a 40-pixel area, 16 pixels of text and
    // AlignVCenter, the text starts 12 pixels below the area's top.
    qreal top = area.top();
    if (alignment() & Qt::AlignVCenter)
        top += (area.height() - height) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += area.height() - height;
    const int start = int(m_clickableRange->location);
    const int end = int(m_clickableRange->location + m_clickableRange->length);
    QList<QRect> rects;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // The range is clipped to each line: a range over characters 5 to 12 and a line holding 0
        // to 8 give 5 to 8 on that line.
        const int from = std::max(start, line.textStart());
        const int to = std::min(end, line.textStart() + line.textLength());
        if (from >= to)
            continue;
        // The two x positions can come out reversed, so the rectangle uses the smaller one and the
        // absolute width.
        const qreal x1 = line.cursorToX(from);
        const qreal x2 = line.cursorToX(to);
        rects.append(
            QRectF(area.left() + std::min(x1, x2), top + line.y(), std::abs(x2 - x1), line.height())
                .toAlignedRect());
    }
    // A range that overlaps no laid-out line falls back to the whole widget.
    if (rects.isEmpty())
        rects.append(rect());
    return rects;
}

bool ClickTextField::hitsClickableRect(const QPointF& position) const
{
    const auto rects = clickableRects();
    return std::any_of(
        rects.begin(), rects.end(), [&](const QRect& r) { return r.contains(position.toPoint()); });
}

void ClickTextField::updateUnderline(bool hovered)
{
    QFont font = this->font();
    font.setUnderline(hovered && m_clickable);
    setFont(font);
    // The colour is applied again after the font change, keeping the clicked colour during a
    // press.
    applyTextColor(m_savedTextColor && m_clickedTextColor ? *m_clickedTextColor : m_textColor);
}

void ClickTextField::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        Q_EMIT contextClicked(event);
        return;
    }
    // An ignored press saves no colour, so the later release has nothing to restore.
    if (!m_clickable || !hitsClickableRect(event->position()))
        return;
    m_savedTextColor = m_textColor;
    if (m_clickedTextColor)
        applyTextColor(*m_clickedTextColor);
    // Caps Lock is no modifier here, so only Control itself counts.
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier)
        Q_EMIT contextClicked(event);
}

void ClickTextField::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the left button ends a click.
    if (!m_clickable || event->button() != Qt::LeftButton)
        return;
    if (m_savedTextColor) {
        applyTextColor(*m_savedTextColor);
        m_savedTextColor.reset();
    }
    // Only the release position is tested here.
    if (hitsClickableRect(event->position()))
        Q_EMIT clicked();
}

void ClickTextField::mouseMoveEvent(QMouseEvent* event)
{
    // The cursor is set again on every move, because the clickable part can be a few rectangles of
    // a wrapped text.
    if (m_clickable && hitsClickableRect(event->position()))
        setCursor(m_cursor);
    else
        unsetCursor();
    QLabel::mouseMoveEvent(event);
}

} // namespace Moxary
