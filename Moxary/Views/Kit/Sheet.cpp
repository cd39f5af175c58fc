#include "Sheet.h"

#include "NamedColors.h"

#include <QCloseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace Moxary {

Sheet::Sheet(QWidget* parentWindow)
    : QWidget(parentWindow ? parentWindow->window() : nullptr, Qt::Sheet | Qt::Dialog)
{
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Sheet::setContent(QWidget* content)
{
    if (m_content)
        layout()->removeWidget(m_content);
    m_content = content;
    if (content) {
        layout()->addWidget(content);
        content->show();
    }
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
    move(frame.left() + (frame.width() - width()) / 2, frame.top());
}

void Sheet::dismiss()
{
    m_dismissing = true;
    close();
}

void Sheet::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!m_dismissing && event->isAccepted())
        Q_EMIT closedByUser();
}

void Sheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colors::sheetBackgroundColor().resolve());
}

} // namespace Moxary
