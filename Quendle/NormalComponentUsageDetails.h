/*
 * Declares usage details for one stored component, known by its identifier, with optional lists of
 * the same type for its variant and similar components. Accessors return the fields by const
 * reference, and setters take their values by value and move them in.
 */
#pragma once

#include <Quendle/ComponentUsageDetails.h>

#include <optional>
#include <vector>

namespace Quendle {

// Where a stored component, its variant components and its similar components
// are used.
class NormalComponentUsageDetails : public ComponentUsageDetails {
public:
  using List = std::vector<std::shared_ptr<NormalComponentUsageDetails>>;

  static std::shared_ptr<NormalComponentUsageDetails>
  decode(const Decoder &decoder);

  const Identifier &identifier() const { return m_identifier; }
  void setIdentifier(Identifier value) { m_identifier = std::move(value); }
  const std::optional<List> &variantComponents() const {
    return m_variantComponents;
  }
  void setVariantComponents(std::optional<List> value) {
    m_variantComponents = std::move(value);
  }
  const std::optional<List> &similarComponents() const {
    return m_similarComponents;
  }
  void setSimilarComponents(std::optional<List> value) {
    m_similarComponents = std::move(value);
  }

private:
  Identifier m_identifier;
  // An empty optional means the key was absent, as opposed to present with no entries.
  std::optional<List> m_variantComponents;
  std::optional<List> m_similarComponents;
};

} // namespace Quendle
