#pragma once

#include <Quendle/Decoder.h>

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Quendle {

// Parsed JSON text that decoders read from. Text that is not valid JSON raises DecodingError
// (data corrupted, empty coding path).
class JsonDocument
{
public:
    explicit JsonDocument(std::string_view json, DecoderOptions options = {});
    // Text in a buffer of `readableSize` bytes: when at least `padding` bytes past the text are
    // readable, the text is parsed where it lies instead of being copied first, and the buffer
    // may be freed as soon as this returns. A smaller buffer is copied as above.
    JsonDocument(std::string_view json, std::size_t readableSize, DecoderOptions options = {});
    static constexpr std::size_t padding = 64;
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    // A decoder of the top-level value; valid while this document lives.
    Decoder root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The top-level decode: `decodeJson<std::shared_ptr<Project>>(text, options)`.
template <class T> T decodeJson(std::string_view json, const DecoderOptions& options = {})
{
    JsonDocument document(json, options);
    return document.root().decode<T>();
}

// Text held in a std::string is parsed where it lies when the string's spare capacity covers the
// parser's padding, instead of being copied first.
template <class T, class Text>
requires std::same_as<Text, std::string> T decodeJson(
    const Text& json, const DecoderOptions& options = {})
{
    JsonDocument document(json, json.capacity(), options);
    return document.root().decode<T>();
}

} // namespace Quendle
