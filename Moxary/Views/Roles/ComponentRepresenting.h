#pragma once

#include <memory>
#include <vector>

namespace Quendle {
class Barrel;
class Component;
} // namespace Quendle

namespace Moxary {

// A view with selected components (the styleguide's components view). The main window runs the
// component commands itself with what this role gives.
class ComponentRepresenting
{
public:
    virtual ~ComponentRepresenting() = default;

    virtual std::vector<std::shared_ptr<Quendle::Component>> selectedComponents() const = 0;
    // The barrel whose components the view lists.
    virtual std::shared_ptr<Quendle::Barrel> componentsBarrel() const = 0;
    // Shows the view's hint that the given components belong to another barrel (an inherited
    // styleguide), instead of acting on them.
    virtual void showForeignBarrelHint(const std::shared_ptr<Quendle::Barrel>& barrel,
        const std::vector<std::shared_ptr<Quendle::Component>>& components)
        = 0;
};

} // namespace Moxary
