#pragma once

#include <Quendle/AssetContent.h>
#include <Quendle/Barrel.h>

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Asset;
}

namespace Moxary {

using AssetList = std::vector<std::shared_ptr<Quendle::Asset>>;
using AssetContentList = std::vector<std::shared_ptr<Quendle::AssetContent>>;

// What an export writes: for each format the assets to write in it, and the format's name when
// one format was asked for.
struct AssetExportRequest
{
    std::map<Quendle::AssetContent::Format, AssetList> assetsByFormat;
    std::optional<QString> formatName;

    // Every asset of the request once, in format order.
    AssetList allAssets() const;
};

namespace AssetExportRules {

// The densities and formats an asset is exported in on a platform; none without a platform.
std::vector<double> defaultDensityScales(std::optional<Quendle::Barrel::Kind> kind);
AssetContentList exportableContents(
    const Quendle::Asset& asset, std::optional<Quendle::Barrel::Kind> kind);

// The "Download all assets" rows: every exportable file of every asset, one list per format in
// the order png, jpg, webp, pdf, svg; empty lists are left out.
std::vector<std::pair<Quendle::AssetContent::Format, AssetContentList>> contentGroups(
    const AssetList& assets, std::optional<Quendle::Barrel::Kind> kind);

// The selected rows' assets by their chosen formats; rows without a format add nothing.
AssetExportRequest selectionRequest(const std::vector<std::pair<std::shared_ptr<Quendle::Asset>,
        std::optional<Quendle::AssetContent::Format>>>& rows);
// Every asset under one format, also those without a file in it.
AssetExportRequest formatRequest(Quendle::AssetContent::Format format, const AssetList& assets);

// The folder an asset's files are dragged out of: one level for its display name and one for
// its export name below the root, whatever the names hold.
QString dragFolderPath(const QString& root, const QString& displayName, const QString& exportName);
// A file of the drag folder under an export file name (which may name a density folder); none
// when the name would lead outside the folder.
std::optional<QString> fileInFolder(const QString& folder, const QString& exportFileName);

// A name from the service as one path segment: separators, NUL and control characters replaced,
// "." and ".." never used as they are.
QString pathSegment(const QString& name);

} // namespace AssetExportRules

} // namespace Moxary
