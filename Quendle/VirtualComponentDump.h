/*
 * Declares a tree of dump, component, variant and property in which every level can both decode
 * and encode, unlike the read-only virtual component types. Components and variants are shared
 * through std::shared_ptr and have no default constructor, so they are built through their
 * constructors with every field at once.
 */
#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace Quendle {

class Decoder;
class Encoder;

// The components an import's screens use without uploading them, sent to the
// service so that it can answer questions about them later.
class VirtualComponentDump {
public:
  // One component that the import's screens use, known by its source identifier and name, with an
  // optional variant.
  class Component {
  public:
    // The selected variant: its source identifier plus the name and value properties, coded under
    // "values".
    class Variant {
    public:
      struct Property {
        std::string name;
        std::string value;

        static Property decode(const Decoder &decoder);
        void encode(Encoder &encoder) const;
      };

      // There is no default constructor; decode reads both fields before building.
      Variant(Identifier sourceIdentifier, std::vector<Property> properties);

      static std::shared_ptr<Variant> decode(const Decoder &decoder);
      void encode(Encoder &encoder) const;

      const Identifier &sourceIdentifier() const { return m_sourceIdentifier; }
      void setSourceIdentifier(Identifier value) {
        m_sourceIdentifier = std::move(value);
      }
      const std::vector<Property> &properties() const { return m_properties; }
      void setProperties(std::vector<Property> value) {
        m_properties = std::move(value);
      }

    private:
      Identifier m_sourceIdentifier;
      std::vector<Property> m_properties;
    };

    // Takes every field, so decode gathers all keys before making the component.
    Component(Identifier sourceIdentifier, std::string name,
              std::shared_ptr<Variant> variant,
              std::optional<std::unordered_set<Identifier>>
                  rootLayerSourceIdentifiers);

    static std::shared_ptr<Component> decode(const Decoder &decoder);
    // Never writes the root layers: they only serve to find the component of an
    // instance layer on this machine.
    void encode(Encoder &encoder) const;

    const Identifier &sourceIdentifier() const { return m_sourceIdentifier; }
    void setSourceIdentifier(Identifier value) {
      m_sourceIdentifier = std::move(value);
    }
    const std::string &name() const { return m_name; }
    void setName(std::string value) { m_name = std::move(value); }
    const std::shared_ptr<Variant> &variant() const { return m_variant; }
    void setVariant(std::shared_ptr<Variant> value) {
      m_variant = std::move(value);
    }
    // An empty optional means the key was absent, which differs from an explicitly empty set.
    const std::optional<std::unordered_set<Identifier>> &
    rootLayerSourceIdentifiers() const {
      return m_rootLayerSourceIdentifiers;
    }
    void setRootLayerSourceIdentifiers(
        std::optional<std::unordered_set<Identifier>> value) {
      m_rootLayerSourceIdentifiers = std::move(value);
    }

  private:
    Identifier m_sourceIdentifier;
    std::string m_name;
    std::shared_ptr<Variant> m_variant;
    // Kept as a hashed set for membership tests, so it needs std::hash<Identifier>.
    std::optional<std::unordered_set<Identifier>> m_rootLayerSourceIdentifiers;
  };

  // explicit, so a bare vector does not silently convert into a dump.
  explicit VirtualComponentDump(
      std::vector<std::shared_ptr<Component>> components);

  static std::shared_ptr<VirtualComponentDump> decode(const Decoder &decoder);
  void encode(Encoder &encoder) const;

  const std::vector<std::shared_ptr<Component>> &components() const {
    return m_components;
  }
  void setComponents(std::vector<std::shared_ptr<Component>> value) {
    m_components = std::move(value);
  }

private:
  // The order is that of the decoded array and is kept when encoding.
  std::vector<std::shared_ptr<Component>> m_components;
};

} // namespace Quendle
