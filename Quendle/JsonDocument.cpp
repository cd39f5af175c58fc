#include "JsonDocument.h"

#include "DecodingContext.h"

#include <simdjson.h>

#include <cstring>

namespace Quendle {

namespace {

// A fresh parser and parse tree spend most of a parse faulting in their new buffers, so each thread
// keeps one spare of each for the next document. Only those sized for ordinary documents are
// kept, so a one-off huge document does not pin its buffers for the life of the thread.
constexpr std::size_t largestKeptCapacity = 16 * 1000 * 1000;

static_assert(
    std::is_trivially_copyable_v<simdjson::dom::
            element> && sizeof(simdjson::dom::element) <= sizeof(detail::JsonHandle::bytes)
    && alignof(simdjson::dom::element) <= alignof(detail::JsonHandle));

thread_local std::unique_ptr<simdjson::dom::parser> spareParser;
thread_local std::unique_ptr<simdjson::dom::document> spareTree;

template <class T> std::unique_ptr<T> takeSpare(std::unique_ptr<T>& spare)
{
    if (spare)
        return std::move(spare);
    return std::make_unique<T>();
}

template <class T> void keepSpare(std::unique_ptr<T>& spare, std::unique_ptr<T>& buffers)
{
    if (buffers && !spare && buffers->capacity() <= largestKeptCapacity)
        spare = std::move(buffers);
}

} // namespace

// The parse tree lives apart from the parser: once the text is parsed, the parser's own buffers
// (its copy of the text and the positions of the text's structural characters, together about
// twice the text) are needed no more, and a huge document hands them back before the model
// graph is built beside the tree.
struct JsonDocument::Impl
{
    explicit Impl(DecoderOptions options)
        : parser(takeSpare(spareParser))
        , tree(takeSpare(spareTree))
        , context(std::move(options))
    { }

    ~Impl()
    {
        keepSpare(spareParser, parser);
        keepSpare(spareTree, tree);
    }

    // Releases the parser unless it would be kept as the spare anyway.
    void parsed()
    {
        if (parser->capacity() > largestKeptCapacity)
            parser.reset();
    }

    std::unique_ptr<simdjson::dom::parser> parser;
    std::unique_ptr<simdjson::dom::document> tree;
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
    const bool valid
        = m_impl->parser->parse_into_document(*m_impl->tree, json.data(), json.size(), copy)
              .get(m_impl->root)
        == simdjson::SUCCESS;
    m_impl->parsed();
    if (!valid)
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
