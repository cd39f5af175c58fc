/*
 * Declares the decoded form of a component known only by its source identifier, with an optional
 * variant that carries name and value pairs selecting it.
 */
#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {

class Decoder;

// A component that screens use but that no project or styleguide stores, known
// by its source identifier. Only decoded.
class VirtualComponent {
public:
  // The variant of the component that a screen uses, given by its own source identifier and the
  // property values that select it.
  class Variant {
  public:
    // One property name with its chosen value, decoded from "name" and "value".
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
    // The order is that of the decoded "values" array.
    const std::vector<Property> &properties() const { return m_properties; }
    void setProperties(std::vector<Property> value) {
      m_properties = std::move(value);
    }

  private:
    Identifier m_sourceIdentifier;
    std::vector<Property> m_properties;
  };

  static std::shared_ptr<VirtualComponent> decode(const Decoder &decoder);

  const Identifier &sourceIdentifier() const { return m_sourceIdentifier; }
  void setSourceIdentifier(Identifier value) {
    m_sourceIdentifier = std::move(value);
  }
  const std::string &name() const { return m_name; }
  void setName(std::string value) { m_name = std::move(value); }
  // Null when the service sent no variant.
  const std::shared_ptr<Variant> &variant() const { return m_variant; }
  void setVariant(std::shared_ptr<Variant> value) {
    m_variant = std::move(value);
  }

private:
  Identifier m_sourceIdentifier;
  std::string m_name;
  std::shared_ptr<Variant> m_variant;
};

} // namespace Quendle
