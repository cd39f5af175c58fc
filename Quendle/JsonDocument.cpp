#include "JsonDocument.h"

#include "DecodingContext.h"

#include <simdjson.h>

#include <cstring>

namespace Quendle {

namespace {

// A fresh parser spends most of a parse faulting in its new buffers, so each thread keeps one
// spare parser for the next document. Only parsers sized for ordinary documents are kept, so a
// one-off huge document does not pin its buffers for the life of the thread.
constexpr std::size_t largestKeptCapacity = 16 * 1000 * 1000;

static_assert(
    std::is_trivially_copyable_v<simdjson::dom::
            element> && sizeof(simdjson::dom::element) <= sizeof(detail::JsonHandle::bytes)
    && alignof(simdjson::dom::element) <= alignof(detail::JsonHandle));

thread_local std::unique_ptr<simdjson::dom::parser> spareParser;

std::unique_ptr<simdjson::dom::parser> takeParser()
{
    if (spareParser)
        return std::move(spareParser);
    return std::make_unique<simdjson::dom::parser>();
}

} // namespace

struct JsonDocument::Impl
{
    explicit Impl(DecoderOptions options)
        : parser(takeParser())
        , context(std::move(options))
    { }

    ~Impl()
    {
        if (!spareParser && parser->capacity() <= largestKeptCapacity)
            spareParser = std::move(parser);
    }

    std::unique_ptr<simdjson::dom::parser> parser;
    simdjson::dom::element root;
    DecodingContext context;
};

JsonDocument::JsonDocument(std::string_view json, DecoderOptions options)
    : JsonDocument(json, json.size(), std::move(options))
{ }

JsonDocument::JsonDocument(std::string_view json, std::size_t readableSize, DecoderOptions options)
    : m_impl(std::make_unique<Impl>(std::move(options)))
{
    static_assert(padding >= simdjson::SIMDJSON_PADDING);
    // The parse tree holds its own copies of strings and numbers, so text read in place is not
    // needed once parsed.
    const bool copy = readableSize < json.size() || readableSize - json.size() < padding;
    // simdjson stops at 1024 levels by default; the decoder's own limit is lower and gives the
    // clearer message.
    if (m_impl->parser->parse(json.data(), json.size(), copy).get(m_impl->root)
        != simdjson::SUCCESS)
        throw DecodingError(
            DecodingError::Kind::dataCorrupted, {}, "The given data was not valid JSON.");
    std::memcpy(
        m_impl->context.root.bytes, static_cast<const void*>(&m_impl->root), sizeof m_impl->root);
}

JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

Decoder JsonDocument::root() const
{
    Decoder decoder;
    std::memcpy(
        decoder.m_value.bytes, static_cast<const void*>(&m_impl->root), sizeof m_impl->root);
    decoder.m_context = &m_impl->context;
    return decoder;
}

} // namespace Quendle
