/*
 * Builds and checks ordering keys. Each key is an integer part, whose head letter fixes its
 * length, followed by a fractional part of digits from a caller-given alphabet. orderKey is the
 * entry point: it validates both bounds and splits them into integer and fractional parts. It then
 * steps the lower integer part up, steps the upper one down, or asks fractionalPart for digits
 * between the two fractions. Every step returns a Result variant, and each caller hands an Error
 * straight back up unchanged, so the first failure ends the whole computation.
 */
#include "FractionalIndexer.h"

namespace Moxary {

namespace {

using Error = FractionalIndexer::Error;
using Kind = FractionalIndexer::Error::Kind;

// Errors that name one key or part carry it in `value`; the two bound fields stay empty here and
// are filled only by wrongOrder.
Error error(Kind kind, std::string value = {})
{
    return Error { kind, std::move(value), std::nullopt, std::nullopt };
}

Error wrongOrder(const std::optional<std::string>& first, const std::optional<std::string>& second)
{
    return Error { Kind::keysInWrongOrder, {}, first, second };
}

// A character's index in the alphabet is its digit value: with base62Digits, '0' is 0, 'A' is 10
// and 'z' is 61. A character outside the alphabet gives nothing.
std::optional<std::size_t> position(char character, std::string_view digits)
{
    const auto at = digits.find(character);
    return at == std::string_view::npos ? std::nullopt : std::optional(at);
}

// Null when the result holds a value, so a caller can test and pass an error on in one statement.
template <typename T> const Error* failure(const FractionalIndexer::Result<T>& result)
{
    return std::get_if<Error>(&result);
}

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::invalidIntegerPart: return "invalidIntegerPart";
    case Kind::invalidOrderKey: return "invalidOrderKey";
    case Kind::invalidOrderKeyHead: return "invalidOrderKeyHead";
    case Kind::keysInWrongOrder: return "keysInWrongOrder";
    case Kind::unableToDecrementInteger: return "unableToDecrementInteger";
    case Kind::unableToIncrementInteger: return "unableToIncrementInteger";
    case Kind::invalidCharacterInOrderKey: return "invalidCharacterInOrderKey";
    case Kind::trailingZero: return "trailingZero";
    case Kind::unableToGetAsciiValue: return "unableToGetAsciiValue";
    }
    // Every listed enumerator returns above, so only a value outside them reaches this.
    return "unknown";
}

// The integer and fractional parts of a validated key.
FractionalIndexer::Result<std::pair<std::string, std::string>> split(const std::string& key)
{
    // Callers validate the key first, so it has a first character here.
    const auto length = FractionalIndexer::integerPartLength(key.front());
    if (const auto* bad = failure(length))
        return *bad;
    const auto size = std::get<0>(length);
    // A key shorter than its head demands has no complete integer part.
    if (key.size() < size)
        return error(Kind::invalidOrderKey, key);
    // The fraction is empty when the key is exactly its integer part: "a0" splits into "a0" and
    // "", and "b12x" into "b12" and "x".
    return std::pair { key.substr(0, size), key.substr(size) };
}

// An integer part to step must be as long as its head says.
std::optional<Error> checkIntegerPart(const std::string& integer)
{
    // Checked before front(), which needs a character.
    if (integer.empty())
        return error(Kind::invalidIntegerPart, integer);
    const auto length = FractionalIndexer::integerPartLength(integer.front());
    if (const auto* bad = failure(length))
        return *bad;
    // For example "a12" fails, because head 'a' demands exactly two characters.
    if (std::get<0>(length) != integer.size())
        return error(Kind::invalidIntegerPart, integer);
    return std::nullopt;
}

} // namespace

std::string FractionalIndexer::Error::description() const
{
    std::string text = kindName(kind);
    // Both bounds are shown, with "none" for an absent one, e.g. "keysInWrongOrder(first: b1,
    // second: a0)".
    if (kind == Kind::keysInWrongOrder)
        return text + "(first: " + first.value_or("none") + ", second: " + second.value_or("none") + ")";
    if (!value.empty())
        text += "(" + value + ")";
    return text;
}

FractionalIndexer::Result<std::size_t> FractionalIndexer::integerPartLength(char head)
{
    // Lower-case heads lengthen with the letter and upper-case heads shorten: 'a' gives 2, 'z' 27,
    // 'Z' 2 and 'A' 27. So among integer parts, the longest upper-case ones sort first and the
    // longest lower-case ones sort last.
    if (head >= 'a' && head <= 'z')
        return static_cast<std::size_t>(head - 'a' + 2);
    if (head >= 'A' && head <= 'Z')
        return static_cast<std::size_t>('Z' - head + 2);
    return error(Kind::invalidOrderKeyHead, std::string(1, head));
}

std::optional<FractionalIndexer::Error> FractionalIndexer::validateOrderKey(
    const std::string& key, std::string_view digits)
{
    // The bare smallest integer part is refused as a bound, since no key sorts below it.
    if (key.empty() || key == smallestIntegerPart)
        return error(Kind::invalidOrderKey, key);
    const auto length = integerPartLength(key.front());
    if (const auto* bad = failure(length))
        return *bad;
    const auto size = std::get<0>(length);
    // A fraction may not end in '0': nothing sorts strictly between a key and the same key
    // followed by '0', such as "a0V" and "a0V0".
    if (key.size() < size || (key.size() > size && key.back() == '0'))
        return error(Kind::invalidOrderKey, key);
    // Starts after the head, which was checked above; the integer digits and the fraction must all
    // come from the alphabet.
    for (std::size_t i = 1; i < key.size(); ++i) {
        if (!position(key[i], digits))
            return error(Kind::invalidOrderKey, key);
    }
    return std::nullopt;
}

FractionalIndexer::Result<std::optional<std::string>> FractionalIndexer::incrementedIntegerPart(
    const std::string& integer, std::string_view digits)
{
    if (auto bad = checkIntegerPart(integer))
        return *bad;
    const char head = integer.front();
    std::string rest = integer.substr(1);
    // Adds one to the digits as a number in the alphabet's base, from the last digit leftwards; a
    // top digit turns to '0' and carries. For example "a5" gives "a6", while "az" with base62
    // carries out of its only digit.
    for (auto i = rest.size(); i-- > 0;) {
        const auto at = digits.empty() ? std::nullopt : position(rest[i], digits);
        if (!at)
            return error(Kind::invalidCharacterInOrderKey);
        // Room left at this digit ends the carry, and the head and length stay as they were.
        if (*at + 1 < digits.size()) {
            rest[i] = digits[*at + 1];
            return std::optional(head + rest);
        }
        rest[i] = '0';
    }
    // Every digit carried over, so the head moves on; the last upper-case head becomes the first
    // lower-case integer part.
    if (head == 'Z')
        return std::optional<std::string>("a0");
    // 'z' with all top digits is the largest integer part, so there is no next one.
    if (head == 'z')
        return std::optional<std::string>();
    const char next = static_cast<char>(head + 1);
    // Upper-case heads lose a digit and lower-case heads gain one, matching integerPartLength:
    // "Yzz" becomes "Z0", and "az" becomes "b00".
    if (next < 'b')
        rest.pop_back();
    else
        rest.push_back('0');
    return std::optional(next + rest);
}

FractionalIndexer::Result<std::optional<std::string>> FractionalIndexer::decrementedIntegerPart(
    const std::string& integer, std::string_view digits)
{
    if (auto bad = checkIntegerPart(integer))
        return *bad;
    const char head = integer.front();
    std::string rest = integer.substr(1);
    // Subtracts one from the last digit, borrowing leftwards; a bottom digit becomes the
    // alphabet's top digit. For example "a6" gives "a5".
    for (auto i = rest.size(); i-- > 0;) {
        const auto at = digits.empty() ? std::nullopt : position(rest[i], digits);
        if (!at)
            return error(Kind::invalidCharacterInOrderKey);
        if (*at > 0) {
            rest[i] = digits[*at - 1];
            return std::optional(head + rest);
        }
        rest[i] = digits.back();
    }
    // All digits borrowed, so the first lower-case part steps to the last upper-case one: "a0"
    // becomes "Zz" with base62.
    if (head == 'a')
        return std::optional(std::string("Z") + digits.back());
    // 'A' with all bottom digits is the smallest integer part, so nothing comes before it.
    if (head == 'A')
        return std::optional<std::string>();
    const char previous = static_cast<char>(head - 1);
    // Lower-case heads lose a digit on the way down and upper-case ones gain one: "b00" becomes
    // "az", and "Z0" becomes "Yzz".
    if (previous > 'Y')
        rest.pop_back();
    else
        rest.push_back(digits.back());
    return std::optional(previous + rest);
}

FractionalIndexer::Result<std::string> FractionalIndexer::fractionalPart(
    const std::string& lower, const std::optional<std::string>& upper, std::string_view digits)
{
    // Only a present upper bound is compared; an absent one stands for the end of the key space.
    if (upper && !(lower < *upper))
        return wrongOrder(lower, upper);
    if ((!lower.empty() && lower.back() == '0') || (upper && !upper->empty() && upper->back() == '0'))
        return error(Kind::trailingZero);
    if (upper) {
        // With base62Digits, '0' is the bottom digit, so padding lower to upper's length does not
        // change where lower sorts. It lets the shared prefix be counted position by position.
        std::string padded = lower;
        if (padded.size() < upper->size())
            padded.resize(upper->size(), '0');
        std::size_t common = 0;
        while (common < padded.size() && common < upper->size() && padded[common] == (*upper)[common])
            ++common;
        // A shared prefix is kept and the search continues on the tails. For example lower "a" and
        // upper "ab" share "a"; the tails "" and "b" give "J", so the result is "aJ".
        if (common > 0) {
            const auto tail = fractionalPart(lower.size() > common ? lower.substr(common) : std::string(),
                upper->size() > common ? upper->substr(common) : std::string(), digits);
            if (const auto* bad = failure(tail))
                return *bad;
            return upper->substr(0, common) + std::get<0>(tail);
        }
    }
    // Digit values of the first characters: an empty lower counts as 0, and an absent or empty
    // upper as one past the top digit.
    const std::size_t low = lower.empty() ? 0 : position(lower.front(), digits).value_or(0);
    const std::size_t high = (!upper || upper->empty()) ? digits.size()
                                                         : position(upper->front(), digits).value_or(digits.size());
    // A gap of two or more digit values takes the middle one, rounded up. With no bounds, low 0
    // and high 62 give index 31, "V".
    if (high > low + 1)
        return std::string(1, digits[(low + high + 1) / 2]);
    // The first digits are adjacent but upper is longer, so upper's first digit alone sorts below
    // upper and above lower; lower "1" and upper "2a" give "2".
    if (upper && upper->size() > 1)
        return std::string(1, upper->front());
    if (low >= digits.size())
        return error(Kind::invalidCharacterInOrderKey);
    // Otherwise the first lower digit is kept and the search goes on with no upper bound: lower ""
    // and upper "1" give "0" then "V", so "0V".
    const auto tail = fractionalPart(lower.empty() ? std::string() : lower.substr(1), std::nullopt, digits);
    if (const auto* bad = failure(tail))
        return *bad;
    return digits[low] + std::get<0>(tail);
}

FractionalIndexer::Result<std::string> FractionalIndexer::orderKey(const std::optional<std::string>& lower,
    const std::optional<std::string>& upper, std::string_view digits)
{
    // With neither bound the list is empty, and the first key is "a0": the smallest lower-case
    // integer part, with no fraction.
    if (!lower && !upper)
        return std::string("a0");
    if (lower) {
        if (auto bad = validateOrderKey(*lower, digits))
            return *bad;
    }
    if (upper) {
        if (auto bad = validateOrderKey(*upper, digits))
            return *bad;
    }
    if (lower) {
        const auto lowerParts = split(*lower);
        if (const auto* bad = failure(lowerParts))
            return *bad;
        const auto& [integer, fraction] = std::get<0>(lowerParts);
        // Gives a key after lower that keeps lower's integer part and only grows its fraction;
        // used when no larger integer part fits.
        const auto afterLast = [&]() -> Result<std::string> {
            const auto tail = fractionalPart(fraction, std::nullopt, digits);
            if (const auto* bad = failure(tail))
                return *bad;
            return integer + std::get<0>(tail);
        };
        // With no upper bound the next integer part is enough, so "a0" gives "a1". Past the
        // largest integer part, the fraction grows instead.
        if (!upper) {
            const auto next = incrementedIntegerPart(integer, digits);
            if (const auto* bad = failure(next))
                return *bad;
            if (const auto& key = std::get<0>(next))
                return *key;
            return afterLast();
        }
        // Equal keys are refused here too, since nothing fits strictly between them.
        if (!(*lower < *upper))
            return wrongOrder(lower, upper);
        const auto upperParts = split(*upper);
        if (const auto* bad = failure(upperParts))
            return *bad;
        const auto& [upperInteger, upperFraction] = std::get<0>(upperParts);
        // Same integer part: only the fractions differ, and fractionalPart finds digits between
        // them.
        if (integer == upperInteger) {
            const auto tail = fractionalPart(fraction, upperFraction, digits);
            if (const auto* bad = failure(tail))
                return *bad;
            return integer + std::get<0>(tail);
        }
        const auto next = incrementedIntegerPart(integer, digits);
        if (const auto* bad = failure(next))
            return *bad;
        // The next integer part after lower's is used while it still sorts below upper. Otherwise
        // lower's fraction is extended: "a0" and "a1" give "a0V".
        if (const auto& key = std::get<0>(next); key && *key < *upper)
            return *key;
        return afterLast();
    }
    const auto upperParts = split(*upper);
    if (const auto* bad = failure(upperParts))
        return *bad;
    const auto& [integer, fraction] = std::get<0>(upperParts);
    // Before the smallest integer part only a smaller fraction fits; validation already refused
    // the bare part, so there is a fraction to go below.
    if (integer == smallestIntegerPart) {
        const auto tail = fractionalPart(std::string(), fraction, digits);
        if (const auto* bad = failure(tail))
            return *bad;
        return integer + std::get<0>(tail);
    }
    // An upper with a fraction sorts above its bare integer part, so "a0V" gives "a0".
    if (integer < *upper)
        return integer;
    // A bare integer part as upper needs the part before it, so "a0" gives "Zz".
    const auto previous = decrementedIntegerPart(integer, digits);
    if (const auto* bad = failure(previous))
        return *bad;
    if (const auto& key = std::get<0>(previous))
        return *key;
    return error(Kind::unableToDecrementInteger, integer);
}

} // namespace Moxary
