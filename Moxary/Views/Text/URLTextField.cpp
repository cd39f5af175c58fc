/*
 * Makes a read-only line edit that treats each click as selecting the whole address and lets the
 * keyboard copy only when all of it is selected, emitting didCopy in both cases.
 */
#include "URLTextField.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace Moxary {

URLTextField::URLTextField(QWidget* parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setFrame(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
}

bool URLTextField::shouldCopySelection() const
{
    return !text().isEmpty() && selectionStart() == 0 && selectedText().size() == text().size();
}

void URLTextField::mousePressEvent(QMouseEvent* event)
{
    // An empty field keeps the ordinary press handling and sends no signal.
    if (text().isEmpty()) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    selectAll();
    Q_EMIT didCopy();
    event->accept();
}

void URLTextField::keyPressEvent(QKeyEvent* event)
{
    // The copy shortcut is always consumed, so the base class never copies a partial selection.
    if (event == QKeySequence::Copy) {
        if (shouldCopySelection()) {
            copy();
            Q_EMIT didCopy();
        }
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace Moxary
