#pragma once

#include <QSize>

class QWidget;

namespace Moxary {

class Box;
class GridView;

// The grey shapes the loading skeletons are made of: still boxes, never animated.
namespace LoadingPlaceholderBoxes {

Box* box(QSize size, qreal cornerRadius = 0, QWidget* parent = nullptr);
// A member avatar's place.
Box* circle(QWidget* parent = nullptr);
// `count` boxes of one size in a grid; rows centred or from the leading edge.
GridView* grid(int count, QSize size, bool centered, qreal horizontalOuter, qreal horizontalInner,
    qreal verticalOuter, qreal verticalInner, qreal cornerRadius = 0);

} // namespace LoadingPlaceholderBoxes

} // namespace Moxary
