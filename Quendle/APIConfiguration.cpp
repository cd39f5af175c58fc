/*
 * Decodes and encodes the service's configuration reply. Endpoint, CharacterCount and
 * QuantityCount are driven by tables that pair each member pointer with its wire key, so a single
 * table serves both reading and writing, and both run in the same key order. Slack and Optimizely
 * are coded field by field. APIConfiguration::decode asks the Decoder for each nested record by
 * its shared_ptr type and keeps the later, optional keys as std::optional so that absence stays
 * visible.
 */
#include "APIConfiguration.h"

#include "Decoder.h"
#include "Encoder.h"
#include "OnboardingVideo.h"
#include "URLCoding.h"

#include <string_view>
#include <utility>

namespace Quendle {

namespace {

// Each record's keys, in the order they are read and written.
using Endpoint = APIConfiguration::Endpoint;
// Each new Endpoint member needs a row here, or it is neither read nor written. Keys can differ
// from member names: update is read from and written to "macAppUpdate".
constexpr std::pair<std::string Endpoint::*, std::string_view> endpointKeys[] = {
    { &Endpoint::api, "api" },
    { &Endpoint::pusherBatchAuthentication, "pusherBatchAuth" },
    { &Endpoint::image, "image" },
    { &Endpoint::cdn, "cdn" },
    { &Endpoint::extensions, "extensions" },
    { &Endpoint::figma, "figma" },
    { &Endpoint::vistra, "vistra" },
    { &Endpoint::s3Accelerate, "s3Accelerate" },
    { &Endpoint::update, "macAppUpdate" },
    { &Endpoint::betaUpdate, "macAppBetaUpdate" },
    { &Endpoint::webApp, "webApp" },
};

using CharacterCount = APIConfiguration::CharacterCount;
// Rows are read as required 64-bit integers through decodeIntegers. A member left out of this
// table keeps its default of 0 after decoding.
constexpr std::pair<std::int64_t CharacterCount::*, std::string_view> characterCountKeys[] = {
    { &CharacterCount::dotCommentNote, "dotCommentNote" },
    { &CharacterCount::versionCommitMessage, "versionCommitMessage" },
    { &CharacterCount::screenDescription, "screenDescription" },
    { &CharacterCount::projectDescription, "projectDescription" },
    { &CharacterCount::componentDescription, "componentDescription" },
    { &CharacterCount::styleguideDescription, "styleguideDescription" },
    { &CharacterCount::colorName, "colorName" },
    { &CharacterCount::textStyleName, "textStyleName" },
    { &CharacterCount::screenName, "screenName" },
    { &CharacterCount::spacingTokenName, "spacingTokenName" },
    { &CharacterCount::spacingSectionDescription, "spacingSectionDescription" },
    { &CharacterCount::workflowStatusName, "workflowStatusName" },
    { &CharacterCount::organizationSectionName, "organizationSectionName" },
    { &CharacterCount::organizationSectionDescription, "organizationSectionDescription" },
    { &CharacterCount::organizationSectionLinkName, "organizationSectionLinkTitle" },
    { &CharacterCount::componentVariantPropertyName, "componentVariantPropertyName" },
    { &CharacterCount::componentVariantPropertyValue, "componentVariantPropertyValue" },
    { &CharacterCount::email, "userEmail" },
    { &CharacterCount::surveyResponseComment, "surveyResponseComment" },
    { &CharacterCount::flowNodeText, "flowNodeText" },
};

using QuantityCount = APIConfiguration::QuantityCount;
// The quantity table follows the same rules; focusItem travels under the shorter key "focus".
constexpr std::pair<std::int64_t QuantityCount::*, std::string_view> quantityCountKeys[] = {
    { &QuantityCount::focusItem, "focus" },
    { &QuantityCount::workflowStatus, "workflowStatus" },
    { &QuantityCount::organizationSectionLink, "organizationSectionLink" },
    { &QuantityCount::screenVariantOnboardingDayLimit, "screenVariantOnboardingDayLimit" },
    { &QuantityCount::screenVariantOnboardingScreenLimit, "screenVariantOnboardingScreenLimit" },
    { &QuantityCount::nestedSectionOnboardingScreenLimit, "nestedSectionOnboardingScreenLimit" },
    { &QuantityCount::annotationsOnboardingDayLimit, "annotationsOnboardingDayLimit" },
    { &QuantityCount::surveyDelayTimeInMilliseconds, "surveyDelayTimeInMilliseconds" },
};

// Builds a default Record, then fills each member named in keys with decoder.decode<std::int64_t>.
// A missing key therefore fails just as a single required integer would, and Record must be
// default-constructible.
template <class Record, class Keys>
std::shared_ptr<Record> decodeIntegers(const Decoder& decoder, const Keys& keys)
{
    auto record = std::make_shared<Record>();
    // Each row unpacks into a pointer to a member and a key; (*record).*member reaches that member
    // of the new record.
    for (const auto& [member, key] : keys)
        (*record).*member = decoder.decode<std::int64_t>(key);
    return record;
}

// Writes each member under its key in table order, so the output order matches the decoding order.
// The encode overload is chosen by the member's type, which lets the string and integer tables
// share this one function.
template <class Record, class Keys>
void encodeMembers(const Record& record, Encoder& encoder, const Keys& keys)
{
    for (const auto& [member, key] : keys)
        encoder.encode(key, record.*member);
}

} // namespace

// Endpoint is not built through decodeIntegers, because its members are strings and each one is
// read through decodeURL.
std::shared_ptr<Endpoint> Endpoint::decode(const Decoder& decoder)
{
    auto endpoint = std::make_shared<Endpoint>();
    for (const auto& [member, key] : endpointKeys)
        (*endpoint).*member = decodeURL(decoder, key);
    return endpoint;
}

void Endpoint::encode(Encoder& encoder) const
{
    encodeMembers(*this, encoder, endpointKeys);
}

std::shared_ptr<CharacterCount> CharacterCount::decode(const Decoder& decoder)
{
    return decodeIntegers<CharacterCount>(decoder, characterCountKeys);
}

void CharacterCount::encode(Encoder& encoder) const
{
    encodeMembers(*this, encoder, characterCountKeys);
}

std::shared_ptr<QuantityCount> QuantityCount::decode(const Decoder& decoder)
{
    return decodeIntegers<QuantityCount>(decoder, quantityCountKeys);
}

void QuantityCount::encode(Encoder& encoder) const
{
    encodeMembers(*this, encoder, quantityCountKeys);
}

// clientId is decoded as an Identifier, and oauthURL goes through decodeURL like the endpoint
// addresses.
std::shared_ptr<APIConfiguration::Slack> APIConfiguration::Slack::decode(const Decoder& decoder)
{
    auto slack = std::make_shared<Slack>();
    slack->clientIdentifier = decoder.decode<Identifier>("clientId");
    slack->scopes = decoder.decode<std::string>("scopes");
    slack->authURL = decodeURL(decoder, "oauthURL");
    return slack;
}

void APIConfiguration::Slack::encode(Encoder& encoder) const
{
    // A local client identifier is never written, so in that case "clientId" is absent from the
    // output.
    if (!clientIdentifier.isLocal())
        encoder.encode("clientId", clientIdentifier);
    encoder.encode("scopes", scopes);
    encoder.encode("oauthURL", authURL);
}

std::shared_ptr<APIConfiguration::Optimizely> APIConfiguration::Optimizely::decode(
    const Decoder& decoder)
{
    auto optimizely = std::make_shared<Optimizely>();
    optimizely->configFilePeriodicDownloadInterval
        = decoder.decode<std::int64_t>("configFilePeriodicDownloadInterval");
    return optimizely;
}

void APIConfiguration::Optimizely::encode(Encoder& encoder) const
{
    encoder.encode("configFilePeriodicDownloadInterval", configFilePeriodicDownloadInterval);
}

APIConfiguration::APIConfiguration() = default;
APIConfiguration::~APIConfiguration() = default;

// "url", "charLimit", "countLimit" and "slack" are decoded as required. Every later key goes
// through decodeIfPresent, so a reply without it still decodes.
std::shared_ptr<APIConfiguration> APIConfiguration::decode(const Decoder& decoder)
{
    auto configuration = std::make_shared<APIConfiguration>();
    configuration->endpoint = decoder.decode<std::shared_ptr<Endpoint>>("url");
    configuration->characterCount = decoder.decode<std::shared_ptr<CharacterCount>>("charLimit");
    configuration->quantityCount = decoder.decode<std::shared_ptr<QuantityCount>>("countLimit");
    configuration->slack = decoder.decode<std::shared_ptr<Slack>>("slack");
    configuration->optimizely
        = decoder.decodeIfPresent<std::shared_ptr<Optimizely>>("optimizely").value_or(nullptr);
    configuration->isXdPluginPublished = decoder.decodeIfPresent<bool>("xdPluginPublished");
    configuration->maximumAssetFileSize
        = decoder.decodeIfPresent<std::uint64_t>("maximumAssetFileSize");
    configuration->onboardingVideos
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<OnboardingVideo>>>(
            "onboardingVideos");
    configuration->minRegistrationDateForOnboarding
        = decoder.decodeIfPresent<Date>("minRegistrationDateToShowOnboarding");
    return configuration;
}

// Writes all nine keys without conditions and passes null pointers and empty optionals to the
// Encoder as they are.
void APIConfiguration::encode(Encoder& encoder) const
{
    encoder.encode("url", endpoint);
    encoder.encode("charLimit", characterCount);
    encoder.encode("countLimit", quantityCount);
    encoder.encode("slack", slack);
    encoder.encode("optimizely", optimizely);
    encoder.encode("xdPluginPublished", isXdPluginPublished);
    encoder.encode("maximumAssetFileSize", maximumAssetFileSize);
    encoder.encode("onboardingVideos", onboardingVideos);
    encoder.encode("minRegistrationDateToShowOnboarding", minRegistrationDateForOnboarding);
}

} // namespace Quendle
