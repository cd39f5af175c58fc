#pragma once

#include <functional>

class QWidget;

namespace Moxary {

// A layer that a ScrollView shows above its scrolled content and scroll bars, as large as the
// scroll view (the notes and dots over a screen, the static flow layer). Adopters are usually view
// controllers answering their own view.
class ScrollViewChild
{
public:
    virtual ~ScrollViewChild() = default;

    virtual QWidget* view() const = 0;
    // Called whenever the visible part of the content moves (scrolling or zooming); may be empty.
    virtual std::function<void()> parentScrollViewBoundsChangeHandler() const = 0;
};

} // namespace Moxary
