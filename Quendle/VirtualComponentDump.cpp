/*
 * Round-trips the virtual component dump. Decode reads every key of a level first and then builds
 * it through its constructor, bottom up from property to variant to component to dump. Encode
 * writes the same keys back, except the root layers. For both components and variants a local
 * source identifier is withheld, so an entry made on this machine can go out without "sourceId".
 * The whole dump sits under the single key "virtualComponents".
 */
#include "VirtualComponentDump.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

VirtualComponentDump::Component::Variant::Property
VirtualComponentDump::Component::Variant::Property::decode(
    const Decoder &decoder) {
  Property property;
  property.name = decoder.decode<std::string>("name");
  property.value = decoder.decode<std::string>("value");
  return property;
}

void VirtualComponentDump::Component::Variant::Property::encode(
    Encoder &encoder) const {
  encoder.encode("name", name);
  encoder.encode("value", value);
}

VirtualComponentDump::Component::Variant::Variant(
    Identifier sourceIdentifier, std::vector<Property> properties)
    : m_sourceIdentifier(std::move(sourceIdentifier)),
      m_properties(std::move(properties)) {}

std::shared_ptr<VirtualComponentDump::Component::Variant>
VirtualComponentDump::Component::Variant::decode(const Decoder &decoder) {
  auto sourceIdentifier = decoder.decode<Identifier>("sourceId");
  auto properties = decoder.decode<std::vector<Property>>("values");
  // Both fields are decoded before the variant is built, because Variant has no default
  // constructor.
  return std::make_shared<Variant>(std::move(sourceIdentifier),
                                   std::move(properties));
}

void VirtualComponentDump::Component::Variant::encode(Encoder &encoder) const {
  // Only "sourceId" is skipped for a local identifier; "values" is still written.
  if (!m_sourceIdentifier.isLocal())
    encoder.encode("sourceId", m_sourceIdentifier);
  encoder.encode("values", m_properties);
}

VirtualComponentDump::Component::Component(
    Identifier sourceIdentifier, std::string name,
    std::shared_ptr<Variant> variant,
    std::optional<std::unordered_set<Identifier>> rootLayerSourceIdentifiers)
    : m_sourceIdentifier(std::move(sourceIdentifier)), m_name(std::move(name)),
      m_variant(std::move(variant)),
      m_rootLayerSourceIdentifiers(std::move(rootLayerSourceIdentifiers)) {}

std::shared_ptr<VirtualComponentDump::Component>
VirtualComponentDump::Component::decode(const Decoder &decoder) {
  auto sourceIdentifier = decoder.decode<Identifier>("sourceId");
  auto name = decoder.decode<std::string>("name");
  auto variant =
      decoder.decodeIfPresent<std::shared_ptr<Variant>>("variant").value_or(
          nullptr);
  std::optional<std::unordered_set<Identifier>> rootLayers;
  // The wire list becomes a set, so duplicates collapse: ["a","b","a"] gives {a, b}. An absent key
  // leaves the optional empty, which differs from an empty set that was sent.
  if (auto identifiers = decoder.decodeIfPresent<std::vector<Identifier>>(
          "rootLayerSourceIds"))
    rootLayers.emplace(identifiers->begin(), identifiers->end());
  return std::make_shared<Component>(std::move(sourceIdentifier),
                                     std::move(name), std::move(variant),
                                     std::move(rootLayers));
}

void VirtualComponentDump::Component::encode(Encoder &encoder) const {
  if (!m_sourceIdentifier.isLocal())
    encoder.encode("sourceId", m_sourceIdentifier);
  encoder.encode("name", m_name);
  // Written even when the variant is null; how a null pointer is encoded is left to Encoder.
  encoder.encode("variant", m_variant);
}

VirtualComponentDump::VirtualComponentDump(
    std::vector<std::shared_ptr<Component>> components)
    : m_components(std::move(components)) {}

std::shared_ptr<VirtualComponentDump>
VirtualComponentDump::decode(const Decoder &decoder) {
  // The component list is required; each entry goes through Component::decode.
  return std::make_shared<VirtualComponentDump>(
      decoder.decode<std::vector<std::shared_ptr<Component>>>(
          "virtualComponents"));
}

void VirtualComponentDump::encode(Encoder &encoder) const {
  encoder.encode("virtualComponents", m_components);
}

} // namespace Quendle
