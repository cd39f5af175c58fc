/*
 * A plain-text QTextEdit without scroll bars that reports a fixed height computed from its wrapped
 * line count, so a layout grows it as lines are added. Content changes, resizes and the margin,
 * minimum-height and line-limit setters all call updateGeometry, so the layout asks sizeHint
 * again; that height counts no more lines than the limit allows. The rounded focus background is
 * painted on the widget itself in event, under the transparent viewport. Return becomes a signal,
 * and a paste can first be offered to an optional handler.
 */
#include "WrappingFocusTextField.h"

#include "FocusFieldStyle.h"
#include "TextView.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace Moxary {

WrappingFocusTextField::WrappingFocusTextField(QWidget* parent)
    : QTextEdit(parent)
    , m_focusedBackgroundColor(FocusFieldStyle::defaultBackgroundColor())
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    viewport()->setAutoFillBackground(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    FocusFieldStyle::setTextColor(this, Colors::labelColor());
    // The height follows the text (sizeHint), never the space a layout offers.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // With the document margin at zero, setMargins alone decides the space around the text, and
    // sizeHint's arithmetic matches what is drawn.
    document()->setDocumentMargin(0);
    setMargins(0, 0, 0);
    // Any text change can change the line count, so the layout is asked for a new height.
    connect(document(), &QTextDocument::contentsChanged, this, &QWidget::updateGeometry);
}

void WrappingFocusTextField::setTextColor(const ColorRef& color)
{
    FocusFieldStyle::setTextColor(this, color);
}

void WrappingFocusTextField::setFocused(bool focused)
{
    m_focused = focused;
    update();
}

void WrappingFocusTextField::setFocusedBackgroundColor(const ColorRef& color)
{
    m_focusedBackgroundColor = color;
    // The colour only shows while the field is marked focused, so no repaint is needed otherwise.
    if (m_focused)
        update();
}

void WrappingFocusTextField::setMinimumHeight(qreal height)
{
    m_minimumHeight = height;
    updateGeometry();
}

void WrappingFocusTextField::setMargins(qreal titleMargin, qreal rightMargin, qreal verticalMargin)
{
    m_titleMargin = titleMargin;
    m_rightMargin = rightMargin;
    m_verticalMargin = verticalMargin;
    const qreal inset = FocusFieldStyle::textInset;
    setViewportMargins(ptInt(titleMargin + inset), ptInt(verticalMargin + inset),
        ptInt(rightMargin + inset), ptInt(verticalMargin + inset));
    updateGeometry();
}

void WrappingFocusTextField::setMaximumNumberOfLines(int lines)
{
    // Values below 1 are raised to 1, so the limit never hides every line.
    m_maximumNumberOfLines = std::max(lines, 1);
    updateGeometry();
}

QSize WrappingFocusTextField::sizeHint() const
{
    // Example: 5 wrapped lines with a limit of 3 and a line spacing of 16 give a text height of
    // 48; an empty text still counts one line, so the field never shrinks below one line's height.
    const int lines = std::min(TextView::numberOfLines(this), m_maximumNumberOfLines);
    const qreal lineHeight = QFontMetricsF(font()).lineSpacing();
    const qreal textHeight = std::max(lines, 1) * lineHeight;
    const qreal height = std::max(m_minimumHeight,
        (m_verticalMargin + FocusFieldStyle::textInset) * 2 + std::ceil(textHeight));
    // The width stays QTextEdit's own hint; only the height follows the text.
    return { QTextEdit::sizeHint().width(), ptInt(height) };
}

QSize WrappingFocusTextField::minimumSizeHint() const
{
    // The minimum height equals the hint, so a layout cannot squeeze the field below its text.
    return { QTextEdit::minimumSizeHint().width(), sizeHint().height() };
}

bool WrappingFocusTextField::event(QEvent* event)
{
    // The background spans the whole field, margins included, so it is painted on the field
    // itself; the transparent viewport with the text lies on top of it.
    if (event->type() == QEvent::Paint && (m_focused || (hasFocus() && !isReadOnly()))) {
        QPainter painter(this);
        FocusFieldStyle::paintBackground(painter, rect(), m_focusedBackgroundColor);
    }
    return QTextEdit::event(event);
}

void WrappingFocusTextField::keyPressEvent(QKeyEvent* event)
{
    // Return with Shift or Alt falls through to QTextEdit's own handling; any other Return, even
    // with Ctrl, only emits returnPressed.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier))) {
        Q_EMIT returnPressed();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

bool WrappingFocusTextField::canInsertFromMimeData(const QMimeData* source) const
{
    // Data without text is still accepted while a paste handler is active, so the handler can be
    // offered other formats.
    return source->hasText() || (m_acceptsPasteOperation && m_pasteHandler);
}

void WrappingFocusTextField::insertFromMimeData(const QMimeData* source)
{
    if (m_acceptsPasteOperation && m_pasteHandler) {
        const QTextCursor cursor = textCursor();
        // The selection is given as a start and a length in document positions, the form
        // pasteMarkdownLink takes.
        const TextRange selection { cursor.selectionStart(),
            cursor.selectionEnd() - cursor.selectionStart() };
        // When the handler declines, the paste goes on as plain text; data without text then
        // inserts nothing.
        if (m_pasteHandler(source, selection))
            return;
    }
    if (source->hasText())
        insertPlainText(source->text());
}

void WrappingFocusTextField::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    update();
    // editingChanged is sent after the base handler, when hasFocus, and so isEditing, already
    // match the new state.
    Q_EMIT editingChanged(true);
}

void WrappingFocusTextField::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    update();
    Q_EMIT editingChanged(false);
}

void WrappingFocusTextField::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    // A new width can rewrap the text into a different number of lines, so the height hint is
    // refreshed.
    updateGeometry();
}

} // namespace Moxary
