/*
 * Decodes a virtual component and its optional variant; these types have no encode. "sourceId" and
 * "name" are read with decode, as are each variant's "sourceId" and "values", while a missing
 * "variant" leaves the pointer null.
 */
#include "VirtualComponent.h"

#include "Decoder.h"

namespace Quendle {

VirtualComponent::Variant::Property
VirtualComponent::Variant::Property::decode(const Decoder &decoder) {
  Property property;
  property.name = decoder.decode<std::string>("name");
  property.value = decoder.decode<std::string>("value");
  return property;
}

std::shared_ptr<VirtualComponent::Variant>
VirtualComponent::Variant::decode(const Decoder &decoder) {
  auto variant = std::make_shared<Variant>();
  variant->m_sourceIdentifier = decoder.decode<Identifier>("sourceId");
  // The properties keep the order of the "values" array.
  variant->m_properties = decoder.decode<std::vector<Property>>("values");
  return variant;
}

std::shared_ptr<VirtualComponent>
VirtualComponent::decode(const Decoder &decoder) {
  auto component = std::make_shared<VirtualComponent>();
  component->m_sourceIdentifier = decoder.decode<Identifier>("sourceId");
  component->m_name = decoder.decode<std::string>("name");
  component->m_variant =
      decoder.decodeIfPresent<std::shared_ptr<Variant>>("variant").value_or(
          nullptr);
  return component;
}

} // namespace Quendle
