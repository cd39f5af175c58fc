/*
 * Implements the request and reply helpers. Requests offer header lookup and parsing of the body
 * as a JSON object. json and error replies go through jsonText, which sets status and body and
 * keeps the JSON content type, while empty sets only a status.
 */
#include "HttpCall.h"

#include "HttpHeaders.h"

#include <QJsonObject>

namespace Moxary::Standin {

QByteArray HttpCall::header(const QByteArray& name) const
{
    return headerValue(headers, name).value_or(QByteArray());
}

bool HttpCall::jsonObject(QJsonObject& object) const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Valid JSON whose top level is an array or a scalar is refused too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    object = document.object();
    return true;
}

HttpReply HttpReply::json(const QJsonDocument& document, int status)
{
    return jsonText(document.toJson(QJsonDocument::Compact), status);
}

HttpReply HttpReply::jsonText(const QByteArray& text, int status)
{
    HttpReply reply;
    reply.status = status;
    reply.body = text;
    return reply;
}

HttpReply HttpReply::error(int status, const QString& title, const QString& message)
{
    return json(QJsonDocument(QJsonObject {
                    { QStringLiteral("title"), title }, { QStringLiteral("message"), message } }),
        status);
}

HttpReply HttpReply::empty(int status)
{
    HttpReply reply;
    reply.status = status;
    // An empty reply carries no content type, so the JSON default is cleared.
    reply.contentType.clear();
    return reply;
}

} // namespace Moxary::Standin
