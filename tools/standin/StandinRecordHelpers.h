#pragma once

// The small record helpers the route files of the notes and styles share.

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

} // namespace Moxary::Standin::RecordHelpers
