#pragma once

#include <Moxary/Controllers/Screens/ModelActionContext.h>
#include <Quendle/Component.h>

#include <memory>
#include <optional>
#include <string>

namespace Quendle {
class Version;
}

namespace Moxary::ComponentActions {

// Uploads a new version of a component together with its new variant values. The variant is
// set on the component, and announced, only after the service accepted it, and only while the
// component still sits in its section. A sent request always completes, also when the component
// went away meanwhile, so an import waiting for it goes on.
ActionRequest createComponentVersion(const std::shared_ptr<Quendle::Component>& component,
    const std::shared_ptr<Quendle::Version>& version, const std::optional<std::string>& name,
    const std::optional<std::string>& sourceIdentifier,
    const std::shared_ptr<Quendle::Component::Variant>& variant, ActionCompletion completion,
    const ModelActionContext& context = {});

} // namespace Moxary::ComponentActions
