#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Quendle {

class Color;
class Decoder;
class Encoder;
class User;
class Version;

// The message and colour label entered when a version was uploaded.
class Commit
{
public:
    Commit() = default;
    Commit(std::shared_ptr<User> author, std::optional<std::string> message,
        std::shared_ptr<Color> color);

    // Every key is optional: an empty object gives an empty commit.
    static std::shared_ptr<Commit> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    std::shared_ptr<User> author;
    std::optional<std::string> message;
    std::shared_ptr<Color> color;
    // Set only by the owning version.
    std::weak_ptr<Version> version;
};

} // namespace Quendle
