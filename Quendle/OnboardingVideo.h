#pragma once

#include <Quendle/EnumText.h>
#include <Quendle/User.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quendle {

class Decoder;
class Encoder;

// A video shown to new users of some professions working in some kinds of barrel.
class OnboardingVideo
{
public:
    enum class BarrelKind {
        project,
        styleguide,
    };

    OnboardingVideo() = default;
    OnboardingVideo(std::optional<std::vector<User::Profession>> targetProfessions,
        std::optional<std::string> videoIdentifier,
        std::optional<std::vector<BarrelKind>> barrelKinds);

    // The two lists are forgiving (a bad list is dropped and the entry never matches); a wrongly
    // typed video identifier fails.
    static std::shared_ptr<OnboardingVideo> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    std::optional<std::vector<User::Profession>> targetProfessions;
    std::optional<std::string> videoIdentifier; // "videoId"
    std::optional<std::vector<BarrelKind>> barrelKinds; // "barrelTypes"
};

template <> struct EnumText<OnboardingVideo::BarrelKind>
{
    static constexpr std::string_view name = "BarrelKind";
    static constexpr std::pair<OnboardingVideo::BarrelKind, std::string_view> cases[] = {
        { OnboardingVideo::BarrelKind::project, "project" },
        { OnboardingVideo::BarrelKind::styleguide, "styleguide" },
    };
};

} // namespace Quendle
