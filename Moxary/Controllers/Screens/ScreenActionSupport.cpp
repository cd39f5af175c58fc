#include "ScreenActionSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary {

std::optional<NetworkClient::Parameters> objectParameters(const std::string& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

QString segment(const std::string& identifier)
{
    return NetworkClient::pathSegment(identifier);
}

} // namespace Moxary
