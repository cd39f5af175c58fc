#pragma once

#include <memory>
#include <vector>

namespace Quendle {
class Barrel;
class IntegrationJira;
class IntegrationSlack;
} // namespace Quendle

namespace Moxary {

class NotificationCenter;

// Integrations the push channel reports as added. The writer's own client hears its addition
// too, so an integration or attachment already listed under the same identifier is replaced where
// it stands instead of being listed twice; the others are appended as `addSlackIntegrations` and
// `addJiraIntegration` do. One integration change is posted.
void mergeSlackIntegrations(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::IntegrationSlack>>& slacks, NotificationCenter& center);
void mergeJiraIntegration(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::IntegrationJira>& jira,
    NotificationCenter& center);

} // namespace Moxary
