/*
 * Builds a component version upload. An optional variant is encoded into the request parameters
 * under "variant", and the shared createVersion action sends it with a reply handler defined here.
 * The handler holds the component only weakly, so a pending upload does not keep it alive. The
 * variant reaches the component only after a successful reply, and the caller's completion runs in
 * every case.
 */
#include "Component+VersionActions.h"
#include "ComponentNotifications.h"
#include "ComponentSection+ModelUpdates.h"

#include <Moxary/Controllers/Screens/ScreenActionSupport.h>
#include <Moxary/Controllers/Screens/VersionCollection+VersionActions.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/Version.h>

#include <algorithm>

namespace Moxary::ComponentActions {

ActionRequest createComponentVersion(const std::shared_ptr<Quendle::Component>& component,
    const std::shared_ptr<Quendle::Version>& version, const std::optional<std::string>& name,
    const std::optional<std::string>& sourceIdentifier,
    const std::shared_ptr<Quendle::Component::Variant>& variant, ActionCompletion completion,
    const ModelActionContext& context)
{
    QVariantMap parameters;
    if (variant) {
        const auto encoded = modelParameters(*variant);
        if (!encoded)
            qFatal("Encoding Variant model failed.");
        parameters.insert(QStringLiteral("variant"), *encoded);
    }
    return createVersion(
        component, version, name, sourceIdentifier, parameters,
        [weak = std::weak_ptr(component), variant, context, completion = std::move(completion)](
            const std::optional<Error>& error) {
            const auto component = weak.lock();
            if (!error && component && variant) {
                const auto section = component->section();
                // Membership is checked against every component ComponentSections::allComponents
                // reports for the component's current section, so a component that was removed or
                // moved out meanwhile keeps its old variant.
                const auto listed = section ? ComponentSections::allComponents(*section)
                                            : ComponentSections::ComponentList {};
                if (std::find(listed.cbegin(), listed.cend(), component) != listed.cend()) {
                    component->setVariant(variant);
                    ModelChangeNotification::post(context.notifications(),
                        ComponentNotification::componentDidChange, { ComponentKeyPath::variant },
                        component.get());
                }
            }
            if (completion)
                completion(error);
        },
        context);
}

} // namespace Moxary::ComponentActions
