/*
 * Presents a window-modal sheet over the top-level window of the widget it is given. Its
 * fixed-size layout makes the content's hint its size, and each present places it at the top
 * centre of the parent before showing it.
 */
#include "Sheet.h"

#include "NamedColors.h"

#include <QLayout>
#include <QPainter>

namespace Moxary {

Sheet::Sheet(QWidget* parentWindow)
    : ContentWindow(parentWindow ? parentWindow->window() : nullptr, Qt::Sheet | Qt::Dialog)
{
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void Sheet::present()
{
    adjustSize();
    place();
    show();
    raise();
    activateWindow();
}

void Sheet::place()
{
    auto* parent = parentWidget();
    if (!parent)
        return;
    const QRect frame = parent->geometry();
    // With a parent 800 wide at x 100 and a sheet 400 wide, the sheet goes to x 300 at the
    // parent's top.
    move(frame.left() + (frame.width() - width()) / 2, frame.top());
}

void Sheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colors::sheetBackgroundColor().resolve());
}

} // namespace Moxary
