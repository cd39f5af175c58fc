/*
 * Selects the contents a platform kind exports, groups them by format, builds export requests from
 * chosen rows or from a whole format, and forms the paths the export uses. exportableContents
 * filters by the kind's formats and default densities, and contentGroups gathers its results
 * across assets. The path helpers turn names into path segments and keep files under their folder.
 */
#include "AssetExportRules.h"

#include <Moxary/Controllers/Components/Screen+Additions.h>
#include <Moxary/Controllers/Screens/Asset+ExportNames.h>
#include <Quendle/Asset.h>
#include <Quendle/Geometry.h>

#include <QDir>

#include <algorithm>

namespace Moxary {

namespace {

using Format = Quendle::AssetContent::Format;

constexpr Format groupOrder[]
    = { Format::png, Format::jpg, Format::webp, Format::pdf, Format::svg };

} // namespace

AssetList AssetExportRequest::allAssets() const
{
    AssetList result;
    // An asset listed under several formats appears once, at its first position in the iteration
    // order.
    for (const auto& [format, assets] : assetsByFormat) {
        for (const auto& asset : assets) {
            if (asset && std::find(result.begin(), result.end(), asset) == result.end())
                result.push_back(asset);
        }
    }
    return result;
}

namespace AssetExportRules {

std::vector<double> defaultDensityScales(std::optional<Quendle::Barrel::Kind> kind)
{
    using Kind = Quendle::Barrel::Kind;
    // No kind means no densities, and so no exportable contents downstream.
    if (!kind)
        return {};
    switch (*kind) {
    case Kind::android:
    case Kind::base:
        return { 1, 1.5, 2, 3, 4 };
    case Kind::iOS:
    case Kind::web:
        return { 1, 2, 3 };
    case Kind::macOS:
        return { 1, 2 };
    }
    // Reached only for a kind value that the switch does not list.
    return {};
}

AssetContentList exportableContents(
    const Quendle::Asset& asset, std::optional<Quendle::Barrel::Kind> kind)
{
    AssetContentList result;
    if (!kind)
        return result;
    const auto formats = exportFormats(*kind);
    const auto densities = defaultDensityScales(kind);
    for (const auto& content : asset.contents()) {
        // Contents lacking a format or scale are skipped, which is what lets contentGroups
        // dereference the format.
        if (!content || !content->format || !content->densityScale)
            continue;
        const bool knownFormat
            = std::find(formats.begin(), formats.end(), *content->format) != formats.end();
        const bool knownDensity
            = std::any_of(densities.begin(), densities.end(), [&](double density) {
                  // Near-equality lets a stored scale that is slightly off, such as 1.5, still
                  // match.
                  return Quendle::isAlmostEqual(density, *content->densityScale);
              });
        if (knownFormat && knownDensity)
            result.push_back(content);
    }
    return result;
}

std::vector<std::pair<Format, AssetContentList>> contentGroups(
    const AssetList& assets, std::optional<Quendle::Barrel::Kind> kind)
{
    std::map<Format, AssetContentList> byFormat;
    for (const auto& asset : assets) {
        if (!asset)
            continue;
        for (const auto& content : exportableContents(*asset, kind))
            byFormat[*content->format].push_back(content);
    }
    std::vector<std::pair<Format, AssetContentList>> groups;
    for (Format format : groupOrder) {
        if (auto found = byFormat.find(format); found != byFormat.end() && !found->second.empty())
            groups.emplace_back(format, std::move(found->second));
    }
    return groups;
}

AssetExportRequest selectionRequest(
    const std::vector<std::pair<std::shared_ptr<Quendle::Asset>, std::optional<Format>>>& rows)
{
    AssetExportRequest request;
    for (const auto& [asset, format] : rows) {
        // Rows without a chosen format are skipped. The same asset may end up under several
        // formats.
        if (asset && format)
            request.assetsByFormat[*format].push_back(asset);
    }
    return request;
}

AssetExportRequest formatRequest(Format format, const AssetList& assets)
{
    AssetExportRequest request;
    request.assetsByFormat[format] = assets;
    const auto text = Quendle::enumToText(format);
    request.formatName = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return request;
}

QString pathSegment(const QString& name)
{
    QString segment;
    segment.reserve(name.size());
    for (const QChar c : name)
        segment.append(c.category() == QChar::Other_Control ? QChar(u'_') : c);
    return safePathComponent(segment);
}

QString dragFolderPath(const QString& root, const QString& displayName, const QString& exportName)
{
    // For example, root "/r" with the names "Icons" and "add" gives "/r/Icons/add".
    return QDir(root).filePath(
        pathSegment(displayName) + QLatin1Char('/') + pathSegment(exportName));
}

std::optional<QString> fileInFolder(const QString& folder, const QString& exportFileName)
{
    const QString base = QDir::cleanPath(folder);
    const QString file = QDir::cleanPath(base + QLatin1Char('/') + exportFileName);
    // cleanPath resolves ".." first, so the prefix check catches escapes. For folder "/a/b", the
    // name "../c" gives "/a/c", and "." gives "/a/b" itself; neither has the "/a/b/" prefix, so
    // both yield none.
    if (exportFileName.isEmpty() || QDir::isAbsolutePath(exportFileName)
        || exportFileName.contains(QChar(0)) || !file.startsWith(base + QLatin1Char('/')))
        return std::nullopt;
    return file;
}

} // namespace AssetExportRules

} // namespace Moxary
