/*
 * Builds usage details from a decoded object. The "_id" key is required and both nested lists are
 * optional; after that, the base class reads its own shared fields.
 */
#include "NormalComponentUsageDetails.h"

#include "Decoder.h"

namespace Quendle {

std::shared_ptr<NormalComponentUsageDetails>
NormalComponentUsageDetails::decode(const Decoder &decoder) {
  auto details = std::make_shared<NormalComponentUsageDetails>();
  details->m_identifier = decoder.decode<Identifier>("_id");
  details->m_variantComponents =
      decoder.decodeIfPresent<List>("variantComponents");
  details->m_similarComponents =
      decoder.decodeIfPresent<List>("similarComponents");
  details->decodeDetailsFields(decoder);
  return details;
}

} // namespace Quendle
