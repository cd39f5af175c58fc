/*
 * Declares a spacing section that owns its tokens through shared_ptrs. Each token's link back to
 * the section, and the section's link to its barrel, are weak references, so these back links form
 * no ownership cycle. A private passkey restricts construction, so sections come only from create
 * or decode. Every change to the token list goes through setTokens or modifyTokens, and both of
 * them point the tokens back at the section again.
 */
#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {

class Barrel;
class Decoder;
class Encoder;
class SpacingToken;

// A named group of spacing tokens of a project or styleguide.
class SpacingSection : public std::enable_shared_from_this<SpacingSection>
{
    // Only this class can name and construct a Passkey. That leaves the public constructor usable
    // through make_shared inside create, but not by outside callers.
    struct Passkey
    {
        explicit Passkey() = default;
    };

public:
    // The fields a partial update may carry; only decoded. Its tokens keep an
    // empty section.
    struct Partial
    {
        std::optional<Identifier> identifier;
        std::optional<std::string> name;
        std::optional<std::string> description;
        std::optional<Identifier> baseTokenIdentifier;
        std::optional<std::vector<std::shared_ptr<SpacingToken>>> tokens;

        static Partial decode(const Decoder& decoder);
    };

    SpacingSection(Passkey, Identifier identifier, std::string name, std::string description,
        std::optional<Identifier> baseTokenIdentifier);
    ~SpacingSection();

    static std::shared_ptr<SpacingSection> create(Identifier identifier, std::string name,
        std::string description, std::optional<Identifier> baseTokenIdentifier,
        std::vector<std::shared_ptr<SpacingToken>> tokens);
    static std::shared_ptr<SpacingSection> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    const Identifier& identifier() const { return m_identifier; }
    void setIdentifier(Identifier value) { m_identifier = std::move(value); }
    const std::string& name() const { return m_name; }
    void setName(std::string value) { m_name = std::move(value); }
    const std::string& description() const { return m_description; }
    void setDescription(std::string value) { m_description = std::move(value); }
    const std::optional<Identifier>& baseTokenIdentifier() const { return m_baseTokenIdentifier; }
    void setBaseTokenIdentifier(std::optional<Identifier> value)
    {
        m_baseTokenIdentifier = std::move(value);
    }

    // Storing or changing the list points every token in it back to this section.
    const std::vector<std::shared_ptr<SpacingToken>>& tokens() const { return m_tokens; }
    void setTokens(std::vector<std::shared_ptr<SpacingToken>> tokens);
    // change receives the list by reference and may add, remove or reorder entries. The wiring
    // afterwards covers added tokens, while removed tokens keep their weak link to this section.
    template <typename Change> void modifyTokens(Change&& change)
    {
        change(m_tokens);
        wireTokens();
    }

    // Empty once the barrel is destroyed or when no barrel was set. The section never keeps its
    // barrel alive.
    std::shared_ptr<Barrel> barrel() const { return m_barrel.lock(); }
    void setBarrel(const std::shared_ptr<Barrel>& barrel) { m_barrel = barrel; }

private:
    void wireTokens();

    Identifier m_identifier;
    std::string m_name;
    std::string m_description;
    std::optional<Identifier> m_baseTokenIdentifier;
    std::vector<std::shared_ptr<SpacingToken>> m_tokens;
    std::weak_ptr<Barrel> m_barrel;
};

} // namespace Quendle
