#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace Moxary {

// The data of the push event that announces a connected Jira workspace.
struct JiraWorkspaceBody
{
    QUrl url; // "deploymentUrl", required
    std::optional<QString> name; // "workspaceName", absent or null gives none

    // The body, or the reason it does not decode.
    static std::variant<JiraWorkspaceBody, QString> decode(const QByteArray& json);
};

} // namespace Moxary
