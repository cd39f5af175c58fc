#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

namespace Moxary::Standin {

// One request as the route handlers see it: body already inflated, session already checked.
struct HttpCall
{
    QByteArray method;
    QString path;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QHash<QString, QString> parameters; // the "{name}" segments of the route
    QString userId; // the session's user for routes that need one
    QByteArray tokenId; // the session token's "jti"

    QByteArray header(const QByteArray& name) const;
    // The body as a JSON object; false when it is not one.
    bool jsonObject(QJsonObject& object) const;
};

// An answer; handlers build it with the helpers below.
struct HttpReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = QByteArrayLiteral("application/json");
    QList<QPair<QByteArray, QByteArray>> headers;

    static HttpReply json(const QJsonDocument& document, int status = 200);
    static HttpReply jsonText(const QByteArray& text, int status = 200);
    static HttpReply error(int status, const QString& title, const QString& message);
    static HttpReply empty(int status = 204);
};

} // namespace Moxary::Standin
