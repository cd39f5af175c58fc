#pragma once

#include <QScrollArea>

namespace Moxary {

// Sets up a scroll area that scrolls vertically only: no frame, a vertical scroll bar shown only while
// there is something to scroll, no horizontal one, and a document that follows the area's width. The
// document widget is the caller's.
void setUpVerticalScrolling(QScrollArea* area);

// A new scroll area of the class set up by `setUpVerticalScrolling`.
template<class T = QScrollArea>
T* makeVerticallyScrolling(QWidget* parent = nullptr)
{
    auto* area = new T(parent);
    setUpVerticalScrolling(area);
    return area;
}

} // namespace Moxary
