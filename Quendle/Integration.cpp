/*
 * Reads and writes a barrel's integrations, and the Slack and Teams channels in them, from and to
 * the service's JSON. Integration reads its lists and its Jira part through the decoder's generic
 * decode, which calls each element type's own decode; encoding goes the other way through the
 * encoder. Absent optional keys give an empty optional or a null Jira pointer, not an error.
 */
#include "Integration.h"

#include "Decoder.h"
#include "Encoder.h"
#include "URLCoding.h"

namespace Quendle {

std::shared_ptr<Integration> Integration::decode(const Decoder& decoder)
{
    auto integration = std::make_shared<Integration>();
    integration->slacks = decoder.decodeIfPresent<std::vector<std::shared_ptr<Slack>>>("slacks");
    // decodeIfPresent yields an optional pointer, and value_or(nullptr) turns a missing "jira" key
    // into a plain null pointer.
    integration->jira = decoder.decodeIfPresent<std::shared_ptr<Jira>>("jira").value_or(nullptr);
    integration->teamsChannels
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<TeamsChannel>>>("teamsChannels");
    return integration;
}

void Integration::encode(Encoder& encoder) const
{
    encoder.encodeEmptyObject();
    encoder.encode("slacks", slacks);
    encoder.encode("jira", jira);
    encoder.encode("teamsChannels", teamsChannels);
}

std::shared_ptr<IntegrationSlack> IntegrationSlack::decode(const Decoder& decoder)
{
    auto slack = std::make_shared<IntegrationSlack>();
    slack->identifier = decoder.decode<Identifier>("_id");
    const Decoder hook = decoder.nested("incomingWebHook");
    slack->channel = hook.decode<std::string>("channel");
    slack->configurationURL = decodeURLIfPresent(hook, "configurationURL");
    slack->scope = decoder.decodeIfPresent<std::string>("scope");
    return slack;
}

void IntegrationSlack::encode(Encoder& encoder) const
{
    Encoder hook = encoder.nested("incomingWebHook");
    hook.encode("channel", channel);
    hook.encode("configurationURL", configurationURL);
    encoder.encode("scope", scope);
}

std::shared_ptr<IntegrationTeamsChannel> IntegrationTeamsChannel::decode(const Decoder& decoder)
{
    auto teams = std::make_shared<IntegrationTeamsChannel>();
    teams->identifier = decoder.decode<Identifier>("id");
    teams->channel = decoder.decode<std::string>("name");
    // A "url" that isValidURLText rejects is dropped, so configurationURL stays empty and the
    // decode still succeeds.
    if (auto url = decoder.decodeIfPresent<std::string>("url"); url && isValidURLText(*url))
        teams->configurationURL = std::move(url);
    return teams;
}

void IntegrationTeamsChannel::encode(Encoder& encoder) const
{
    // An identifier made on this machine is left out of the JSON, so "id" is written only for
    // identifiers the service sent.
    if (!identifier.isLocal())
        encoder.encode("id", identifier);
    encoder.encode("name", channel);
    encoder.encode("url", configurationURL);
}

} // namespace Quendle
