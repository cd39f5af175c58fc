/*
 * A window that holds one content widget in a layout without margins or spacing. It emits
 * closedByUser at most once per showing, and only when the close did not come from dismiss.
 */
#include "ContentWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace Moxary {

ContentWindow::ContentWindow(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void ContentWindow::setContent(QWidget* content)
{
    if (m_content)
        layout()->removeWidget(m_content);
    m_content = content;
    if (content) {
        layout()->addWidget(content);
        content->show();
    }
}

void ContentWindow::dismiss()
{
    // close() delivers the close event before it returns, so the flag is still set while
    // closeEvent runs and reportClosedByUser stays silent.
    m_dismissing = true;
    close();
    m_dismissing = false;
}

void ContentWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        reportClosedByUser();
}

void ContentWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each showing can be closed by the user once.
    m_reported = false;
}

void ContentWindow::reportClosedByUser()
{
    if (m_dismissing || m_reported)
        return;
    m_reported = true;
    Q_EMIT closedByUser();
}

} // namespace Moxary
