/*
 * Makes the grey shapes the skeletons are built from: fixed-size boxes in the secondary background
 * colour, round avatar places, and grids of equal boxes.
 */
#include "LoadingPlaceholderBoxes.h"

#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Layouts/GridView.h>

namespace Moxary::LoadingPlaceholderBoxes {

Box* box(QSize size, qreal cornerRadius, QWidget* parent)
{
    auto* made = makeBox({ Colors::secondaryBackgroundColor(), ColorRef(), false, 0, cornerRadius, 1 }, parent);
    made->setFixedSize(size);
    // Clicks pass through to whatever lies beneath the skeleton.
    made->setAttribute(Qt::WA_TransparentForMouseEvents);
    return made;
}

// A corner radius of half the 30 side makes the box a circle.
Box* circle(QWidget* parent) { return box({ 30, 30 }, 15, parent); }

GridView* grid(int count, QSize size, bool centered, qreal horizontalOuter, qreal horizontalInner, qreal verticalOuter,
    qreal verticalInner, qreal cornerRadius)
{
    auto* made = new GridView;
    std::vector<QWidget*> views;
    for (int i = 0; i < count; ++i)
        views.push_back(box(size, cornerRadius));
    // Each cell is exactly one box's size.
    made->setItemSize(QSizeF(size));
    made->setMargins({ horizontalOuter, horizontalInner, verticalOuter, verticalInner });
    made->setGridLayout(centered ? GridView::Layout::centerAligned : GridView::Layout::leftAligned);
    made->setViews(std::move(views));
    return made;
}

} // namespace Moxary::LoadingPlaceholderBoxes
