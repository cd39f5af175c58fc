/*
 * Describes a connected component: the barrel component identifier or pattern it refers to, an
 * optional source file path and code snippet, and a list of connections. Each connection has a
 * kind, name, URL and optional Storybook metadata. The nested types decode and encode themselves,
 * and the outer decode and encode pass the lists and optionals to them by key. A private Passkey
 * limits construction, and create refuses an object that has neither a component identifier nor a
 * pattern.
 */
#include "ConnectedComponent.h"

#include "Decoder.h"
#include "Encoder.h"
#include "URLCoding.h"

namespace Quendle {

ConnectedComponent::Code ConnectedComponent::Code::decode(const Decoder& decoder)
{
    Code code;
    code.snippet = decoder.decode<std::string>("snippet");
    // The language name is resolved with resolveSnippetLanguage only when "lang" is present;
    // otherwise language keeps its default value.
    if (auto name = decoder.decodeIfPresent<std::string_view>("lang"))
        code.language = resolveSnippetLanguage(*name);
    return code;
}

void ConnectedComponent::Code::encode(Encoder& encoder) const
{
    encoder.encode("snippet", snippet);
    encoder.encode("lang", language);
}

ConnectedComponent::Connection::Metadata::Storybook
ConnectedComponent::Connection::Metadata::Storybook::decode(const Decoder& decoder)
{
    Storybook storybook;
    storybook.kind = decoder.decode<std::string>("kind");
    storybook.story = decoder.decode<std::string>("story");
    return storybook;
}

void ConnectedComponent::Connection::Metadata::Storybook::encode(Encoder& encoder) const
{
    encoder.encode("kind", kind);
    encoder.encode("story", story);
}

ConnectedComponent::Connection::Metadata ConnectedComponent::Connection::Metadata::decode(
    const Decoder& decoder)
{
    // Metadata holds only the Storybook entry, which is read with decode rather than
    // decodeIfPresent.
    return Metadata { decoder.decode<Storybook>("storybook") };
}

void ConnectedComponent::Connection::Metadata::encode(Encoder& encoder) const
{
    encoder.encode("storybook", storybook);
}

ConnectedComponent::Connection ConnectedComponent::Connection::decode(const Decoder& decoder)
{
    Connection connection;
    // The kind is read with decodeLenient, unlike the other fields, and the URL goes through the
    // decodeURL helper rather than through the decoder directly.
    connection.kind = decoder.decodeLenient<Kind>("type");
    connection.name = decoder.decodeIfPresent<std::string>("name");
    connection.url = decodeURL(decoder, "url");
    connection.metadata = decoder.decodeIfPresent<Metadata>("metadata");
    return connection;
}

void ConnectedComponent::Connection::encode(Encoder& encoder) const
{
    encoder.encode("type", kind);
    encoder.encode("name", name);
    encoder.encode("url", url);
    encoder.encode("metadata", metadata);
}

ConnectedComponent::ConnectedComponent(Passkey, std::optional<Identifier> identifier,
    std::optional<Identifier> barrelComponentIdentifier, std::optional<std::string> pattern,
    std::optional<std::string> name, std::optional<std::string> description,
    std::optional<std::string> sourcePath, std::optional<Code> code,
    std::vector<Connection> connections)
    : m_identifier(std::move(identifier))
    , m_barrelComponentIdentifier(std::move(barrelComponentIdentifier))
    , m_pattern(std::move(pattern))
    , m_name(std::move(name))
    , m_description(std::move(description))
    , m_sourcePath(std::move(sourcePath))
    , m_code(std::move(code))
    , m_connections(std::move(connections))
{ }

ConnectedComponent::~ConnectedComponent() = default;

std::shared_ptr<ConnectedComponent> ConnectedComponent::create(std::optional<Identifier> identifier,
    std::optional<Identifier> barrelComponentIdentifier, std::optional<std::string> pattern,
    std::optional<std::string> name, std::optional<std::string> description,
    std::optional<std::string> sourcePath, std::optional<Code> code,
    std::vector<Connection> connections)
{
    // For example, with barrelComponentIdentifier and pattern both empty, create returns nullptr
    // and no object is made; either one alone is enough.
    if (!barrelComponentIdentifier && !pattern)
        return nullptr;
    return std::make_shared<ConnectedComponent>(Passkey {}, std::move(identifier),
        std::move(barrelComponentIdentifier), std::move(pattern), std::move(name),
        std::move(description), std::move(sourcePath), std::move(code), std::move(connections));
}

std::shared_ptr<ConnectedComponent> ConnectedComponent::decode(const Decoder& decoder)
{
    auto identifier = decoder.decodeIfPresent<Identifier>("_id");
    // The service's "componentId" and "filePath" keys fill barrelComponentIdentifier and
    // sourcePath, and "links" fills connections.
    auto componentIdentifier = decoder.decodeIfPresent<Identifier>("componentId");
    auto pattern = decoder.decodeIfPresent<std::string>("pattern");
    auto name = decoder.decodeIfPresent<std::string>("name");
    auto description = decoder.decodeIfPresent<std::string>("description");
    auto sourcePath = decoder.decodeIfPresent<std::string>("filePath");
    auto code = decoder.decodeIfPresent<Code>("code");
    // "links" is read with decode, while every other key here may be absent and stays empty.
    auto connections = decoder.decode<std::vector<Connection>>("links");
    return std::make_shared<ConnectedComponent>(Passkey {}, std::move(identifier),
        std::move(componentIdentifier), std::move(pattern), std::move(name), std::move(description),
        std::move(sourcePath), std::move(code), std::move(connections));
}

void ConnectedComponent::encode(Encoder& encoder) const
{
    // Only a set, non-local component identifier is written; m_identifier is never written to the
    // body.
    if (m_barrelComponentIdentifier && !m_barrelComponentIdentifier->isLocal())
        encoder.encode("componentId", *m_barrelComponentIdentifier);
    encoder.encode("pattern", m_pattern);
    encoder.encode("name", m_name);
    encoder.encode("description", m_description);
    encoder.encode("filePath", m_sourcePath);
    encoder.encode("code", m_code);
    encoder.encode("links", m_connections);
}

} // namespace Quendle
