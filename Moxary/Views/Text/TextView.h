#pragma once

#include <Moxary/Foundation/StringHelpers.h>
#include <Moxary/Foundation/TextFormatter.h>

#include <QTextEdit>
#include <QUrl>

#include <memory>
#include <optional>

class QMimeData;

namespace Moxary {

// The application's multi-line editor (commit messages, descriptions, flow node texts, survey
// replies): a QTextEdit with a placeholder (QTextEdit's own), an optional `TextFormatter` that
// limits what may be typed or pasted, signals for focus changes and clicks, and the link under a
// click. Links found that way open only through `LinkPolicy`.
//
// It also holds two helpers every text edit may use: `numberOfLines` and `pasteMarkdownLink`.
class TextView : public QTextEdit
{
    Q_OBJECT

public:
    explicit TextView(QWidget* parent = nullptr);

    // Every user change of the text is checked with the formatter (none removes it); a change the
    // formatter cuts shows the formatter's text and caret, and `textChanged` and
    // `cursorPositionChanged` tell of it.
    std::shared_ptr<const TextFormatter> formatter() const { return m_formatter; }
    void setFormatter(std::shared_ptr<const TextFormatter> formatter);

    // The address of the link at `position` (viewport coordinates), or none: none past the end of
    // the text, on text without a link, or for a link text that is no valid address.
    std::optional<QUrl> linkURL(const QPoint& position) const;
    // Opens the link at `position` through `LinkPolicy`; false when there is none or it may not
    // open. Owners call it on mouse release.
    bool openLink(const QPoint& position) const;

    // The laid-out lines of the text: 0 for an empty text; a final line feed adds the empty line
    // after it.
    static int numberOfLines(const QTextEdit* textEdit);

    // Turns a pasted web address into a Markdown link around the selected text: "[word](address)"
    // replaces `range`. True when it inserted the link; false (nothing changed, so the caller's
    // ordinary paste goes ahead) without a plain-text address or without selected text.
    static bool pasteMarkdownLink(QTextEdit* textEdit, const QMimeData* data, TextRange range);

Q_SIGNALS:
    // Sent before the focus changes, also when the change then does not happen.
    void didBecomeFirstResponder();
    void didResignFirstResponder();
    // After a mouse press was handled.
    void didClick();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<const TextFormatter> m_formatter;
};

} // namespace Moxary
