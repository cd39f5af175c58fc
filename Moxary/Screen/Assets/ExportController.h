#pragma once

#include <Moxary/Foundation/Error.h>
#include <Quendle/AssetContent.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace Quendle {
class Asset;
class Barrel;
} // namespace Quendle

namespace Moxary {

class AssetImageController;

// Writes asset images out of the local image store into a folder the user picked: plain files
// with density suffixes, or an Android resource tree with density folders. It never reads the
// network itself, but waits for the store to fetch what an export needs, and it reports every
// file it could not write instead of calling a partial export a success.
class ExportController
{
public:
    using Format = Quendle::AssetContent::Format;
    using Contents = std::vector<std::shared_ptr<Quendle::AssetContent>>;
    using AssetsByFormat = std::map<Format, std::vector<std::shared_ptr<Quendle::Asset>>>;

    struct WorkItem
    {
        Format format;
        std::shared_ptr<Quendle::Asset> asset;
        Contents contents;
    };
    using WorkList = std::vector<WorkItem>;

    struct Result
    {
        int writtenCount = 0;
        // The files that were not in the store or had no safe place in the folder.
        QStringList skippedFiles;
        // The first failure; a skipped file makes one too.
        std::optional<Error> error;
    };
    using Completion = std::function<void(Result)>;

    // The contents of one asset written for one format: vector files always, bitmaps only at the
    // wanted scales, and optimised renditions only when they are the chosen ones.
    static Contents selectContents(const Contents& contents, Format format, bool optimized,
        const QList<double>& bitmapDensityScales);
    // Whether the optimised files of the format are the ones exported for the asset.
    static bool exportsOptimized(
        const Quendle::Asset& asset, Format format, std::int64_t assetOptions);
    // Every asset's platform contents selected for each format; nothing without a platform.
    static WorkList workList(const AssetsByFormat& assets, const Quendle::Barrel& barrel);

    // Fetches what the store still lacks, then copies every file under `path` on a worker thread;
    // `completion` runs on the GUI thread while `context` lives.
    static void exportAssets(const AssetsByFormat& assets, const QString& path,
        std::shared_ptr<const Quendle::Barrel> barrel, AssetImageController& images,
        QObject* context, Completion completion);
    // Copies a file over whatever is at `destination` (creating its folders) without a moment
    // when the destination is half written or missing.
    static std::optional<Error> copyReplacing(const QString& source, const QString& destination);

    // The folder writer alone, over the store as it is now. The files are named on the GUI thread
    // in slices, one event-loop turn each, and copied on a worker.
    static void exportAssetsToFolder(const WorkList& work, const QString& path,
        std::shared_ptr<const Quendle::Barrel> barrel, const AssetImageController& images,
        QObject* context, Completion completion);
};

} // namespace Moxary
