/*
 * A focus field that asks for a width matching its text and marks chosen character ranges as
 * links. Every text change triggers `updateGeometry`, and `sizeHint` adds the text's measured
 * width to the insets of `FocusTextField`. Link rectangles are measured from the displayed text's
 * font metrics. A mouse move that changes `m_pointerOverLink` updates the cursor and repaints,
 * which hides or shows the tinted caret. A left press on a link clears the focus after the base
 * class has handled the press.
 */
#include "ExpandingFocusTextField.h"

#include "FocusFieldStyle.h"

#include <Moxary/Views/Kit/Points.h>

#include <QContextMenuEvent>
#include <QMouseEvent>

#include <cmath>
#include <limits>

namespace Moxary {

namespace {

// QLineEdit keeps 2 pixels free on either side of its text and needs one more for the caret.
constexpr int lineEditTextPadding = 2 * 2 + 1;

} // namespace

ExpandingFocusTextField::ExpandingFocusTextField(QWidget* parent)
    : FocusTextField(parent)
{
    setMouseTracking(true);
    // The width follows every keystroke.
    connect(this, &QLineEdit::textChanged, this, &QWidget::updateGeometry);
}

void ExpandingFocusTextField::setRightMarginOffset(qreal offset)
{
    m_rightMarginOffset = offset;
    updateGeometry();
}

void ExpandingFocusTextField::setClickableRanges(const QList<TextRange>& ranges)
{
    m_clickableRanges = ranges;
    update();
}

void ExpandingFocusTextField::setClickable(bool clickable)
{
    m_clickable = clickable;
    if (!clickable)
        unsetCursor();
    update();
}

QList<QRect> ExpandingFocusTextField::clickableRects() const
{
    QList<QRect> rects;
    const QString shown = displayText();
    const QFontMetrics metrics(font());
    const QRect area = rect().marginsRemoved(textMargins());
    // Text starts after QLineEdit's 2-pixel left padding (5 / 2 in integer division).
    const int left = area.left() + lineEditTextPadding / 2;
    for (const TextRange& range : m_clickableRanges) {
        // Negative, empty or out-of-text starts are skipped; a range running past the end is cut
        // short by `mid`.
        if (range.location < 0 || range.length <= 0 || range.location >= shown.size())
            continue;
        // A range's x is the width of the text before it; its width is the width of its own
        // characters.
        const int start = metrics.horizontalAdvance(shown.left(range.location));
        const int width = metrics.horizontalAdvance(shown.mid(range.location, range.length));
        rects.append(QRect(left + start, area.top(), width, area.height()));
    }
    return rects;
}

bool ExpandingFocusTextField::isOverClickableText(const QPoint& position) const
{
    if (!m_clickable)
        return false;
    const auto rects = clickableRects();
    return std::any_of(
        rects.begin(), rects.end(), [&](const QRect& r) { return r.contains(position); });
}

int ExpandingFocusTextField::cellWidth() const
{
    // An empty field is sized to its placeholder, so it stays as wide as that hint.
    const QString shown = displayText().isEmpty() ? placeholderText() : displayText();
    // A text advance of 40.3 rounds up to 41, and adding the padding of 5 gives 46.
    return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(shown))) + lineEditTextPadding;
}

QSize ExpandingFocusTextField::sizeHint() const
{
    const qreal inset = FocusFieldStyle::textInset;
    // The width adds the right margin offset, an inset, the accessory and its inset, the text and
    // a last inset; with offset 0, no accessory and a cell width of 46, that is 3 + 46 + 3 = 52
    // before `ptInt`.
    qreal width = m_rightMarginOffset + inset;
    if (rightAccessoryView())
        width += rightAccessorySize().width() + inset;
    width += cellWidth() + inset;
    return { ptInt(width), FocusTextField::sizeHint().height() };
}

void ExpandingFocusTextField::mousePressEvent(QMouseEvent* event)
{
    // The base class places the caret first; clearing the focus afterwards ends editing, so a link
    // click does not leave the field in edit mode.
    FocusTextField::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isOverClickableText(event->position().toPoint()))
        clearFocus();
    Q_EMIT mouseDown(event);
}

void ExpandingFocusTextField::mouseMoveEvent(QMouseEvent* event)
{
    FocusTextField::mouseMoveEvent(event);
    const bool over = isOverClickableText(event->position().toPoint());
    // Work is done only when the hover state flips, and the repaint lets `showsTintedCaret` take
    // effect.
    if (over != m_pointerOverLink) {
        m_pointerOverLink = over;
        if (over)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        update();
    }
}

void ExpandingFocusTextField::contextMenuEvent(QContextMenuEvent* event)
{
    // Without the menu, the event is accepted so that no menu opens; `rightMouseDown` is sent in
    // either case.
    if (m_shouldSupportSpellCheckMenu)
        FocusTextField::contextMenuEvent(event);
    else
        event->accept();
    Q_EMIT rightMouseDown(event);
}

bool ExpandingFocusTextField::showsTintedCaret() const
{
    // The caret hides while a link is under the pointer, so it never sits on top of a link.
    return FocusTextField::showsTintedCaret() && !(m_clickable && m_pointerOverLink);
}

} // namespace Moxary
