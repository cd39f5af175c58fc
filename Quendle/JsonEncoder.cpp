/*
 * Builds a JSON value through Encoder handles and prints it as minified text. Impl owns the root
 * value and the encoding context, and its constructor points the context at that root. root()
 * hands out an Encoder aimed at both, and encodeJson fills it. toString() walks the finished value
 * with write, which prints objects and arrays itself so that doubles at any depth go through
 * std::to_chars, while every other kind uses Boost's serializer.
 */
#include "JsonEncoder.h"

#include "EncodingContext.h"

#include <boost/json.hpp>

#include <charconv>

namespace Quendle {

namespace {

// Boost writes every double with an exponent ("1.5E0"); the shortest plain form reads better in
// request bodies and the extensions' input.
void write(const boost::json::value& value, std::string& out)
{
    switch (value.kind()) {
    case boost::json::kind::object: {
        out += '{';
        bool first = true;
        for (const auto& member : value.get_object()) {
            if (!first)
                out += ',';
            first = false;
            // Keys go through Boost's serializer so that quotes and control characters in them
            // come out as escaped JSON string literals.
            out += boost::json::serialize(boost::json::string_view(member.key()));
            out += ':';
            write(member.value(), out);
        }
        out += '}';
        break;
    }
    case boost::json::kind::array: {
        out += '[';
        bool first = true;
        for (const auto& element : value.get_array()) {
            if (!first)
                out += ',';
            first = false;
            write(element, out);
        }
        out += ']';
        break;
    }
    case boost::json::kind::double_: {
        char buffer[32];
        // With no format argument, std::to_chars writes the shortest text that reads back as the
        // same double, so 1.5 is written as 1.5 and 100.0 as 100.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.get_double());
        out.append(buffer, result.ptr);
        break;
    }
    default:
        out += boost::json::serialize(value);
        break;
    }
}

} // namespace

struct JsonEncoder::Impl
{
    explicit Impl(EncoderOptions options)
        : context(std::move(options))
    {
        // Impl lives behind a unique_ptr, so the address of root stored here stays valid for as
        // long as the Impl does.
        context.root = &root;
    }

    boost::json::value root;
    EncodingContext context;
};

JsonEncoder::JsonEncoder(EncoderOptions options)
    : m_impl(std::make_unique<Impl>(std::move(options)))
{ }

JsonEncoder::~JsonEncoder() = default;

Encoder JsonEncoder::root()
{
    Encoder encoder;
    // The Encoder holds raw pointers into Impl rather than owning anything.
    encoder.m_value = &m_impl->root;
    encoder.m_context = &m_impl->context;
    return encoder;
}

std::string JsonEncoder::toString() const
{
    std::string out;
    write(m_impl->root, out);
    return out;
}

} // namespace Quendle
