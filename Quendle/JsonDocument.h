#pragma once

#include <Quendle/Decoder.h>

#include <memory>
#include <string_view>

namespace Quendle {

// Parsed JSON text that decoders read from. Text that is not valid JSON raises DecodingError
// (data corrupted, empty coding path).
class JsonDocument
{
public:
    explicit JsonDocument(std::string_view json, DecoderOptions options = {});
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

} // namespace Quendle
