#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
class IntegrationJira;
class IntegrationSlack;
class JiraAttachment;
} // namespace Quendle

namespace Moxary {

class NotificationCenter;

namespace IntegrationKeyPath {
inline const QString jira = QStringLiteral("integration.jira");
inline const QString slacks = QStringLiteral("integration.slacks");
} // namespace IntegrationKeyPath

// The Slack scopes the application acts on, as flags of a set.
enum class SlackScope : unsigned {
    identify = 1,
    incomingWebhook = 2,
    emojiRead = 4,
    linksRead = 8,
    linksWrite = 16,
};
// The scopes of an integration's comma-separated scope text; parts are compared exactly, blanks
// included. No text, no scopes.
unsigned slackScopes(const Quendle::IntegrationSlack& slack);

// Changes of a barrel's Slack integrations and Jira attachments in the loaded model, each posting
// the barrel's integration change. Integrations and attachments are matched by identifier.

// Appends the attachments to an existing Jira integration (nothing is de-duplicated).
void addJiraIntegration(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::IntegrationJira>& jira,
    NotificationCenter& center);
std::optional<qsizetype> removeJiraAttachment(
    Quendle::Barrel& barrel, const Quendle::JiraAttachment& attachment, NotificationCenter& center);
// Replaces matching attachments in place; others are not added. Posts even when none matched.
void updateJiraAttachments(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::JiraAttachment>>& attachments, NotificationCenter& center);
void addSlackIntegrations(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::IntegrationSlack>>& slacks, NotificationCenter& center);
// Once no remaining Slack integration may read emojis, the barrel's emojis are dropped too.
std::optional<qsizetype> removeSlackIntegration(
    Quendle::Barrel& barrel, const Quendle::IntegrationSlack& slack, NotificationCenter& center);
// Puts an integration back at `index` (at most the end); emojis dropped on its removal stay gone.
void insertSlackIntegration(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::IntegrationSlack>& slack,
    qsizetype index, NotificationCenter& center);

} // namespace Moxary
