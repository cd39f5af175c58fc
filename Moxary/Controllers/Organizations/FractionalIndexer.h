#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Moxary {

// Ordering keys of hand-arranged items (tag groups, tags): a key that sorts, by plain character
// codes, strictly between two neighbours, so that one move changes one item. A key is an integer
// part (a head letter fixing its length, then digits) followed by a fractional part that never
// ends in "0".
class FractionalIndexer
{
public:
    struct Error
    {
        enum class Kind {
            invalidIntegerPart,
            invalidOrderKey,
            invalidOrderKeyHead,
            keysInWrongOrder,
            unableToDecrementInteger,
            unableToIncrementInteger,
            invalidCharacterInOrderKey,
            trailingZero,
            unableToGetAsciiValue,
        };
        Kind kind;
        std::string value; // the integer part, key or head the case names
        std::optional<std::string> first; // keysInWrongOrder
        std::optional<std::string> second;

        // Names the case and its payload, for log sentences.
        std::string description() const;
        bool operator==(const Error&) const = default;
    };
    template <typename T> using Result = std::variant<T, Error>;

    // "0"–"9", "A"–"Z", "a"–"z": ascending character codes.
    static constexpr std::string_view base62Digits
        = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

    // A key strictly above `lower` and strictly below `upper`; an absent bound is the place
    // before the first or after the last item.
    static Result<std::string> orderKey(const std::optional<std::string>& lower,
        const std::optional<std::string>& upper, std::string_view digits = base62Digits);

    static Result<std::size_t> integerPartLength(char head);
    // Refuses the empty key and fractional characters outside the digits as well: a key the
    // service sent that way cannot be placed between reliably.
    static std::optional<Error> validateOrderKey(const std::string& key, std::string_view digits = base62Digits);
    // Nothing after the largest integer part.
    static Result<std::optional<std::string>> incrementedIntegerPart(
        const std::string& integer, std::string_view digits = base62Digits);
    // Nothing before the smallest integer part.
    static Result<std::optional<std::string>> decrementedIntegerPart(
        const std::string& integer, std::string_view digits = base62Digits);
    // Digits that, after the same prefix, sort strictly between `lower` and `upper`.
    static Result<std::string> fractionalPart(const std::string& lower,
        const std::optional<std::string>& upper, std::string_view digits = base62Digits);

    static constexpr std::string_view smallestIntegerPart = "A00000000000000000000000000";
};

} // namespace Moxary
