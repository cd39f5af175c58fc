#pragma once

#include <Quendle/Identifier.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace Quendle {

class Decoder;

// How widely a component is used, as the service counts it. Only decoded.
class ComponentStatistics {
public:
  struct ComponentUsedIn {
    std::int64_t projectCount = 0;
    std::int64_t screenCount = 0;

    static ComponentUsedIn decode(const Decoder &decoder);
  };

  struct UsedIn {
    std::int64_t screenCount = 0;

    static UsedIn decode(const Decoder &decoder);
  };

  // How many screens use this particular variant.
  struct Variant {
    UsedIn usedIn;

    static Variant decode(const Decoder &decoder);
  };

  // How many similar components exist and where they are used.
  struct Similars {
    std::int64_t count = 0;
    UsedIn usedIn;

    static Similars decode(const Decoder &decoder);
  };

  virtual ~ComponentStatistics();

  const ComponentUsedIn &usedIn() const { return m_usedIn; }
  void setUsedIn(ComponentUsedIn value) { m_usedIn = value; }
  const std::optional<Variant> &variant() const { return m_variant; }
  void setVariant(std::optional<Variant> value) { m_variant = value; }
  const std::optional<Similars> &similars() const { return m_similars; }
  void setSimilars(std::optional<Similars> value) { m_similars = value; }

protected:
  ComponentStatistics() = default;
  // Reads the counts from the object a subclass is decoding, after its own
  // keys.
  void decodeStatisticsFields(const Decoder &decoder);

private:
  ComponentUsedIn m_usedIn;
  std::optional<Variant> m_variant;
  std::optional<Similars> m_similars;
};

} // namespace Quendle
