#pragma once

#include <Quendle/DateCoding.h>
#include <Quendle/Identifier.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {

class Decoder;
class Encoder;
class OnboardingVideo;

// Where the service's parts live, the limits it sets and the outside services it configures, as
// the service delivers them. Made only by decoding a complete reply; the application keeps its own
// fallbacks for the time before the first one arrives.
class APIConfiguration
{
public:
    // Every address the application talks to. All are required.
    class Endpoint
    {
    public:
        static std::shared_ptr<Endpoint> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        std::string api;
        std::string pusherBatchAuthentication; // "pusherBatchAuth"
        std::string image;
        std::string cdn;
        std::string extensions;
        std::string figma;
        std::string vistra;
        std::string s3Accelerate;
        std::string update; // "macAppUpdate"
        std::string betaUpdate; // "macAppBetaUpdate"
        std::string webApp;
    };

    // Maximum text lengths, in characters. Taken as they come: zero and negative numbers included.
    class CharacterCount
    {
    public:
        static std::shared_ptr<CharacterCount> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        std::int64_t dotCommentNote = 0;
        std::int64_t versionCommitMessage = 0;
        std::int64_t screenDescription = 0;
        std::int64_t projectDescription = 0;
        std::int64_t componentDescription = 0;
        std::int64_t styleguideDescription = 0;
        std::int64_t colorName = 0;
        std::int64_t textStyleName = 0;
        std::int64_t screenName = 0;
        std::int64_t spacingTokenName = 0;
        std::int64_t spacingSectionDescription = 0;
        std::int64_t workflowStatusName = 0;
        std::int64_t organizationSectionName = 0;
        std::int64_t organizationSectionDescription = 0;
        std::int64_t organizationSectionLinkName = 0; // "organizationSectionLinkTitle"
        std::int64_t componentVariantPropertyName = 0;
        std::int64_t componentVariantPropertyValue = 0;
        std::int64_t email = 0; // "userEmail"
        std::int64_t surveyResponseComment = 0;
        std::int64_t flowNodeText = 0;
    };

    // Maximum counts, onboarding thresholds and the survey delay.
    class QuantityCount
    {
    public:
        static std::shared_ptr<QuantityCount> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        std::int64_t focusItem = 0; // "focus": projects pinned at once
        std::int64_t workflowStatus = 0;
        std::int64_t organizationSectionLink = 0;
        std::int64_t screenVariantOnboardingDayLimit = 0; // days
        std::int64_t screenVariantOnboardingScreenLimit = 0; // screens
        std::int64_t nestedSectionOnboardingScreenLimit = 0; // screens
        std::int64_t annotationsOnboardingDayLimit = 0; // days
        std::int64_t surveyDelayTimeInMilliseconds = 0;
    };

    // What starting Slack's OAuth authorisation needs.
    class Slack
    {
    public:
        static std::shared_ptr<Slack> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        Identifier clientIdentifier; // "clientId"
        std::string scopes; // comma-separated
        std::string authURL; // "oauthURL"
    };

    // The experiment client's refresh interval.
    class Optimizely
    {
    public:
        static std::shared_ptr<Optimizely> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        std::int64_t configFilePeriodicDownloadInterval = 0; // seconds
    };

    APIConfiguration();
    ~APIConfiguration();

    static std::shared_ptr<APIConfiguration> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    std::shared_ptr<Endpoint> endpoint; // "url"
    std::shared_ptr<CharacterCount> characterCount; // "charLimit"
    std::shared_ptr<QuantityCount> quantityCount; // "countLimit"
    std::shared_ptr<Slack> slack;
    std::shared_ptr<Optimizely> optimizely;
    std::optional<bool> isXdPluginPublished; // "xdPluginPublished"
    std::optional<std::uint64_t> maximumAssetFileSize; // bytes
    std::optional<std::vector<std::shared_ptr<OnboardingVideo>>> onboardingVideos;
    // "minRegistrationDateToShowOnboarding"
    std::optional<Date> minRegistrationDateForOnboarding;
};

} // namespace Quendle
