#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Quendle {

class Decoder;
class Encoder;

// The name of every model object: the service's "_id" text, kept exactly as sent.
struct Identifier
{
    std::string rawValue;

    Identifier() = default;
    explicit Identifier(std::string value)
        : rawValue(std::move(value))
    { }

    // "MACOS-" and a new upper-case UUID: for objects the service has not stored yet.
    static Identifier local();
    // True for every identifier made on this machine (its text begins with "MACOS").
    bool isLocal() const { return std::string_view(rawValue).starts_with("MACOS"); }

    const std::string& description() const { return rawValue; }

    // Coded as one JSON string.
    static Identifier decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    auto operator<=>(const Identifier&) const = default;
    bool operator==(const Identifier&) const = default;
};

} // namespace Quendle

template <> struct std::hash<Quendle::Identifier>
{
    std::size_t operator()(const Quendle::Identifier& identifier) const noexcept
    {
        return std::hash<std::string>()(identifier.rawValue);
    }
};
