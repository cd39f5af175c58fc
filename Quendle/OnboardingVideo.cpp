/*
 * Reads and writes the onboarding video record under the service's keys "targetProfessions",
 * "videoId" and "barrelTypes"; the last two differ from the field names. decode fills a
 * default-built video one key at a time, and encode writes the same three keys, passing each
 * optional to the encoder as it stands.
 */
#include "OnboardingVideo.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

OnboardingVideo::OnboardingVideo(std::optional<std::vector<User::Profession>> targetProfessions,
    std::optional<std::string> videoIdentifier, std::optional<std::vector<BarrelKind>> barrelKinds)
    : targetProfessions(std::move(targetProfessions))
    , videoIdentifier(std::move(videoIdentifier))
    , barrelKinds(std::move(barrelKinds))
{ }

std::shared_ptr<OnboardingVideo> OnboardingVideo::decode(const Decoder& decoder)
{
    auto video = std::make_shared<OnboardingVideo>();
    video->targetProfessions
        = decoder.decodeLenient<std::vector<User::Profession>>("targetProfessions");
    video->videoIdentifier = decoder.decodeIfPresent<std::string>("videoId");
    video->barrelKinds = decoder.decodeLenient<std::vector<BarrelKind>>("barrelTypes");
    return video;
}

void OnboardingVideo::encode(Encoder& encoder) const
{
    encoder.encode("targetProfessions", targetProfessions);
    encoder.encode("videoId", videoIdentifier);
    encoder.encode("barrelTypes", barrelKinds);
}

} // namespace Quendle
