#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Quendle {

class Decoder;
class Encoder;

// The identity provider of a single sign-on set-up. Reached as SingleSignOn::Provider.
class SingleSignOnProvider
{
public:
    SingleSignOnProvider() = default;
    SingleSignOnProvider(std::string identifier, std::string kind);

    static std::shared_ptr<SingleSignOnProvider> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    std::string identifier; // the provider's own text, not a model identifier
    std::string kind; // "type", free text from the service
};

// One single sign-on set-up: its provider and how long the sessions it grants last.
class SingleSignOn
{
public:
    using Provider = SingleSignOnProvider;

    static std::shared_ptr<SingleSignOn> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    std::shared_ptr<Provider> provider;
    std::optional<std::int64_t> sessionDuration; // minutes
};

} // namespace Quendle
