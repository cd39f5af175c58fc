#pragma once

#include <memory>

class QWidget;

namespace Quendle {
class Barrel;
}

namespace Moxary {

class ViewController;

// A view that shows one project or styleguide (or, in a list, has one selected first). The main
// window's commands ask the acting view for it each time they are validated or run. The
// operations are the view's own: a view that cannot do one leaves it as it is here (nothing).
class BarrelRepresenting
{
public:
    virtual ~BarrelRepresenting() = default;

    virtual std::shared_ptr<Quendle::Barrel> representedBarrel() const = 0;

    virtual void leaveBarrel() { }
    virtual void deleteBarrel(ViewController* /*presentingFrom*/) { }
    virtual void exportColorList() { }
    virtual void importPNGs(QWidget* /*window*/) { }
};

} // namespace Moxary
