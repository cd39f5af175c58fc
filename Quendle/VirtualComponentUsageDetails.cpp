/*
 * Decodes usage details of a virtual component. It reads the subclass's own keys first, "variant"
 * and "similarComponents", and then the fields shared with ComponentUsageDetails through
 * decodeDetailsFields. The structure is recursive: a variant's "components" and the details'
 * "similarComponents" are both lists of further VirtualComponentUsageDetails.
 */
#include "VirtualComponentUsageDetails.h"

#include "Decoder.h"

namespace Quendle {

VirtualComponentUsageDetails::Variant::Property
VirtualComponentUsageDetails::Variant::Property::decode(
    const Decoder &decoder) {
  Property property;
  property.name = decoder.decode<std::string>("name");
  property.value = decoder.decode<std::string>("value");
  return property;
}

std::shared_ptr<VirtualComponentUsageDetails::Variant>
VirtualComponentUsageDetails::Variant::decode(const Decoder &decoder) {
  auto variant = std::make_shared<Variant>();
  variant->m_sourceIdentifier = decoder.decode<Identifier>("sourceId");
  variant->m_properties = decoder.decode<std::vector<Property>>("values");
  // An absent "components" leaves the optional empty rather than holding an empty list.
  variant->m_components = decoder.decodeIfPresent<List>("components");
  return variant;
}

std::shared_ptr<VirtualComponentUsageDetails>
VirtualComponentUsageDetails::decode(const Decoder &decoder) {
  auto details = std::make_shared<VirtualComponentUsageDetails>();
  details->m_variant =
      decoder.decodeIfPresent<std::shared_ptr<Variant>>("variant").value_or(
          nullptr);
  details->m_similarComponents =
      decoder.decodeIfPresent<List>("similarComponents");
  // The base fields are read last, after the subclass's own keys.
  details->decodeDetailsFields(decoder);
  return details;
}

} // namespace Quendle
