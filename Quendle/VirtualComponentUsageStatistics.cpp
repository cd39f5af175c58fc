/*
 * Builds statistics for a virtual component: the required "sourceId" is read first, then the
 * fields shared with ComponentStatistics through decodeStatisticsFields.
 */
#include "VirtualComponentUsageStatistics.h"

#include "Decoder.h"

namespace Quendle {

std::shared_ptr<VirtualComponentUsageStatistics>
VirtualComponentUsageStatistics::decode(const Decoder &decoder) {
  auto statistics = std::make_shared<VirtualComponentUsageStatistics>();
  statistics->m_sourceIdentifier = decoder.decode<Identifier>("sourceId");
  statistics->decodeStatisticsFields(decoder);
  return statistics;
}

} // namespace Quendle
