/*
 * Decodes a stored component's statistics: its own "_id" and "sourceId" are read first, and then
 * the inherited counts from the same object.
 */
#include "ComponentUsageStatistics.h"

#include "Decoder.h"

namespace Quendle {

std::shared_ptr<ComponentUsageStatistics>
ComponentUsageStatistics::decode(const Decoder &decoder) {
  auto statistics = std::make_shared<ComponentUsageStatistics>();
  statistics->m_identifier = decoder.decode<Identifier>("_id");
  statistics->m_sourceIdentifier = decoder.decode<Identifier>("sourceId");
  statistics->decodeStatisticsFields(decoder);
  return statistics;
}

} // namespace Quendle
