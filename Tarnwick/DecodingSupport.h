#pragma once

// Reading helpers shared by every record of a Sketch document.

#include <Quendle/Decoder.h>
#include <Quendle/DecodingError.h>

#include <optional>
#include <string_view>
#include <vector>

namespace Tarnwick {

// Raised when layers are nested deeper than a document can sensibly hold. It is a decoding error,
// but the forgiving reads (tolerant lists, optional kinds) never swallow it: a too-deep document
// fails as a whole instead of silently losing its innermost layers or overflowing the stack.
class NestingTooDeepError : public Quendle::DecodingError
{
public:
    using Quendle::DecodingError::DecodingError;
};

// Group levels a layer tree may have; a deeper tree is refused with NestingTooDeepError.
inline constexpr int maxLayerNesting = 280;

// Steps over one element of an array, whatever it holds; does nothing at the end.
void skip(Quendle::UnkeyedDecoder& container);

// Reads every element of an array with `decodeElement`, leaving out each element that fails, in
// array order. Never fails (a too-deep layer tree excepted).
template <class T, class F>
std::vector<T> children(Quendle::UnkeyedDecoder& container, F&& decodeElement)
{
    std::vector<T> result;
    result.reserve(container.count());
    while (!container.isAtEnd()) {
        const std::size_t before = container.currentIndex();
        try {
            Quendle::Decoder element = container.next();
            result.push_back(decodeElement(element));
        } catch (const NestingTooDeepError&) {
            throw;
        } catch (const Quendle::DecodingError&) {
            if (container.currentIndex() == before)
                skip(container);
            if (container.currentIndex() == before)
                break; // never try the same element twice
        }
    }
    return result;
}

template <class T> std::vector<T> children(Quendle::UnkeyedDecoder& container)
{
    return children<T>(
        container, [](const Quendle::Decoder& element) { return element.decode<T>(); });
}

// The array under `key` read tolerantly; nullopt when the key is missing, null or not an array.
template <class T, class F>
std::optional<std::vector<T>> childrenIfArray(
    const Quendle::Decoder& object, std::string_view key, F&& decodeElement)
{
    std::optional<Quendle::Decoder> value = object.nestedIfPresent(key);
    if (!value || value->type() != Quendle::JsonType::array)
        return std::nullopt;
    Quendle::UnkeyedDecoder container = value->unkeyed();
    return children<T>(container, decodeElement);
}

template <class T>
std::vector<T> childrenOrEmpty(const Quendle::Decoder& object, std::string_view key)
{
    auto list = childrenIfArray<T>(
        object, key, [](const Quendle::Decoder& element) { return element.decode<T>(); });
    return list ? std::move(*list) : std::vector<T>();
}

// The on/off flag of the Sketch records: an integer first (only 1 is true), else a boolean. A
// missing key, null or any other value fails with the boolean reading's error.
bool decodeFlag(const Quendle::Decoder& object, std::string_view key);
// The same rule for a value already in hand.
bool decodeFlagValue(const Quendle::Decoder& value);

// Runs `read`, turning a decoding error into nullopt (a too-deep layer tree still fails).
template <class F> auto attempt(F&& read) -> std::optional<decltype(read())>
{
    try {
        return read();
    } catch (const NestingTooDeepError&) {
        throw;
    } catch (const Quendle::DecodingError&) {
        return std::nullopt;
    }
}

// The object under `key` when it is one; nullopt when missing, null or any other JSON type.
std::optional<Quendle::Decoder> objectIfPresent(
    const Quendle::Decoder& object, std::string_view key);

// A number clamped to 0...1, NaN giving 0.
double clampUnit(double value);

} // namespace Tarnwick
