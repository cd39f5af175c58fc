#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Quendle {

class Decoder;
class Encoder;

// Extra settings of a barrel: for now, the Storybook linked to it.
class Metadata
{
public:
    struct Storybook
    {
        std::string url;

        static Storybook decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;
    };

    Metadata() = default;
    explicit Metadata(Storybook storybook)
        : storybook(std::move(storybook))
    { }

    static std::shared_ptr<Metadata> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    std::optional<Storybook> storybook;
};

} // namespace Quendle
