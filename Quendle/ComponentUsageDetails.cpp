/*
 * Reads the source identifier, name and usage data that the usage-detail subclasses share, from
 * the object they are decoding.
 */
#include "ComponentUsageDetails.h"

#include "Decoder.h"
#include "UsageData.h"

namespace Quendle {

ComponentUsageDetails::~ComponentUsageDetails() = default;

void ComponentUsageDetails::decodeDetailsFields(const Decoder &decoder) {
  m_sourceIdentifier = decoder.decode<Identifier>("sourceId");
  m_name = decoder.decode<std::string>("name");
  m_usageData = decoder.decode<std::shared_ptr<UsageData>>("usedIn");
}

} // namespace Quendle
