/*
 * Folds integrations reported by the push channel into a barrel without listing any identifier
 * twice. replaceListed overwrites listed entries in place and returns only the unseen ones.
 * mergeSlackIntegrations hands those to addSlackIntegrations, and mergeJiraIntegration does the
 * same for a Jira record's attachments before handing a copy to addJiraIntegration.
 */
#include "Barrel+PushedIntegrations.h"

#include "Barrel+IntegrationEvents.h"

#include <Quendle/Barrel.h>
#include <Quendle/Integration.h>
#include <Quendle/IntegrationJira.h>

#include <algorithm>

namespace Moxary {

namespace {

// Replaces the listed items that share an identifier with an incoming one and gives back the
// incoming items that are new, each identifier once.
template <class T>
std::vector<std::shared_ptr<T>> replaceListed(
    std::vector<std::shared_ptr<T>>& listed, const std::vector<std::shared_ptr<T>>& incoming)
{
    // Null incoming items are dropped, and null listed entries never match. A later incoming item
    // whose identifier is already in `added` overwrites the earlier one: for incoming A, B, A'
    // with only B listed, B is replaced in `listed` and the result is [A'].
    std::vector<std::shared_ptr<T>> added;
    for (const auto& item : incoming) {
        if (!item)
            continue;
        const auto same = [&](const auto& other) { return other && other->identifier == item->identifier; };
        if (const auto at = std::find_if(listed.begin(), listed.end(), same); at != listed.end())
            *at = item;
        else if (const auto again = std::find_if(added.begin(), added.end(), same); again != added.end())
            *again = item;
        else
            added.push_back(item);
    }
    return added;
}

} // namespace

void mergeSlackIntegrations(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::IntegrationSlack>>& slacks, NotificationCenter& center)
{
    std::vector<std::shared_ptr<Quendle::IntegrationSlack>> none;
    // When the barrel has no integration or no Slack list, the empty local vector is searched
    // instead, so every non-null incoming item counts as new.
    auto& listed = barrel.integration && barrel.integration->slacks ? *barrel.integration->slacks : none;
    addSlackIntegrations(barrel, replaceListed(listed, slacks), center);
}

void mergeJiraIntegration(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::IntegrationJira>& jira,
    NotificationCenter& center)
{
    if (!jira)
        return;
    const auto current = barrel.integration ? barrel.integration->jira : nullptr;
    // The very record object already held is passed straight on, without merging its attachments.
    if (current == jira) {
        addJiraIntegration(barrel, jira, center);
        return;
    }
    // A copy: the pushed record keeps what was sent.
    auto incoming = std::make_shared<Quendle::IntegrationJira>(*jira);
    std::vector<std::shared_ptr<Quendle::JiraAttachment>> none;
    // Matching attachments are overwritten inside the current record; the copy's list keeps only
    // those not already held there.
    incoming->attachments = replaceListed(current ? current->attachments : none, jira->attachments);
    addJiraIntegration(barrel, incoming, center);
}

} // namespace Moxary
