#pragma once

#include <Moxary/Screen/ScreenComponents.h>
#include <Moxary/Views/Kit/ViewController.h>

#include <memory>
#include <vector>

namespace Quendle {
class Barrel;
} // namespace Quendle

namespace Moxary {

// The list of a screen's components that the information's "Reusable components" row opens. The
// component area makes it; the information keeps it up to date while it is open.
class ScreenComponentsListViewController : public ViewController
{
    Q_OBJECT

public:
    using ViewController::ViewController;

    // Replaces the list's components and reloads it.
    virtual void setScreenComponents(
        std::vector<ScreenComponent> components, std::shared_ptr<Quendle::Barrel> barrel)
        = 0;
    // The canvas dropped its component highlight: the list lets go of its selection too. Lists
    // without a selection have nothing to do.
    virtual void clearComponentSelection() { }

Q_SIGNALS:
    // A component picked in the list; the screen window highlights its layers on the canvas.
    void componentSelected(const Moxary::ScreenComponent& component);
};

} // namespace Moxary
