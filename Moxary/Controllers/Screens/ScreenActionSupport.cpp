/*
 * Turns model JSON into request parameters and builds the API paths of version collections and
 * their versions. Screens get their paths from their barrel, with identifiers passed through
 * segment, while other collections supply their own path pieces.
 */
#include "ScreenActionSupport.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Quendle/Barrel.h>
#include <Quendle/DetachedObjectError.h>
#include <Quendle/Screen.h>
#include <Quendle/Styleguide.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary {

std::optional<NetworkClient::Parameters> objectParameters(const std::string& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    // Invalid JSON, and valid JSON whose top level is an array or a scalar, both give nothing.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

QString collectionPathComponent(const Quendle::VersionCollection& collection)
{
    if (dynamic_cast<const Quendle::Screen*>(&collection))
        return QStringLiteral("screens/") + segment(collection.identifier().rawValue);
    return QString::fromStdString(collection.pathComponent());
}

std::optional<QString> versionsListPath(const Quendle::VersionCollection& collection)
{
    try {
        // Non-screen collections name their versions list themselves; a DetachedObjectError thrown
        // there is caught and logged the same way.
        if (!dynamic_cast<const Quendle::Screen*>(&collection))
            return QString::fromStdString(collection.versionsPath());
        const auto barrel = collection.barrel();
        if (!barrel)
            throw Quendle::DetachedObjectError("Locating project for screen failed.");
        // The prefix depends on the barrel's type. Example: a screen S in project P yields
        // v2/projects/, P's segment, /screens/, S's segment, then /versions.
        const QString prefix = dynamic_cast<const Quendle::Styleguide*>(barrel.get())
            ? QStringLiteral("styleguides/")
            : QStringLiteral("v2/projects/");
        return prefix + segment(barrel->identifier.rawValue) + QLatin1Char('/')
            + collectionPathComponent(collection) + QStringLiteral("/versions");
    } catch (const Quendle::DetachedObjectError& error) {
        // A view may outlive the barrel caches (sign-out, an outage); that is no reason to stop.
        Logger::log(Logger::Level::error, QStringLiteral("Locating versions failed"),
            QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

std::optional<QString> versionPath(
    const Quendle::Version& version, const Quendle::VersionCollection& collection)
{
    const auto barrel = collection.barrel();
    if (!barrel || version.identifier().isLocal())
        return std::nullopt;
    // Unlike the list path, the leading segment comes from classKind of the barrel rather than a
    // fixed choice per barrel type.
    return classKind(*barrel).pathSegment() + QLatin1Char('/')
        + segment(barrel->identifier.rawValue) + QLatin1Char('/')
        + collectionPathComponent(collection) + QStringLiteral("/versions/")
        + segment(version.identifier().rawValue);
}

} // namespace Moxary
