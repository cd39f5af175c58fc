/*
 * Builds the preview widget: a header and a fixed 720×420 box are stacked in a column, the column
 * sits in a frameless scroll area that fills the widget, and the header is then filled with the
 * static title and description.
 */
#include "DashboardEmptyStatePreviewView.h"

#include <Moxary/Dashboard/Common/EmptyStateContent.h>
#include <Moxary/Dashboard/Common/WorkspaceEmptyStateHeaderView.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/ScrollArea+Vertical.h>

#include <QScrollArea>
#include <QVBoxLayout>

namespace Moxary {

DashboardEmptyStatePreviewView::DashboardEmptyStatePreviewView(QWidget* parent)
    : QWidget(parent)
    , m_scrollArea(new QScrollArea(this))
    , m_header(new WorkspaceEmptyStateHeaderView(true))
{
    setObjectName(QStringLiteral("dashboardEmptyStatePreviewView"));
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 24, 0, 0);
    stack->setSpacing(24);
    stack->addWidget(m_header);
    // The picture of a filled dashboard; its artwork is not drawn yet, so a calm box stands in.
    auto* image = new Box;
    image->setObjectName(QStringLiteral("dashboardPreview"));
    image->setFillColor(Colors::secondaryBackgroundColor());
    image->setCornerRadius(6);
    image->setFixedSize(720, 420);
    m_image = image;
    stack->addWidget(m_image, 0, Qt::AlignHCenter);
    // The trailing stretch keeps the header and box at the top when the view is taller than the
    // column.
    stack->addStretch(1);
    m_scrollArea->setWidget(column);
    // Being resizable, the column takes the scroll area's width, so only its height can overflow
    // and scroll.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    setUpVerticalScrolling(m_scrollArea);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea);

    // The header is filled only after the layout is built, from the same static strings callers
    // can read without an instance.
    EmptyStateContent::Header header;
    header.title = title();
    header.description = description();
    m_header->apply(header);
}

QString DashboardEmptyStatePreviewView::title()
{
    return tr("Welcome to your project dashboard!");
}

QString DashboardEmptyStatePreviewView::description()
{
    // The bell is joined between two translated halves, so it stays out of the text handed to
    // translators.
    return tr("Your designs will be listed here once they're published to Moxary. You will be notified—see "
              "Notifications tab on the top right")
        + QStringLiteral(" 🔔 ") + tr("—when a new design is added to this project.");
}

} // namespace Moxary
