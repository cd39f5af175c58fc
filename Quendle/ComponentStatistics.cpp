/*
 * Decodes the service's usage counts for a component. These are a usedIn with project and screen
 * counts, plus optional per-variant and similar-component counts that share the screen-only UsedIn
 * shape. Subclasses call decodeStatisticsFields after reading their own keys.
 */
#include "ComponentStatistics.h"

#include "Decoder.h"

namespace Quendle {

ComponentStatistics::ComponentUsedIn
ComponentStatistics::ComponentUsedIn::decode(const Decoder &decoder) {
  ComponentUsedIn usedIn;
  usedIn.projectCount = decoder.decode<std::int64_t>("projectCount");
  usedIn.screenCount = decoder.decode<std::int64_t>("screenCount");
  return usedIn;
}

ComponentStatistics::UsedIn
ComponentStatistics::UsedIn::decode(const Decoder &decoder) {
  return UsedIn{decoder.decode<std::int64_t>("screenCount")};
}

ComponentStatistics::Variant
ComponentStatistics::Variant::decode(const Decoder &decoder) {
  return Variant{decoder.decode<UsedIn>("usedIn")};
}

ComponentStatistics::Similars
ComponentStatistics::Similars::decode(const Decoder &decoder) {
  Similars similars;
  similars.count = decoder.decode<std::int64_t>("count");
  similars.usedIn = decoder.decode<UsedIn>("usedIn");
  return similars;
}

ComponentStatistics::~ComponentStatistics() = default;

void ComponentStatistics::decodeStatisticsFields(const Decoder &decoder) {
  // usedIn is read with decode, while variant and similars stay empty when their keys are absent.
  m_usedIn = decoder.decode<ComponentUsedIn>("usedIn");
  m_variant = decoder.decodeIfPresent<Variant>("variant");
  m_similars = decoder.decodeIfPresent<Similars>("similars");
}

} // namespace Quendle
