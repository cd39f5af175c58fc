#pragma once

#include <Quendle/ComponentStatistics.h>

namespace Quendle {

// The statistics of a component stored in a project or styleguide.
class ComponentUsageStatistics : public ComponentStatistics {
public:
  static std::shared_ptr<ComponentUsageStatistics>
  decode(const Decoder &decoder);

  const Identifier &identifier() const { return m_identifier; }
  void setIdentifier(Identifier value) { m_identifier = std::move(value); }
  const Identifier &sourceIdentifier() const { return m_sourceIdentifier; }
  void setSourceIdentifier(Identifier value) {
    m_sourceIdentifier = std::move(value);
  }

private:
  Identifier m_identifier;
  Identifier m_sourceIdentifier;
};

} // namespace Quendle
