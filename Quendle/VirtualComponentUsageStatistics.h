#pragma once

#include <Quendle/ComponentStatistics.h>

namespace Quendle {

// The statistics of a virtual component, known only by its source identifier.
class VirtualComponentUsageStatistics : public ComponentStatistics {
public:
  static std::shared_ptr<VirtualComponentUsageStatistics>
  decode(const Decoder &decoder);

  const Identifier &sourceIdentifier() const { return m_sourceIdentifier; }
  void setSourceIdentifier(Identifier value) {
    m_sourceIdentifier = std::move(value);
  }

private:
  Identifier m_sourceIdentifier;
};

} // namespace Quendle
