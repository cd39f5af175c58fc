/*
 * Codes single sign-on settings. A provider is two required strings under "identifier" and "type".
 * A set-up nests a provider object under "provider" and may carry a "sessionDuration".
 */
#include "SingleSignOn.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

SingleSignOnProvider::SingleSignOnProvider(std::string identifier, std::string kind)
    : identifier(std::move(identifier))
    , kind(std::move(kind))
{ }

std::shared_ptr<SingleSignOnProvider> SingleSignOnProvider::decode(const Decoder& decoder)
{
    auto provider = std::make_shared<SingleSignOnProvider>();
    provider->identifier = decoder.decode<std::string>("identifier");
    // The member is named kind, but its JSON key is "type", both when decoding and when encoding.
    provider->kind = decoder.decode<std::string>("type");
    return provider;
}

void SingleSignOnProvider::encode(Encoder& encoder) const
{
    encoder.encode("identifier", identifier);
    encoder.encode("type", kind);
}

std::shared_ptr<SingleSignOn> SingleSignOn::decode(const Decoder& decoder)
{
    auto singleSignOn = std::make_shared<SingleSignOn>();
    // Required, so a set-up without a "provider" object fails to decode.
    singleSignOn->provider = decoder.decode<std::shared_ptr<Provider>>("provider");
    // Read as a 64-bit integer and left empty when the key is missing.
    singleSignOn->sessionDuration = decoder.decodeIfPresent<std::int64_t>("sessionDuration");
    return singleSignOn;
}

void SingleSignOn::encode(Encoder& encoder) const
{
    encoder.encode("provider", provider);
    // Passed as the optional it is; how an empty duration is written is up to the Encoder.
    encoder.encode("sessionDuration", sessionDuration);
}

} // namespace Quendle
