#pragma once

#include <Quendle/IdentifierText.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace Quendle {

class Decoder;
class Encoder;

// The name of every model object: the service's "_id" text, kept exactly as sent.
struct Identifier
{
    IdentifierText rawValue;

    Identifier() = default;
    explicit Identifier(std::string_view value)
        : rawValue(value)
    { }
    explicit Identifier(const std::string& value)
        : rawValue(value)
    { }
    explicit Identifier(const char* value)
        : rawValue(value)
    { }
    explicit Identifier(IdentifierText value)
        : rawValue(std::move(value))
    { }

    // "MACOS-" and a new upper-case UUID: for objects the service has not stored yet.
    static Identifier local();
    // True for every identifier made on this machine (its text begins with "MACOS").
    bool isLocal() const { return rawValue.starts_with("MACOS"); }

    const IdentifierText& description() const { return rawValue; }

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
        return std::hash<Quendle::IdentifierText>()(identifier.rawValue);
    }
};
