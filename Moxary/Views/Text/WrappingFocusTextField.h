#pragma once

#include <Moxary/Foundation/StringHelpers.h>
#include <Moxary/Views/Kit/ColorRef.h>

#include <QTextEdit>

#include <functional>
#include <limits>

class QMimeData;

namespace Moxary {

// A focus field that wraps its text over several lines and grows downwards while the user types,
// never asking for less than `minimumHeight`; the description editors of sections and
// styleguides use it. It has the focus field's look (rounded background while editing or when
// `setFocused(true)`), takes plain text only, and Return ends the line as in a field
// (`returnPressed`) instead of starting a new paragraph.
//
// With `setAcceptsPasteOperation(true)` every paste is first offered to the paste handler, which
// answers true when it has handled it itself (for example `TextView::pasteMarkdownLink`).
class WrappingFocusTextField : public QTextEdit
{
    Q_OBJECT

public:
    // The pasted data and the selection it would replace; true when the paste was handled.
    using PasteHandler = std::function<bool(const QMimeData* data, TextRange selection)>;

    explicit WrappingFocusTextField(QWidget* parent = nullptr);

    // The colour of the text; the label colour unless set.
    void setTextColor(const ColorRef& color);

    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);
    void setFocusedBackgroundColor(const ColorRef& color);

    qreal minimumHeight() const { return m_minimumHeight; }
    void setMinimumHeight(qreal height);
    // Space around the text: left, right and above and below.
    void setMargins(qreal titleMargin, qreal rightMargin, qreal verticalMargin);
    qreal verticalMargin() const { return m_verticalMargin; }
    // The editing height counts at most this many lines.
    int maximumNumberOfLines() const { return m_maximumNumberOfLines; }
    void setMaximumNumberOfLines(int lines);

    bool acceptsPasteOperation() const { return m_acceptsPasteOperation; }
    void setAcceptsPasteOperation(bool accepts) { m_acceptsPasteOperation = accepts; }
    void setPasteHandler(PasteHandler handler) { m_pasteHandler = std::move(handler); }

    bool isEditing() const { return hasFocus(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void returnPressed();
    void editingChanged(bool editing);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_focused = false;
    ColorRef m_focusedBackgroundColor;
    qreal m_minimumHeight = 0;
    qreal m_titleMargin = 0;
    qreal m_rightMargin = 0;
    qreal m_verticalMargin = 0;
    int m_maximumNumberOfLines = std::numeric_limits<int>::max();
    bool m_acceptsPasteOperation = false;
    PasteHandler m_pasteHandler;
};

} // namespace Moxary
