/*
 * Declares usage details for a virtual component. They extend ComponentUsageDetails with a variant
 * and a list of similar components, and are decode-only.
 */
#pragma once

#include <Quendle/ComponentUsageDetails.h>

#include <optional>
#include <vector>

namespace Quendle {

// Where a virtual component, the variant it stands for and its similar
// components are used.
class VirtualComponentUsageDetails : public ComponentUsageDetails {
public:
  using List = std::vector<std::shared_ptr<VirtualComponentUsageDetails>>;

  // Unlike the other variant types, this one also holds the usage details of the components that
  // use it, which makes the tree recursive through List.
  class Variant {
  public:
    struct Property {
      std::string name;
      std::string value;

      static Property decode(const Decoder &decoder);
    };

    static std::shared_ptr<Variant> decode(const Decoder &decoder);

    const Identifier &sourceIdentifier() const { return m_sourceIdentifier; }
    void setSourceIdentifier(Identifier value) {
      m_sourceIdentifier = std::move(value);
    }
    const std::vector<Property> &properties() const { return m_properties; }
    void setProperties(std::vector<Property> value) {
      m_properties = std::move(value);
    }
    // The usage of the virtual components that use this variant.
    const std::optional<List> &components() const { return m_components; }
    void setComponents(std::optional<List> value) {
      m_components = std::move(value);
    }

  private:
    Identifier m_sourceIdentifier;
    std::vector<Property> m_properties;
    // An empty optional when "components" was absent, not an empty list.
    std::optional<List> m_components;
  };

  static std::shared_ptr<VirtualComponentUsageDetails>
  decode(const Decoder &decoder);

  // Null when no variant was sent.
  const std::shared_ptr<Variant> &variant() const { return m_variant; }
  void setVariant(std::shared_ptr<Variant> value) {
    m_variant = std::move(value);
  }
  // Each entry is a full VirtualComponentUsageDetails with its own variant and its own similar
  // components.
  const std::optional<List> &similarComponents() const {
    return m_similarComponents;
  }
  void setSimilarComponents(std::optional<List> value) {
    m_similarComponents = std::move(value);
  }

private:
  std::shared_ptr<Variant> m_variant;
  std::optional<List> m_similarComponents;
};

} // namespace Quendle
