#pragma once

// The small record helpers the route files of the notes and styles share.

#include "HttpCall.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QString>

namespace Moxary::Standin::RecordHelpers {

inline QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

inline QByteArray compact(const QJsonObject& value)
{
    return QJsonDocument(value).toJson(QJsonDocument::Compact);
}

// A new identifier of the service's form: 24 hexadecimal digits.
inline QString newIdentifier()
{
    QString id;
    for (int i = 0; i < 3; ++i)
        id += QStringLiteral("%1").arg(
            QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    return id;
}

// The push channel of the project a route names as "pid".
inline QString projectChannel(const HttpCall& call)
{
    return QStringLiteral("private-project@") + call.parameters.value(QStringLiteral("pid"));
}

// A route's path parameters and the writer, as a pushed event carries them.
inline QJsonObject pathParameters(const HttpCall& call)
{
    QJsonObject parameters;
    for (auto it = call.parameters.cbegin(); it != call.parameters.cend(); ++it)
        parameters.insert(it.key(), it.value());
    parameters.insert(QStringLiteral("uid"), call.userId);
    return parameters;
}

} // namespace Moxary::Standin::RecordHelpers
