/*
 * Holds one record tying a design component, named by an identifier or by a pattern, to a code
 * snippet and to a list of outside connections, each with an optional kind, a URL, and an optional
 * name and metadata. Entries are handed out as shared pointers from create or decode, and the
 * public constructor needs a private Passkey, so only the class's own members can call it. Code,
 * Connection and its nested metadata each read and write themselves through Decoder and Encoder.
 * The barrel back-reference is weak, so an entry does not keep its barrel alive.
 */
#pragma once

#include <Quendle/EnumText.h>
#include <Quendle/Identifier.h>
#include <Quendle/Snippet.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {

class Barrel;
class Decoder;
class Encoder;

// Links a design component to its implementation in code and to outside places.
class ConnectedComponent
{
    // A tag that outside code cannot name, which limits the public constructor to this class's own
    // members.
    struct Passkey
    {
        // Being explicit, this constructor stops a bare {} from forming a Passkey, so a caller
        // cannot pass {} to get past the private access.
        explicit Passkey() = default;
    };

public:
    // Snippet text paired with an optional language.
    struct Code
    {
        std::string snippet;
        std::optional<Snippet::Language> language;

        // A language name that is neither a raw value nor an alias leaves the
        // language unset.
        static Code decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;
    };

    struct Connection
    {
        // Text forms for each kind are listed in the EnumText specialization at the end of this
        // file.
        enum class Kind { bitbucket, github, gitlab, storybook, styleguidist, custom };

        struct Metadata
        {
            // The two strings that place a component in a Storybook catalogue.
            struct Storybook
            {
                std::string kind;
                std::string story;

                static Storybook decode(const Decoder& decoder);
                void encode(Encoder& encoder) const;
            };

            // The only metadata kept.
            Storybook storybook;

            static Metadata decode(const Decoder& decoder);
            void encode(Encoder& encoder) const;
        };

        // Unset when the service sent no kind or one this version does not know.
        std::optional<Kind> kind;
        // Unlike the name, the URL is never unset, though it may be empty.
        std::string url;
        std::optional<std::string> name;
        std::optional<Metadata> metadata;

        static Connection decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;
    };

    // Takes every field by value and leaves the barrel unset.
    ConnectedComponent(Passkey, std::optional<Identifier> identifier,
        std::optional<Identifier> barrelComponentIdentifier, std::optional<std::string> pattern,
        std::optional<std::string> name, std::optional<std::string> description,
        std::optional<std::string> sourcePath, std::optional<Code> code,
        std::vector<Connection> connections);
    ~ConnectedComponent();

    // Nothing when neither a component identifier nor a pattern names what the
    // entry belongs to.
    static std::shared_ptr<ConnectedComponent> create(std::optional<Identifier> identifier,
        std::optional<Identifier> barrelComponentIdentifier, std::optional<std::string> pattern,
        std::optional<std::string> name, std::optional<std::string> description,
        std::optional<std::string> sourcePath, std::optional<Code> code,
        std::vector<Connection> connections);
    // Unlike create, accepts an entry with neither a component identifier nor a
    // pattern.
    static std::shared_ptr<ConnectedComponent> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    const std::optional<Identifier>& identifier() const { return m_identifier; }
    // Each setter takes its value by value and moves it in, so callers can pass a temporary
    // without an extra copy.
    void setIdentifier(std::optional<Identifier> value) { m_identifier = std::move(value); }
    const std::optional<Identifier>& barrelComponentIdentifier() const
    {
        return m_barrelComponentIdentifier;
    }
    void setBarrelComponentIdentifier(std::optional<Identifier> value)
    {
        m_barrelComponentIdentifier = std::move(value);
    }
    const std::optional<std::string>& pattern() const { return m_pattern; }
    void setPattern(std::optional<std::string> value) { m_pattern = std::move(value); }
    const std::optional<std::string>& name() const { return m_name; }
    void setName(std::optional<std::string> value) { m_name = std::move(value); }
    const std::optional<std::string>& description() const { return m_description; }
    void setDescription(std::optional<std::string> value) { m_description = std::move(value); }
    const std::optional<std::string>& sourcePath() const { return m_sourcePath; }
    void setSourcePath(std::optional<std::string> value) { m_sourcePath = std::move(value); }
    const std::optional<Code>& code() const { return m_code; }
    void setCode(std::optional<Code> value) { m_code = std::move(value); }
    const std::vector<Connection>& connections() const { return m_connections; }
    void setConnections(std::vector<Connection> value) { m_connections = std::move(value); }
    // Set by the barrel whose list holds this entry.
    std::shared_ptr<Barrel> barrel() const { return m_barrel.lock(); }
    // Keeps only a weak reference. barrel() returns null once the barrel is destroyed or if this
    // was never called.
    void setBarrel(const std::shared_ptr<Barrel>& barrel) { m_barrel = barrel; }

private:
    std::optional<Identifier> m_identifier;
    std::optional<Identifier> m_barrelComponentIdentifier;
    std::optional<std::string> m_pattern;
    std::optional<std::string> m_name;
    std::optional<std::string> m_description;
    std::optional<std::string> m_sourcePath;
    std::optional<Code> m_code;
    std::vector<Connection> m_connections;
    // Weak, so the barrel's lifetime is not tied to its entries.
    std::weak_ptr<Barrel> m_barrel;
};

// Pairs each connection kind with its text, and names the type for messages about text that
// matches no case.
template <> struct EnumText<ConnectedComponent::Connection::Kind>
{
    static constexpr std::string_view name = "ConnectedComponent.Connection.Kind";
    using Kind = ConnectedComponent::Connection::Kind;
    // Every Kind needs an entry here. A kind without one has no text form.
    static constexpr std::pair<Kind, std::string_view> cases[] = {
        { Kind::bitbucket, "bitbucket" },
        { Kind::github, "github" },
        { Kind::gitlab, "gitlab" },
        { Kind::storybook, "storybook" },
        { Kind::styleguidist, "styleguidist" },
        { Kind::custom, "custom" },
    };
};

} // namespace Quendle
