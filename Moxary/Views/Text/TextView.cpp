/*
 * Extends QTextEdit with an optional formatter attached through TextFormatterBinding, hit-testing
 * of the link under a point, and static helpers for counting lines and pasting Markdown links.
 * linkURL parses the anchor under a viewport point, and openLink hands the result to LinkPolicy,
 * which alone decides whether it opens. Focus and mouse-press events emit signals around the base
 * handling.
 */
#include "TextView.h"

#include "FocusFieldStyle.h"
#include "LinkPolicy.h"
#include "TextFormatterBinding.h"

#include <Moxary/Views/Kit/NamedColors.h>

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace Moxary {

TextView::TextView(QWidget* parent)
    : QTextEdit(parent)
{
    // Without rich text, pasted or dropped HTML arrives as plain text.
    setAcceptRichText(false);
    // Drawn on the view behind it, in the label colour, so it reads in both appearances.
    viewport()->setAutoFillBackground(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    FocusFieldStyle::setTextColor(this, Colors::labelColor());
}

void TextView::setFormatter(std::shared_ptr<const TextFormatter> formatter)
{
    m_formatter = std::move(formatter);
    // attach detaches any earlier binding first, so setting a formatter again leaves exactly one
    // binding on the view.
    if (m_formatter)
        TextFormatterBinding::attach(this, m_formatter);
    else
        TextFormatterBinding::detach(this);
}

std::optional<QUrl> TextView::linkURL(const QPoint& position) const
{
    if (!viewport()->rect().contains(position))
        return std::nullopt;
    const QTextCursor cursor = cursorForPosition(position);
    // A point that maps to the end of the document (characterCount() - 1, after the final
    // character) lies past the text and counts as no link.
    if (cursor.position() >= document()->characterCount() - 1)
        return std::nullopt;
    const QString anchor = anchorAt(position);
    if (anchor.isEmpty())
        return std::nullopt;
    // StrictMode rejects malformed anchors, and an anchor without a scheme, such as a relative
    // path, is refused too.
    const QUrl url(anchor, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

bool TextView::openLink(const QPoint& position) const
{
    const auto url = linkURL(position);
    return url && LinkPolicy::open(*url);
}

int TextView::numberOfLines(const QTextEdit* textEdit)
{
    const QTextDocument* document = textEdit->document();
    if (document->isEmpty())
        return 0;
    // Lay the text out at the current width before counting.
    document->documentLayout()->documentSize();
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        // A block with no laid-out lines still counts as one, so the empty block after a final
        // line feed adds a line: "a\n" gives 2.
        lines += (layout && layout->lineCount() > 0) ? layout->lineCount() : 1;
    }
    return lines;
}

bool TextView::pasteMarkdownLink(QTextEdit* textEdit, const QMimeData* data, TextRange range)
{
    if (!data || !data->hasText())
        return false;
    const QString text = data->text().trimmed();
    if (!StringHelpers::isValidURL(text))
        return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    // The range indexes the plain text; an empty selection returns false and leaves the paste to
    // the caller.
    const QString selected = textEdit->toPlainText().mid(range.location, range.length);
    if (selected.isEmpty())
        return false;
    QTextCursor cursor(textEdit->document());
    cursor.setPosition(int(range.location));
    cursor.setPosition(int(range.location + range.length), QTextCursor::KeepAnchor);
    // Selecting "docs" gives "[docs](address)", with the address written in its percent-encoded
    // form.
    cursor.insertText(QLatin1Char('[') + selected + QStringLiteral("](")
        + QString::fromUtf8(url.toEncoded()) + QLatin1Char(')'));
    // After insertText the cursor has no selection, so the caret ends just after the inserted
    // link.
    textEdit->setTextCursor(cursor);
    return true;
}

void TextView::focusInEvent(QFocusEvent* event)
{
    Q_EMIT didBecomeFirstResponder();
    QTextEdit::focusInEvent(event);
}

void TextView::focusOutEvent(QFocusEvent* event)
{
    Q_EMIT didResignFirstResponder();
    QTextEdit::focusOutEvent(event);
}

void TextView::mousePressEvent(QMouseEvent* event)
{
    QTextEdit::mousePressEvent(event);
    // didClick follows the base handling, so listeners see the caret and selection the press
    // produced.
    Q_EMIT didClick();
}

} // namespace Moxary
