#include "JsonDocument.h"

#include "DecodingContext.h"

#include <simdjson.h>

#include <cstring>

namespace Quendle {

struct JsonDocument::Impl
{
    explicit Impl(DecoderOptions options)
        : context(std::move(options))
    { }

    simdjson::dom::parser parser;
    simdjson::dom::element root;
    DecodingContext context;
};

JsonDocument::JsonDocument(std::string_view json, DecoderOptions options)
    : m_impl(std::make_unique<Impl>(std::move(options)))
{
    // simdjson stops at 1024 levels by default; the decoder's own limit is lower and gives the
    // clearer message.
    if (m_impl->parser.parse(json.data(), json.size(), true).get(m_impl->root) != simdjson::SUCCESS)
        throw DecodingError(
            DecodingError::Kind::dataCorrupted, {}, "The given data was not valid JSON.");
    std::memcpy(m_impl->context.root, static_cast<const void*>(&m_impl->root), sizeof m_impl->root);
}

JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

Decoder JsonDocument::root() const
{
    Decoder decoder;
    std::memcpy(decoder.m_value, static_cast<const void*>(&m_impl->root), sizeof m_impl->root);
    decoder.m_context = &m_impl->context;
    return decoder;
}

} // namespace Quendle
