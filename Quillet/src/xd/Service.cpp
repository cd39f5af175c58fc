/*
 * Talks to the local API over a Connection, one request per connection. Each public operation goes
 * through exchange, which gets a handshaken connection from connect and then sends one framed
 * request through sendRequest. Every message in either direction is an 8-byte big-endian length
 * followed by the JSON body. A reply with a top-level "error" member is turned into an XDError by
 * parseError, which also rebuilds a message from the request that was sent. Any other reply is
 * decoded into a model record, and in debug mode each request and reply is echoed to the stream
 * given at construction.
 */
#include "Service.h"

#include <Quillet/src/json/Decode.h>
#include <Quillet/src/json/JsonWriter.h>
#include <Quillet/src/xd/models/DocumentRequest.h>
#include <Quillet/src/xd/models/Documents.h>
#include <Quillet/src/xd/models/Renditions.h>
#include <Quillet/src/xd/models/RenditionsRequest.h>
#include <Quillet/src/xd/models/ServiceStatus.h>

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <ostream>

namespace Quillet::xd {

using models::XDError;
using models::XDErrorKind;

namespace {

// getActiveDocumentPath sends this text and also uses it as its debug echo.
constexpr std::string_view openDocumentsBody = R"({ "request": "list.open_documents" })";
// Width of the length prefix on every message, in bytes; sendRequest writes it and reads it most
// significant byte first.
constexpr std::size_t headerSize = 8;
// Upper bound of one read while filling a reply, so the buffer grows by at most 64 KiB per
// readSome call, however large the announced length is.
constexpr std::size_t readChunk = 64 * 1024;

// An Io-kind error that carries the given cause text and leaves its middle argument empty.
XDError ioError(std::string cause)
{
    return XDError(XDErrorKind::Io, std::nullopt, std::move(cause));
}

XDError parseFailed(std::string cause)
{
    return XDError(XDErrorKind::ParseFailed, std::nullopt, std::move(cause));
}

// Whether the reply is an object with a top-level "error" member. Only the top-level keys
// are looked at, so a large document is not parsed twice; a reply that is not valid JSON is
// caught by the record decoder that follows.
bool isErrorReply(ReplyText& text)
{
    // A key that reads "error" is written either as it stands or with \u escapes, so a reply
    // holding neither cannot have one, and the common large reply is not indexed a second time.
    // memmem skips ahead where a search for the first byte would stop at every quote.
    constexpr std::string_view quotedKey = "\"error\"";
    const std::string_view raw = text.view();
    // An empty reply has no data to search (and no key).
    if (raw.empty()
        || (!::memmem(raw.data(), raw.size(), quotedKey.data(), quotedKey.size())
            && raw.find("\\u") == std::string_view::npos))
        return false;
    // The on-demand parser may read up to SIMDJSON_PADDING bytes past the text, so room for that
    // padding is prepared first. The view is then built from data, size and capacity, so the text
    // is parsed where it lies.
    text.prepare(simdjson::SIMDJSON_PADDING);
    simdjson::ondemand::parser parser;
    simdjson::padded_string_view view(text.data(), text.size(), text.capacity());
    auto document = parser.iterate(view);
    simdjson::ondemand::object object;
    // An array or a scalar at the top level cannot hold the member, so it counts as no error reply
    // here.
    if (document.get_object().get(object))
        return false;
    // Only keys are read, so the values are skipped. The loop stops at the first key that equals
    // "error" once unescaped, which means an escaped spelling of that key also counts.
    for (auto field : object) {
        std::string_view key;
        // A key that fails to unescape ends the scan as no error reply.
        if (field.unescaped_key().get(key))
            return false;
        if (key == "error")
            return true;
    }
    return false;
}

// Decodes a whole reply into model T and turns a decoding failure into a ParseFailed error that
// carries the decoder's message.
template <typename T> Result<T, XDError> decodeReply(std::string_view text)
{
    auto decoded = json::decodeText<T>(text);
    if (!decoded)
        return parseFailed(decoded.error().toString());
    return std::move(decoded).value();
}

// Linear search for the first member with exactly this key. The result is null both for a
// non-object and for a missing key, so callers test both with one check, and the pointer is only
// valid while object lives.
const json::BufferedValue* member(const json::BufferedValue& object, std::string_view key)
{
    if (object.kind() != json::BufferedValue::Kind::Object)
        return nullptr;
    for (const auto& entry : object.asObject()) {
        if (entry.key == key)
            return &entry.value;
    }
    return nullptr;
}

// Writes a parsed value back as compact JSON, with lists and objects recursing in their stored
// order. Negative integers are written through number() as doubles, while unsigned ones keep their
// integer form.
void appendCompact(JsonWriter& writer, const json::BufferedValue& value)
{
    using Kind = json::BufferedValue::Kind;
    switch (value.kind()) {
    case Kind::Null:
        writer.null();
        break;
    case Kind::Boolean:
        writer.boolean(value.asBoolean());
        break;
    case Kind::Unsigned:
        writer.unsignedInteger(value.asUnsigned());
        break;
    case Kind::Negative:
        writer.number(static_cast<double>(value.asNegative()));
        break;
    case Kind::Float:
        writer.number(value.asFloat());
        break;
    case Kind::String:
        writer.string(value.asString());
        break;
    case Kind::List:
        writer.beginArray();
        for (const auto& element : value.asList())
            appendCompact(writer, element);
        writer.endArray();
        break;
    case Kind::Object:
        writer.beginObject();
        for (const auto& entry : value.asObject()) {
            writer.key(entry.key);
            appendCompact(writer, entry.value);
        }
        writer.endObject();
        break;
    }
}

// A member of the request written back as compact JSON; a missing member is null.
std::string compactMember(const json::BufferedValue& request, std::string_view key)
{
    JsonWriter writer;
    // For a request {"request":"get.foo"}, the key "request" gives "get.foo" with its quotes,
    // which is how parseError's messages show it.
    if (const auto* value = member(request, key))
        appendCompact(writer, *value);
    else
        writer.null();
    return writer.take();
}

void appendDebugText(std::string& out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                out.append("\\u{");
                // Bytes below 0x10 get a single hex digit.
                if (byte >= 0x10)
                    out.push_back(hex[byte >> 4]);
                out.push_back(hex[byte & 0xF]);
                out.push_back('}');
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

// The developer notation of a JSON value, as in [String("a"), Number(1)].
void appendDebug(std::string& out, const json::BufferedValue& value)
{
    using Kind = json::BufferedValue::Kind;
    // Each kind maps to one tag. Lists and objects recurse with ", " between their elements and
    // object keys are quoted, so {"a":[1]} gives Object {"a": Array [Number(1)]}.
    switch (value.kind()) {
    case Kind::Null:
        out.append("Null");
        break;
    case Kind::Boolean:
        out.append(value.asBoolean() ? "Bool(true)" : "Bool(false)");
        break;
    case Kind::Unsigned:
        out.append("Number(").append(std::to_string(value.asUnsigned())).append(")");
        break;
    case Kind::Negative:
        // to_string of the signed value keeps its minus sign; floats below use the writer's number
        // formatting.
        out.append("Number(").append(std::to_string(value.asNegative())).append(")");
        break;
    case Kind::Float:
        out.append("Number(");
        JsonWriter::appendNumber(out, value.asFloat());
        out.append(")");
        break;
    case Kind::String:
        out.append("String(");
        appendDebugText(out, value.asString());
        out.append(")");
        break;
    case Kind::List: {
        out.append("Array [");
        bool first = true;
        for (const auto& element : value.asList()) {
            if (!first)
                out.append(", ");
            first = false;
            appendDebug(out, element);
        }
        out.append("]");
        break;
    }
    case Kind::Object: {
        out.append("Object {");
        bool first = true;
        for (const auto& entry : value.asObject()) {
            if (!first)
                out.append(", ");
            first = false;
            appendDebugText(out, entry.key);
            out.append(": ");
            appendDebug(out, entry.value);
        }
        out.append("}");
        break;
    }
    }
}

} // namespace

// Only stores its arguments. debugOutput is held by reference, so the stream must outlive the
// Service.
Service::Service(std::string port, bool debug, std::ostream& debugOutput, Settings settings)
    : m_port(std::move(port))
    , m_debug(debug)
    , m_debugOutput(debugOutput)
    , m_settings(settings)
{ }

std::string Service::handshakeBody()
{
    // clientId is quoted and escaped by appendString. With apiVersion 1 the text reads {
    // "clientId": <quoted id>, "apiVersion": 1 }.
    std::string body = "{ \"clientId\": ";
    JsonWriter::appendString(body, clientId);
    body += ", \"apiVersion\": " + std::to_string(apiVersion) + " }";
    return body;
}

Result<Connection, XDError> Service::connect() const
{
    auto connection = Connection::open(m_port, m_settings.readDeadline);
    if (!connection)
        return std::move(connection).error();
    // The handshake is the first framed message on each new connection, and exchange sends its own
    // request only after this returns.
    const auto body = handshakeBody();
    auto reply = sendRequest(connection.value(), body);
    if (!reply)
        return std::move(reply).error();
    auto& text = reply.value();
    // parseError requires valid JSON, so an error reply to the handshake is checked as full JSON
    // first. Any other reply must decode as a ServiceStatus whose success flag is set.
    if (isErrorReply(text)) {
        if (!json::parseText(text.view()))
            return parseFailed("handshake reply is not JSON");
        return parseError(body, text.view());
    }
    auto status = decodeReply<models::ServiceStatus>(text.view());
    if (!status)
        return std::move(status).error();
    // A well-formed status with success false carries no detail, so a plain ConnectionFailed is
    // returned.
    if (!status->success)
        return XDError(XDErrorKind::ConnectionFailed);
    // The connection is handed back only after the handshake succeeded.
    return std::move(connection).value();
}

Result<ReplyText, XDError> Service::sendRequest(Connection& connection, std::string_view body) const
{
    // The header starts as eight zero bytes and is filled from its last byte backwards. A 300-byte
    // body gives 00 00 00 00 00 00 01 2C: i = 0 puts 0x2C at index 7 and i = 1 puts 0x01 at index
    // 6.
    std::string message(headerSize, '\0');
    std::uint64_t length = body.size();
    for (std::size_t i = 0; i < headerSize; ++i)
        message[headerSize - 1 - i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    // Header and body go out in one writeAll, and a non-empty failure string means the write
    // failed.
    message.append(body);
    if (auto failure = connection.writeAll(message); !failure.empty())
        return ioError(std::move(failure));

    char header[headerSize];
    std::size_t headerRead = 0;
    // readSome may return fewer bytes than asked, so the header is gathered in a loop; a count of
    // zero means the peer closed.
    while (headerRead < headerSize) {
        auto count = connection.readSome(header + headerRead, headerSize - headerRead);
        if (!count)
            return ioError(std::move(count).error());
        if (count.value() == 0)
            return ioError("connection closed before the reply length");
        headerRead += count.value();
    }
    // The eight bytes are folded back most significant first, mirroring the header written above.
    std::uint64_t announced = 0;
    for (unsigned char byte : header)
        announced = (announced << 8) | byte;
    // The announced length is only a claim: the buffer grows with the bytes that really arrive,
    // and a claim beyond the limit is refused before anything is allocated for it.
    if (announced > m_settings.maxReplyBytes)
        return ioError("reply of " + std::to_string(announced) + " bytes exceeds the limit of "
            + std::to_string(m_settings.maxReplyBytes) + " bytes");

    // Each pass asks for at most readChunk bytes and commits only what arrived, so a short read
    // simply loops again. With an announced 100000 and full reads, the first read asks for 65536
    // and the second for 34464; an announced zero skips the loop and gives an empty reply.
    ReplyText reply;
    while (reply.size() < announced) {
        const auto wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(announced - reply.size(), readChunk));
        auto count = connection.readSome(reply.prepare(wanted), wanted);
        if (!count)
            return ioError(std::move(count).error());
        if (count.value() == 0)
            return ioError("connection closed after " + std::to_string(reply.size()) + " of "
                + std::to_string(announced) + " reply bytes");
        reply.commit(count.value());
    }
    // UTF-8 is checked once here, so every later JSON step receives valid UTF-8 text.
    if (!simdjson::validate_utf8(reply.data(), reply.size()))
        return parseFailed("reply is not valid UTF-8");
    return reply;
}

// Each call opens and handshakes a fresh connection. echoBody is only what the debug stream shows,
// while body is what is sent and what parseError quotes.
Result<ReplyText, XDError> Service::exchange(std::string_view body, std::string_view echoBody) const
{
    auto connection = connect();
    if (!connection)
        return std::move(connection).error();
    // The request is echoed before it is sent, so the echo appears even when the send or the read
    // fails.
    if (m_debug)
        m_debugOutput << "Request:\n" << echoBody << "\n\n" << std::flush;
    auto reply = sendRequest(connection.value(), body);
    if (!reply)
        return std::move(reply).error();
    // The reply is echoed before the error check, so error replies are shown too.
    if (m_debug)
        m_debugOutput << "Response:\n" << reply.value().view() << "\n\n" << std::flush;
    auto& text = reply.value();
    if (isErrorReply(text)) {
        if (!json::parseText(text.view()))
            return parseFailed("reply is not JSON");
        return parseError(body, text.view());
    }
    return reply;
}

// An explicit active document wins. Otherwise, no open documents gives NoOpenDocument and exactly
// one is taken as active. Two or more without an active one gives NoActiveDocument.
Result<std::string, XDError> Service::getActiveDocumentPath() const
{
    auto reply = exchange(openDocumentsBody, openDocumentsBody);
    if (!reply)
        return std::move(reply).error();
    auto documents = decodeReply<models::Documents>(reply.value().view());
    if (!documents)
        return std::move(documents).error();
    auto& list = documents.value();
    if (list.activeDocument)
        return std::move(*list.activeDocument);
    if (list.documents.empty())
        return XDError(XDErrorKind::NoOpenDocument);
    if (list.documents.size() == 1)
        return std::move(list.documents.front());
    return XDError(XDErrorKind::NoActiveDocument);
}

Result<ActiveDocument, XDError> Service::getActiveDocument(const std::string& path) const
{
    const auto body = models::DocumentRequest::make(path).toJson();
    auto reply = exchange(body, body);
    if (!reply)
        return std::move(reply).error();
    auto response = decodeReply<models::DocumentResponse>(reply.value().view());
    if (!response)
        return std::move(response).error();
    // The path in the result is the one the caller passed, not one taken from the reply.
    return ActiveDocument { std::move(response.value().document), path };
}

Result<models::Interactions, XDError> Service::getInteractions(const std::string& path) const
{
    auto request = models::DocumentRequest::make(path);
    // The same request shape as for a document, with only its request name switched.
    request.request = "get.interactions";
    const auto body = request.toJson();
    auto reply = exchange(body, body);
    if (!reply)
        return std::move(reply).error();
    auto response = decodeReply<models::InteractionsResponse>(reply.value().view());
    if (!response)
        return std::move(response).error();
    return std::move(response.value().interactions);
}

Result<GeneratedAssets, XDError> Service::generateAssets(const std::string& path,
    const std::vector<std::string>& png, const std::vector<std::string>& jpg,
    const std::vector<std::string>& svg, const std::vector<std::string>& pdf) const
{
    auto request = models::RenditionsRequest::make(path, png, jpg, svg, pdf);
    // The debug echo shows the request indented, and that is also the text that is sent then.
    const auto body = request.toJson(m_debug);
    auto reply = exchange(body, body);
    if (!reply)
        return std::move(reply).error();
    auto renditions = decodeReply<models::Renditions>(reply.value().view());
    if (!renditions)
        return std::move(renditions).error();
    // The request's renditions are moved out only after the body has been built from them.
    return GeneratedAssets { std::move(request.renditions),
        std::move(renditions.value().renditions) };
}

// The reply is parsed into a generic value, and a missing or non-text "error" tag gives Unknown.
// ApiBadRequest quotes the request verbatim and returns early, so it also covers a request that is
// not JSON. The other kinds parse the request and fall back to null, in which case compactMember
// prints null.
XDError Service::parseError(std::string_view requestBody, std::string_view replyText)
{
    auto parsed = json::parseText(replyText);
    if (!parsed)
        return parseFailed(parsed.error().toString());
    const auto reply = std::move(parsed).value().toGeneric();
    const auto* tag = member(reply, "error");
    // A tag that is not text cannot name a kind.
    if (!tag || tag->kind() != json::BufferedValue::Kind::String)
        return XDError(XDErrorKind::Unknown);
    const auto kind = models::parseXDErrorTag(tag->asString());
    const std::string versionLine = "API Version: " + std::to_string(apiVersion);
    if (kind == XDErrorKind::ApiBadRequest)
        return XDError(kind, versionLine + "\nRequest: " + std::string(requestBody));

    auto requestParsed = json::parseText(requestBody);
    const auto request
        = requestParsed ? std::move(requestParsed).value() : json::BufferedValue::null();
    // For example, a DocumentNotFound reply to a request holding "document": "doc" gives Document
    // "doc" not found.
    switch (kind) {
    case XDErrorKind::ApiTooNew:
    case XDErrorKind::ApiTooOld:
        return XDError(kind, versionLine);
    case XDErrorKind::ApiUnknownRequest:
        return XDError(
            kind, versionLine + "\nUnknown request type: " + compactMember(request, "request"));
    case XDErrorKind::ApiNoHandshake:
        return XDError(kind,
            "API handshake was not done before making " + compactMember(request, "request")
                + " request");
    case XDErrorKind::DocumentNotFound:
        return XDError(kind, "Document " + compactMember(request, "document") + " not found");
    case XDErrorKind::NodeNotFound: {
        // The reply's "missing" ids are listed in debug notation, so ["a", 2] becomes
        // [String("a"), Number(2)]; without such a list only the kind is returned.
        const auto* missing = member(reply, "missing");
        if (!missing || missing->kind() != json::BufferedValue::Kind::List)
            return XDError(kind);
        std::string list = "[";
        bool first = true;
        for (const auto& element : missing->asList()) {
            if (!first)
                list.append(", ");
            first = false;
            appendDebug(list, element);
        }
        list.append("]");
        return XDError(kind, "Layers with ids " + list + " cannot be found in document");
    }
    default:
        return XDError(kind);
    }
}

} // namespace Quillet::xd
