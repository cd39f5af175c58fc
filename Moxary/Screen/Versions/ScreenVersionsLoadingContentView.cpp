/*
 * Builds a scrolling column of five placeholder version rows, linked into one timeline, for the
 * versions sidebar while it loads.
 */
#include "ScreenVersionsLoadingContentView.h"

#include "VersionPlaceholderView.h"

#include <Moxary/Views/Kit/Box.h>

#include <QScrollArea>
#include <QVBoxLayout>

namespace Moxary {

ScreenVersionsLoadingContentView::ScreenVersionsLoadingContentView(QWidget* parent)
    : QWidget(parent)
{
    auto* scrollArea = new QScrollArea(this);
    scrollArea->setFrameShape(QFrame::NoFrame);
    // Resizable, with horizontal scrolling off, so the rows take the area's width and scroll only
    // vertically.
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport paints no background of its own, so the sidebar's background shows through.
    scrollArea->viewport()->setAutoFillBackground(false);
    auto* stack = new QWidget;
    auto* stackLayout = new QVBoxLayout(stack);
    stackLayout->setContentsMargins(0, 0, 0, 0);
    stackLayout->setSpacing(0);
    constexpr int count = 5;
    for (int index = 0; index < count; ++index) {
        auto* placeholder = new VersionPlaceholderView(stack);
        // The five dots form one timeline.
        placeholder->topLineBox()->setVisible(index > 0);
        // Example: row 0 hides its top line and row 4 its bottom line, so the line runs only
        // between the dots.
        placeholder->bottomLineBox()->setVisible(index < count - 1);
        stackLayout->addWidget(placeholder);
        m_placeholders.push_back(placeholder);
    }
    // The stretch keeps the rows at the top when the area is taller than they are.
    stackLayout->addStretch(1);
    scrollArea->setWidget(stack);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea);
}

} // namespace Moxary
