/*
 * Renames a component through its section. The section's own component list proves the component
 * belongs there, compared by address rather than by identifier, and a real change posts one
 * componentDidChange note naming the name key path.
 */
#include "Component+ModelUpdates.h"
#include "ComponentNotifications.h"

#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>

#include <algorithm>

namespace Moxary {

bool setName(Quendle::Component& component, const std::string& name,
    const Quendle::ComponentSection& section, NotificationCenter& center)
{
    if (component.name() == name)
        return false;
    const auto& components = section.components();
    if (!components
        || std::none_of(components->cbegin(), components->cend(),
            [&component](const auto& listed) { return listed.get() == &component; }))
        return false;
    component.setName(name);
    ModelChangeNotification::post(center, ComponentNotification::componentDidChange,
        QStringList { ScreenKeyPath::name }, &component);
    return true;
}

} // namespace Moxary
