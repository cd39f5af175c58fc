/*
 * A selectable plain-text label whose press selects all of its text and sends `copyRequested` with
 * it, and whose wrapped size hint follows its current width.
 */
#include "ClickToCopyTextField.h"

#include <QMouseEvent>

namespace Moxary {

ClickToCopyTextField::ClickToCopyTextField(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setText(text);
}

QSize ClickToCopyTextField::sizeHint() const
{
    // When wrapping and already sized, it reports the height its text needs at that width.
    if (wordWrap() && width() > 0)
        return { width(), heightForWidth(width()) };
    return QLabel::sizeHint();
}

void ClickToCopyTextField::mousePressEvent(QMouseEvent* event)
{
    // An empty field keeps QLabel's normal press handling.
    if (text().isEmpty()) {
        QLabel::mousePressEvent(event);
        return;
    }
    setSelection(0, int(text().size()));
    Q_EMIT copyRequested(text());
    // QLabel's own press handling does not run, so its selection cannot replace the full
    // selection.
    event->accept();
}

} // namespace Moxary
