/*
 * Builds spacing sections and their partial updates from decoded records and writes sections back.
 * Every full section goes through create, which constructs it under a shared_ptr and then hands
 * the tokens to setTokens. Only after that can wireTokens call shared_from_this and point each
 * token back at its section. The same wiring runs again on every later change to the token list.
 */
#include "SpacingSection.h"

#include "Decoder.h"
#include "Encoder.h"
#include "SpacingToken.h"

namespace Quendle {

SpacingSection::Partial SpacingSection::Partial::decode(const Decoder& decoder)
{
    Partial partial;
    partial.identifier = decoder.decodeIfPresent<Identifier>("_id");
    partial.name = decoder.decodeIfPresent<std::string>("name");
    partial.description = decoder.decodeIfPresent<std::string>("description");
    partial.baseTokenIdentifier = decoder.decodeIfPresent<Identifier>("baseTokenId");
    partial.tokens
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<SpacingToken>>>("spacingTokens");
    return partial;
}

SpacingSection::SpacingSection(Passkey, Identifier identifier, std::string name,
    std::string description, std::optional<Identifier> baseTokenIdentifier)
    : m_identifier(std::move(identifier))
    , m_name(std::move(name))
    , m_description(std::move(description))
    , m_baseTokenIdentifier(std::move(baseTokenIdentifier))
{ }

SpacingSection::~SpacingSection() = default;

std::shared_ptr<SpacingSection> SpacingSection::create(Identifier identifier, std::string name,
    std::string description, std::optional<Identifier> baseTokenIdentifier,
    std::vector<std::shared_ptr<SpacingToken>> tokens)
{
    // Decoding and creation produce the section first, without tokens, so that a shared_ptr owns
    // it before any wiring is done.
    auto section = std::make_shared<SpacingSection>(Passkey {}, std::move(identifier),
        std::move(name), std::move(description), std::move(baseTokenIdentifier));
    // This must come after make_shared. shared_from_this throws bad_weak_ptr on an object that no
    // shared_ptr owns yet, so wiring inside the constructor would fail.
    section->setTokens(std::move(tokens));
    return section;
}

std::shared_ptr<SpacingSection> SpacingSection::decode(const Decoder& decoder)
{
    // name, description and spacingTokens are required here, although the partial treats all of
    // them as optional.
    auto identifier = decoder.decode<Identifier>("_id");
    auto name = decoder.decode<std::string>("name");
    auto description = decoder.decode<std::string>("description");
    auto baseTokenIdentifier = decoder.decodeIfPresent<Identifier>("baseTokenId");
    auto tokens = decoder.decode<std::vector<std::shared_ptr<SpacingToken>>>("spacingTokens");
    return create(std::move(identifier), std::move(name), std::move(description),
        std::move(baseTokenIdentifier), std::move(tokens));
}

void SpacingSection::encode(Encoder& encoder) const
{
    // A local identifier is left out, so no "_id" is sent for a section the service has not
    // stored.
    if (!m_identifier.isLocal())
        encoder.encode("_id", m_identifier);
    encoder.encode("name", m_name);
    encoder.encode("description", m_description);
    if (m_baseTokenIdentifier && !m_baseTokenIdentifier->isLocal())
        encoder.encode("baseTokenId", *m_baseTokenIdentifier);
    encoder.encode("spacingTokens", m_tokens);
}

void SpacingSection::setTokens(std::vector<std::shared_ptr<SpacingToken>> tokens)
{
    m_tokens = std::move(tokens);
    wireTokens();
}

void SpacingSection::wireTokens()
{
    // One shared_ptr is reused for every token. Null entries in the list are skipped rather than
    // causing a failure.
    const auto self = shared_from_this();
    for (const auto& token : m_tokens) {
        if (token)
            token->setSection(self);
    }
}

} // namespace Quendle
