#include "ScreenActionSupport.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Quendle/Barrel.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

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

std::optional<QString> versionPath(
    const Quendle::Version& version, const Quendle::VersionCollection& collection)
{
    const auto barrel = collection.barrel();
    if (!barrel || version.identifier().isLocal())
        return std::nullopt;
    return classKind(*barrel).pathSegment() + QLatin1Char('/') + segment(barrel->identifier.rawValue)
        + QLatin1Char('/') + QString::fromStdString(collection.pathComponent())
        + QStringLiteral("/versions/") + segment(version.identifier().rawValue);
}

} // namespace Moxary
