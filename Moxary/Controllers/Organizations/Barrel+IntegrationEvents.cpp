/*
 * Edits a barrel's loaded integration record, meaning its Slack integrations and its Jira
 * integration's attachments, and posts an integration change with the matching key path after each
 * edit. Removals return the index an item had, so a matching insert can put it back. Items are
 * found by identifier through indexOf. slackScopes turns an integration's scope text into flags,
 * and removing a Slack integration uses it to decide whether the barrel's emojis are dropped.
 */
#include "Barrel+IntegrationEvents.h"

#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Barrel.h>
#include <Quendle/Integration.h>
#include <Quendle/IntegrationJira.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace Moxary {

namespace {

// Posts the integration change with a single key path, which in this file is either
// IntegrationKeyPath::jira or IntegrationKeyPath::slacks.
void postIntegrationChange(Quendle::Barrel& barrel, const QString& keyPath, NotificationCenter& center)
{
    ModelChangeNotification::post(center, BarrelNotification::integrationDidChange, QStringList { keyPath }, &barrel);
}

template <class T> qsizetype indexOf(const std::vector<std::shared_ptr<T>>& list, const Quendle::Identifier& identifier)
{
    // Linear search that returns the first item with the identifier, or -1 when none has it; later
    // duplicates are never reached.
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item->identifier == identifier; });
    return it == list.end() ? -1 : static_cast<qsizetype>(it - list.begin());
}

} // namespace

unsigned slackScopes(const Quendle::IntegrationSlack& slack)
{
    static constexpr std::array<std::pair<std::string_view, SlackScope>, 5> known { {
        { "identify", SlackScope::identify },
        { "incoming-webhook", SlackScope::incomingWebhook },
        { "emoji:read", SlackScope::emojiRead },
        { "links:read", SlackScope::linksRead },
        { "links:write", SlackScope::linksWrite },
    } };
    unsigned scopes = 0;
    if (!slack.scope)
        return scopes;
    // Splits on commas, and substr with npos takes the whole remainder, so the last part is
    // handled before the loop stops. "identify,emoji:read" gives 1 | 4 = 5, while "identify,
    // emoji:read" gives only 1 because " emoji:read" starts with a blank. An empty text gives one
    // empty part and 0.
    std::string_view rest = *slack.scope;
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        // Unknown parts are ignored, and a repeated part sets its flag again without effect.
        for (const auto& [text, scope] : known) {
            if (part == text)
                scopes |= static_cast<unsigned>(scope);
        }
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return scopes;
}

void addJiraIntegration(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::IntegrationJira>& jira,
    NotificationCenter& center)
{
    // Three cases. With no integration record, a new record holds only this Jira; a record without
    // Jira takes it; a different Jira object has its attachments appended to the existing one,
    // whose other fields stay. The same object passed again changes nothing but still posts.
    if (!barrel.integration)
        barrel.integration = std::make_shared<Quendle::Integration>(std::nullopt, jira, std::nullopt);
    else if (!barrel.integration->jira)
        barrel.integration->jira = jira;
    else if (barrel.integration->jira != jira) {
        auto& attachments = barrel.integration->jira->attachments;
        attachments.insert(attachments.end(), jira->attachments.begin(), jira->attachments.end());
    }
    postIntegrationChange(barrel, IntegrationKeyPath::jira, center);
}

std::optional<qsizetype> removeJiraAttachment(
    Quendle::Barrel& barrel, const Quendle::JiraAttachment& attachment, NotificationCenter& center)
{
    if (!barrel.integration || !barrel.integration->jira)
        return std::nullopt;
    auto& attachments = barrel.integration->jira->attachments;
    const qsizetype index = indexOf(attachments, attachment.identifier);
    if (index < 0)
        return std::nullopt;
    attachments.erase(attachments.begin() + index);
    postIntegrationChange(barrel, IntegrationKeyPath::jira, center);
    return index;
}

void updateJiraAttachments(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::JiraAttachment>>& attachments, NotificationCenter& center)
{
    if (!barrel.integration || !barrel.integration->jira)
        return;
    auto& existing = barrel.integration->jira->attachments;
    for (const auto& attachment : attachments) {
        // An attachment not already present is dropped; with duplicate identifiers only the first
        // existing one is replaced.
        const qsizetype index = indexOf(existing, attachment->identifier);
        if (index >= 0)
            existing[static_cast<std::size_t>(index)] = attachment;
    }
    postIntegrationChange(barrel, IntegrationKeyPath::jira, center);
}

void addSlackIntegrations(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::IntegrationSlack>>& slacks, NotificationCenter& center)
{
    // Same three-way shape as the Jira case, but an existing list always gets the new integrations
    // appended, even ones already there; an empty vector still posts.
    if (!barrel.integration)
        barrel.integration = std::make_shared<Quendle::Integration>(slacks, nullptr, std::nullopt);
    else if (!barrel.integration->slacks)
        barrel.integration->slacks = slacks;
    else
        barrel.integration->slacks->insert(barrel.integration->slacks->end(), slacks.begin(), slacks.end());
    postIntegrationChange(barrel, IntegrationKeyPath::slacks, center);
}

std::optional<qsizetype> removeSlackIntegration(
    Quendle::Barrel& barrel, const Quendle::IntegrationSlack& slack, NotificationCenter& center)
{
    if (!barrel.integration || !barrel.integration->slacks)
        return std::nullopt;
    auto& slacks = *barrel.integration->slacks;
    const qsizetype index = indexOf(slacks, slack.identifier);
    if (index < 0)
        return std::nullopt;
    slacks.erase(slacks.begin() + index);
    postIntegrationChange(barrel, IntegrationKeyPath::slacks, center);

    // The record and the list are read again after the post rather than through the earlier
    // reference; if either is gone, the emoji check is skipped.
    if (!barrel.integration || !barrel.integration->slacks)
        return index;
    const auto& remaining = *barrel.integration->slacks;
    // Decided from the integrations that remain. If none grants emojiRead, which includes an empty
    // list, the cached emojis are reset and emojisDidChange is posted; removing the only
    // integration with "emoji:read" does this.
    const bool mayReadEmojis = std::any_of(remaining.begin(), remaining.end(), [](const auto& other) {
        return (slackScopes(*other) & static_cast<unsigned>(SlackScope::emojiRead)) != 0;
    });
    if (!mayReadEmojis && barrel.emojis) {
        barrel.emojis.reset();
        center.post(BarrelNotification::emojisDidChange, &barrel);
    }
    return index;
}

void insertSlackIntegration(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::IntegrationSlack>& slack,
    qsizetype index, NotificationCenter& center)
{
    if (!barrel.integration || !barrel.integration->slacks)
        return;
    auto& slacks = *barrel.integration->slacks;
    // An index beyond the end appends and a negative one inserts first; with no record or no list,
    // nothing is inserted and nothing is posted.
    const qsizetype at = std::clamp<qsizetype>(index, 0, static_cast<qsizetype>(slacks.size()));
    slacks.insert(slacks.begin() + at, slack);
    postIntegrationChange(barrel, IntegrationKeyPath::slacks, center);
}

} // namespace Moxary
