/*
 * Parses the workspace push event's JSON into a body, returning the first problem as text instead
 * of a body.
 */
#include "JiraWorkspaceBody.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary {

std::variant<JiraWorkspaceBody, QString> JiraWorkspaceBody::decode(const QByteArray& json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return QStringLiteral("The Jira workspace body is not a JSON object.");
    const QJsonObject object = document.object();

    const QJsonValue url = object.value(QLatin1String("deploymentUrl"));
    if (!url.isString())
        return QStringLiteral("\"deploymentUrl\" is missing or not a string.");
    JiraWorkspaceBody body;
    // Strict parsing rejects URLs with characters that tolerant mode would repair, and an empty
    // string fails as well.
    body.url = QUrl(url.toString(), QUrl::StrictMode);
    if (!body.url.isValid() || body.url.isEmpty())
        return QStringLiteral("\"deploymentUrl\" is not a valid URL.");

    const QJsonValue name = object.value(QLatin1String("workspaceName"));
    // A name of any type other than string, null or absent fails the whole body.
    if (name.isString())
        body.name = name.toString();
    else if (!name.isUndefined() && !name.isNull())
        return QStringLiteral("\"workspaceName\" is not a string.");
    return body;
}

} // namespace Moxary
