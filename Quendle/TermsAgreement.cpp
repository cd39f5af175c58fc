/*
 * Builds a terms agreement from a decoded object. All six keys, "_id" included, are read with the
 * required form decode, not decodeIfPresent, so each one must be present.
 */
#include "TermsAgreement.h"

#include "Decoder.h"

namespace Quendle {

std::shared_ptr<TermsAgreement> TermsAgreement::decode(const Decoder& decoder)
{
    auto agreement = std::make_shared<TermsAgreement>();
    agreement->identifier = decoder.decode<Identifier>("_id");
    agreement->name = decoder.decode<std::string>("name");
    agreement->version = decoder.decode<std::string>("version");
    agreement->title = decoder.decode<std::string>("title");
    agreement->summary = decoder.decode<std::string>("summary");
    agreement->notificationText = decoder.decode<std::string>("notificationText");
    return agreement;
}

} // namespace Quendle
