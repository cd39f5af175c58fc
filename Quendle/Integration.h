#pragma once

#include <Quendle/Identifier.h>
#include <Quendle/IntegrationJira.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Quendle {

class Decoder;
class Encoder;

// A Slack channel connected to a barrel through an incoming web hook.
class IntegrationSlack
{
public:
    static std::shared_ptr<IntegrationSlack> decode(const Decoder& decoder);
    // Writes no "_id": the service keys Slack hooks itself.
    void encode(Encoder& encoder) const;

    Identifier identifier;
    std::string channel; // "incomingWebHook" / "channel"
    std::optional<std::string> configurationURL; // "incomingWebHook" / "configurationURL"
    std::optional<std::string> scope;
};

// A Teams channel connected to a barrel.
class IntegrationTeamsChannel
{
public:
    static std::shared_ptr<IntegrationTeamsChannel> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    Identifier identifier; // "id"
    std::string channel; // "name"
    std::optional<std::string> configurationURL; // "url"; a text that is no address is dropped
};

// A custom emoji of a barrel's Slack integration; built by the application, never coded.
class IntegrationEmoji
{
public:
    struct Parent
    {
        std::string url; // the emoji's own picture
    };
    struct Sibling
    {
        std::string parentAlias; // another name of the emoji with this alias
    };
    using Kind = std::variant<Parent, Sibling>;

    IntegrationEmoji(std::string alias, Kind kind)
        : alias(std::move(alias))
        , kind(std::move(kind))
    { }

    std::string alias;
    Kind kind;
};

// A barrel's connections to outside services.
class Integration
{
public:
    using Slack = IntegrationSlack;
    using TeamsChannel = IntegrationTeamsChannel;
    using Emoji = IntegrationEmoji;
    using Jira = IntegrationJira;

    Integration() = default;
    Integration(std::optional<std::vector<std::shared_ptr<Slack>>> slacks,
        std::shared_ptr<Jira> jira,
        std::optional<std::vector<std::shared_ptr<TeamsChannel>>> teamsChannels)
        : slacks(std::move(slacks))
        , jira(std::move(jira))
        , teamsChannels(std::move(teamsChannels))
    { }
    virtual ~Integration() = default;

    static std::shared_ptr<Integration> decode(const Decoder& decoder);
    virtual void encode(Encoder& encoder) const;

    std::optional<std::vector<std::shared_ptr<Slack>>> slacks;
    std::shared_ptr<Jira> jira;
    std::optional<std::vector<std::shared_ptr<TeamsChannel>>> teamsChannels;
};

} // namespace Quendle
