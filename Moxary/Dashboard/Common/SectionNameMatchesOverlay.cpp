/*
 * Highlights ranges of a line edit's text by painting rounded accent rectangles in a transparent
 * child widget laid over the field. The overlay filters the field's events to follow its size and
 * to repaint when focus changes, and it paints only while the field is unfocused with its caret at
 * position 0, since every position is measured from that caret. setRanges stores the ranges and
 * shows the overlay only when there is at least one.
 */
#include "SectionNameMatchesOverlay.h"

#include <Moxary/Views/Kit/NamedColors.h>

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>

namespace Moxary {

SectionNameMatchesOverlay::SectionNameMatchesOverlay(QLineEdit* field, const QString& objectName)
    : QWidget(field)
    , m_field(field)
{
    setObjectName(objectName);
    // Clicks and typing reach the field underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    field->installEventFilter(this);
    hide();
}

void SectionNameMatchesOverlay::setRanges(QList<TextRange> ranges)
{
    m_ranges = std::move(ranges);
    setVisible(!m_ranges.isEmpty());
    // The overlay covers the whole field; the event filter keeps it so after resizes.
    setGeometry(m_field->rect());
    // Kept above the field's other children so the highlights stay visible.
    raise();
    update();
}

QList<TextRange> SectionNameMatchesOverlay::shownRanges() const
{
    // Empty while the field has focus or the overlay is hidden, matching what paintEvent draws.
    return isVisibleTo(parentWidget()) && !m_field->hasFocus() ? m_ranges : QList<TextRange> {};
}

bool SectionNameMatchesOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::Resize)
        setGeometry(m_field->rect());
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void SectionNameMatchesOverlay::paintEvent(QPaintEvent*)
{
    // With the caret elsewhere, the caret rectangle would no longer mark the start of the text.
    if (m_ranges.isEmpty() || m_field->hasFocus() || m_field->cursorPosition() != 0)
        return;
    const QString text = m_field->text();
    const QFontMetricsF metrics(m_field->font());
    // The caret before the first letter tells where the text starts and where its line lies.
    const QRectF caret = m_field->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    const qreal origin = caret.center().x();
    const qreal lineHeight = metrics.height();
    // Centres one line height on the caret's vertical centre.
    const qreal top = caret.center().y() - lineHeight / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The accent colour at 20% opacity.
    painter.setBrush(Colors::controlAccent().withAlpha(0.2).resolve());
    for (const TextRange& range : m_ranges) {
        // Ranges computed for another text (a rename under way) are skipped, not clipped.
        if (range.location < 0 || range.length <= 0 || range.location + range.length > text.size())
            continue;
        // Each edge is the width of the text before it, added to the origin: a range at 2 of
        // length 3 spans from the width of two characters to that of five.
        const qreal left = origin + metrics.horizontalAdvance(text.left(range.location));
        const qreal right = origin + metrics.horizontalAdvance(text.left(range.location + range.length));
        painter.drawRoundedRect(QRectF(left, top, right - left, lineHeight), 2, 2);
    }
}

} // namespace Moxary
