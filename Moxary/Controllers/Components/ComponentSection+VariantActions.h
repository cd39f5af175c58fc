#pragma once

#include <Moxary/Controllers/Organizations/ModelActionEnvironment.h>
#include <Quendle/ComponentSection.h>

#include <memory>
#include <string>
#include <vector>

namespace Moxary {

// The actions on a variant section's properties. A new property joins the variant only once the
// service has stored it; the others change the loaded variant first and undo their own change
// when refused. A property the service does not know yet (a local identifier) is neither changed
// nor sent.
namespace VariantActions {

using Property = std::shared_ptr<Quendle::ComponentSection::Variant::Property>;

ActionTask createVariantProperty(const std::shared_ptr<Quendle::ComponentSection>& section,
    const Property& property, const ModelActionEnvironment& environment, ActionCompletion block);
ActionTask renameVariantProperty(const std::shared_ptr<Quendle::ComponentSection>& section,
    const Property& property, const std::string& name, const ModelActionEnvironment& environment,
    ActionCompletion block);
ActionTask setVariantPropertyValues(const std::shared_ptr<Quendle::ComponentSection>& section,
    const Property& property, const std::vector<std::string>& values,
    const ModelActionEnvironment& environment, ActionCompletion block);
ActionTask deleteVariantProperty(const std::shared_ptr<Quendle::ComponentSection>& section,
    const Property& property, const ModelActionEnvironment& environment, ActionCompletion block);
// Moves the properties, in this order, to stand from `index` on.
ActionTask moveVariantProperties(const std::shared_ptr<Quendle::ComponentSection>& section,
    const std::vector<Property>& properties, std::size_t index,
    const ModelActionEnvironment& environment, ActionCompletion block);

} // namespace VariantActions

} // namespace Moxary
