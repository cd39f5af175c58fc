#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
class JiraAttachment;
} // namespace Quendle

namespace Moxary {

// A density scale as the barrel's platform names it: "2x", or "xhdpi" on Android (where a scale
// without a name gives nothing).
std::optional<QString> densityName(std::optional<double> scale, const Quendle::Barrel& barrel);
// The scale a design tool's density text names ("2x", "xhdpi", ...), matched exactly.
std::optional<double> densityScale(const QString& name);
// "Name, Platform".
QString nameWithPlatform(const Quendle::Barrel& barrel);

// The Jira page that shows the attached issues: the first issue's page, with a query listing
// every issue when there are several. The partner-origin token, when the "JiraPartnerOriginToken"
// setting holds one, is added as "atlOrigin".
std::optional<QUrl> jiraIssuesURL(const std::vector<std::shared_ptr<Quendle::JiraAttachment>>& attachments);

} // namespace Moxary
