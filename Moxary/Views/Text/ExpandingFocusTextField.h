#pragma once

#include "FocusTextField.h"

#include <Moxary/Foundation/StringHelpers.h>

#include <QList>
#include <QRect>

namespace Moxary {

// A focus field that grows sideways with its text, for names edited in place (tags, section
// headers, tokens, property values). Parts of its text can act as links (`setClickableRanges`
// with `setClickable(true)`): a click on one ends editing instead of placing the caret, and the
// pointer shows a hand over them. Every mouse-down is announced after the field handled it.
class ExpandingFocusTextField : public FocusTextField
{
    Q_OBJECT

public:
    explicit ExpandingFocusTextField(QWidget* parent = nullptr);

    // A right click shows the standard context menu (spelling, copy, paste) only when true.
    bool shouldSupportSpellCheckMenu() const { return m_shouldSupportSpellCheckMenu; }
    void setShouldSupportSpellCheckMenu(bool supports) { m_shouldSupportSpellCheckMenu = supports; }

    // Added to the width the field asks for; owners that change `rightMargin` set it to the same
    // value.
    qreal rightMarginOffset() const { return m_rightMarginOffset; }
    void setRightMarginOffset(qreal offset);

    const QList<TextRange>& clickableRanges() const { return m_clickableRanges; }
    void setClickableRanges(const QList<TextRange>& ranges);
    bool isClickable() const { return m_clickable; }
    void setClickable(bool clickable);
    // The rectangles of the clickable ranges in the field's coordinates, as the text lies now.
    QList<QRect> clickableRects() const;

    // The width the text needs in the line edit, without the field's own insets.
    int cellWidth() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void mouseDown(QMouseEvent* event);
    void rightMouseDown(QContextMenuEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool showsTintedCaret() const override;

private:
    bool isOverClickableText(const QPoint& position) const;

    bool m_shouldSupportSpellCheckMenu = true;
    qreal m_rightMarginOffset = 0;
    QList<TextRange> m_clickableRanges;
    bool m_clickable = false;
    bool m_pointerOverLink = false;
};

} // namespace Moxary
