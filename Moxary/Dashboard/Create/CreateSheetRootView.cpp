/*
 * Paints the sheet's background and gives each key press first to the sheet's callback, accepting
 * the presses it handles and passing the rest on to QWidget's usual handling.
 */
#include "CreateSheetRootView.h"

#include <Moxary/Views/Kit/NamedColors.h>

#include <QKeyEvent>
#include <QPainter>

namespace Moxary {

CreateSheetRootView::CreateSheetRootView(std::function<bool(QKeyEvent*)> keyDown, QWidget* parent)
    : QWidget(parent)
    , m_keyDown(std::move(keyDown))
{
    setFocusPolicy(Qt::StrongFocus);
}

void CreateSheetRootView::keyPressEvent(QKeyEvent* event)
{
    if (m_keyDown && m_keyDown(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CreateSheetRootView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Colors::backgroundColor().resolve());
}

} // namespace Moxary
