#pragma once

class QWidget;

namespace Moxary {

// A view controller that shows its own view in the navigation bar's title area (the project's
// tab buttons) instead of its title.
class NavigationTitleViewProviding
{
public:
    virtual ~NavigationTitleViewProviding() = default;
    virtual QWidget* navigationTitleView() const = 0;
};

} // namespace Moxary
