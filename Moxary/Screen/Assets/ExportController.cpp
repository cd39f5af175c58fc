/*
 * Turns a map of assets per format into copy work, waits for the image store to fetch the files,
 * then names every file on the GUI thread and copies them on a worker. exportAssets builds the
 * work list, asks for one download covering all contents, and when both the download callback and
 * its own call have counted down, schedules exportAssetsToFolder for the next event-loop turn.
 * That function resolves each content into a CopyJob, 200 per turn, then hands the jobs to copyAll
 * in the background, whose Result goes to the completion. copyReplacing writes each file through a
 * ".partial" sibling that is renamed over the target.
 */
#include "ExportController.h"

#include "AssetExportRules.h"
#include "AssetImageController.h"
#include "AssetPlatform.h"

#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Controllers/Screens/Asset+ExportNames.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/Background.h>
#include <Quendle/Asset.h>
#include <Quendle/Barrel.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <filesystem>

namespace Moxary {

namespace {

using Format = ExportController::Format;

// One file of an export, resolved on the GUI thread so the worker touches no model object.
struct CopyJob
{
    // Filled by copyJob with the optimised SVG path first, when it is shown, and the original
    // second, so the optimised file wins whenever it is stored.
    QStringList storedCandidates; // the first present one is copied
    QString destination; // empty when the file has no safe place in the folder
    QString label;
};

// Every export failure shares this one domain and code 1; only the sentence differs.
Error exportError(const QString& sentence)
{
    return Error(ApplicationIdentity::errorDomain(QStringLiteral("assetExport")), 1, sentence);
}

// Stops at the first failed copy and returns what was written so far, with that copy's error and
// any files skipped before it. A job with no destination or no stored file is skipped; the skipped
// names become one error after the loop, e.g. "2 files could not be exported: a.png, b.png."
ExportController::Result copyAll(const std::vector<CopyJob>& jobs)
{
    ExportController::Result result;
    for (const CopyJob& job : jobs) {
        const auto stored = std::find_if(job.storedCandidates.begin(), job.storedCandidates.end(),
            [](const QString& path) { return AssetImageController::isNonEmptyFile(path); });
        if (job.destination.isEmpty() || stored == job.storedCandidates.end()) {
            result.skippedFiles << job.label;
            continue;
        }
        if (auto failure = ExportController::copyReplacing(*stored, job.destination)) {
            result.error = std::move(failure);
            return result;
        }
        ++result.writtenCount;
    }
    if (!result.skippedFiles.isEmpty()) {
        const qsizetype count = result.skippedFiles.size();
        result.error
            = exportError((count == 1 ? QStringLiteral("%1 file could not be exported: %2.")
                                      : QStringLiteral("%1 files could not be exported: %2."))
                              .arg(count)
                              .arg(result.skippedFiles.join(QStringLiteral(", "))));
    }
    return result;
}

// With an empty export name the label falls back to the display name, so the skipped list still
// names the file. Stored paths are only looked up when both the address and the owning barrel are
// known; otherwise the job has no candidates and is skipped.
CopyJob copyJob(const Quendle::Asset& asset, const Quendle::AssetContent& content,
    const QString& folder, const Quendle::Barrel& barrel, const AssetImageController& images)
{
    CopyJob job;
    const QString displayName = QString::fromStdString(asset.displayName());
    const QString name = exportFileName(content, barrel, displayName);
    job.label = name.isEmpty() ? displayName : name;
    const auto url = AssetImageController::address(content);
    const auto owner = AssetImageController::owningBarrel(content);
    if (url && owner) {
        using Source = AssetImageController::Source;
        const QString ownerIdentifier = QString::fromStdString(owner->identifier.rawValue);
        if (content.format == Format::svg && AssetImageController::showsOptimizedSVG(*owner)) {
            if (auto stored
                = images.localPath({ Source::Kind::optimizedSVG, *url, ownerIdentifier }))
                job.storedCandidates << *stored;
        }
        if (auto stored = images.localPath({ Source::Kind::original, *url, ownerIdentifier }))
            job.storedCandidates << *stored;
    }
    if (!name.isEmpty())
        job.destination = AssetExportRules::fileInFolder(folder, name).value_or(QString());
    return job;
}

} // namespace

// Failures of create_directories and of removing an old partial file are not checked on their own;
// copy_file resets the error code and reports the failure that counts.
std::optional<Error> ExportController::copyReplacing(
    const QString& source, const QString& destination)
{
    namespace fs = std::filesystem;
    const fs::path target(QFile::encodeName(destination).constData());
    fs::path partial = target;
    partial += ".partial";
    std::error_code failure;
    fs::create_directories(target.parent_path(), failure);
    // A leftover partial file would make copy_file, which refuses an existing target by default,
    // fail.
    fs::remove(partial, failure);
    // A plain copy (the system's own would flush every file to the disk) under a name of its own,
    // then renamed over the old file: a reader sees the old file or the whole new one, and a
    // failed copy leaves the old one in place.
    if (!fs::copy_file(fs::path(QFile::encodeName(source).constData()), partial, failure)
        || (fs::rename(partial, target, failure), failure)) {
        std::error_code ignored;
        // A separate error code, so the message keeps the copy's or rename's failure.
        fs::remove(partial, ignored);
        return exportError(QStringLiteral("Copying to “%1” failed: %2.")
                               .arg(destination, QString::fromStdString(failure.message())));
    }
    return std::nullopt;
}

// Contents without a density scale are dropped for every format, SVG included. With bitmap scales
// {1, 2}, a 3x PNG is dropped and a 2x PNG kept when its optimisation matches `optimized`.
ExportController::Contents ExportController::selectContents(const Contents& contents, Format format,
    bool optimized, const QList<double>& bitmapDensityScales)
{
    Contents selected;
    for (const auto& content : contents) {
        if (!content || content->format != format || !content->densityScale)
            continue;
        bool keep = false;
        switch (format) {
        case Format::svg:
            keep = true;
            break;
        case Format::pdf:
            // PDF ignores the scale list but still picks only optimised or only original files.
            keep = content->isOptimized == optimized;
            break;
        case Format::png:
        case Format::jpg:
        case Format::webp:
            keep = bitmapDensityScales.contains(*content->densityScale)
                && content->isOptimized == optimized;
            break;
        }
        if (keep)
            selected.push_back(content);
    }
    return selected;
}

// Every bit of the format's option must be set in assetOptions; a format with no option never
// exports optimised. SVG then needs any SVG content, other formats an optimised one.
bool ExportController::exportsOptimized(
    const Quendle::Asset& asset, Format format, std::int64_t assetOptions)
{
    const auto option = AssetPlatform::optimizedOption(format);
    if (!option || (assetOptions & *option) != *option)
        return false;
    return std::any_of(asset.contents().begin(), asset.contents().end(), [&](const auto& content) {
        return content && content->format == format
            && (format == Format::svg || content->isOptimized);
    });
}

ExportController::WorkList ExportController::workList(
    const AssetsByFormat& assets, const Quendle::Barrel& barrel)
{
    WorkList work;
    // A barrel without a kind gives an empty list, so nothing is exported.
    if (!barrel.kind)
        return work;
    const auto& preferences = BarrelPreferencesController::shared();
    const PreferencesBarrel key = preferencesBarrel(barrel);
    const std::int64_t options = preferences.assetOptions(key).rawValue;
    const QList<double> scales = preferences.bitmapDensityScales(key);
    // An asset listed under two formats yields two work items.
    for (const auto& [format, list] : assets) {
        for (const auto& asset : list) {
            if (!asset)
                continue;
            const bool optimized = exportsOptimized(*asset, format, options);
            work.push_back({ format, asset,
                selectContents(AssetPlatform::platformContents(asset->contents(), barrel.kind),
                    format, optimized, scales) });
        }
    }
    return work;
}

void ExportController::exportAssetsToFolder(const WorkList& work, const QString& path,
    std::shared_ptr<const Quendle::Barrel> barrel, const AssetImageController& images,
    QObject* context, Completion completion)
{
    // Without a barrel the call returns without calling the completion.
    if (!barrel)
        return;
    // State shared by the slices; the step closure holds `naming`, a cycle cleared when the step
    // ends.
    struct Naming
    {
        std::vector<
            std::pair<std::shared_ptr<Quendle::Asset>, std::shared_ptr<Quendle::AssetContent>>>
            files;
        size_t next = 0;
        std::vector<CopyJob> jobs;
        QPointer<QObject> context;
        // Tells a null context, which never stops the work, from one that existed and has since
        // been destroyed.
        bool bound = false;
        std::function<void()> step;
    };
    auto naming = std::make_shared<Naming>();
    for (const WorkItem& item : work) {
        for (const auto& content : item.contents) {
            if (item.asset && content)
                naming->files.emplace_back(item.asset, content);
        }
    }
    naming->jobs.reserve(naming->files.size());
    naming->context = context;
    naming->bound = context != nullptr;
    const QString folder = path;
    // `images` is captured by reference, so the store must outlive the naming slices.
    naming->step = [naming, folder, barrel, &images, completion = std::move(completion)]() {
        // The context is gone: the cycle is dropped and the completion never runs.
        if (naming->bound && !naming->context) {
            naming->step = nullptr;
            return;
        }
        // A slice small enough to leave the GUI thread free well within a frame.
        constexpr size_t sliceSize = 200;
        // With 450 files the turns cover 0–199, 200–399 and 400–449.
        const size_t end = std::min(naming->files.size(), naming->next + sliceSize);
        for (; naming->next < end; ++naming->next) {
            const auto& [asset, content] = naming->files[naming->next];
            naming->jobs.push_back(copyJob(*asset, *content, folder, *barrel, images));
        }
        if (naming->next < naming->files.size()) {
            // The timer's lambda keeps `naming` alive until the next turn; without a context it is
            // posted to the application.
            QTimer::singleShot(
                0, naming->context ? naming->context.data() : qApp, [naming] { naming->step(); });
            return;
        }
        // The jobs move into the worker's closure, so the worker reads no shared state.
        runInBackground([jobs = std::move(naming->jobs)] { return copyAll(jobs); },
            naming->context.data(),
            [completion](Result result) {
                if (completion)
                    completion(std::move(result));
            });
        naming->step = nullptr; // ends the cycle between the state and this function
    };
    naming->step();
}

// `pending` starts at 1 for the final finish() below and the download adds one; the export is
// scheduled only when it reaches 0, so a download callback that runs at once cannot start it
// early.
void ExportController::exportAssets(const AssetsByFormat& assets, const QString& path,
    std::shared_ptr<const Quendle::Barrel> barrel, AssetImageController& images, QObject* context,
    Completion completion)
{
    if (!barrel)
        return;
    WorkList work = workList(assets, *barrel);
    auto pending = std::make_shared<int>(1);
    // Capturing the work list by value keeps it for the deferred call after this function returns.
    auto finish = [pending, work, path, barrel, &images, guard = QPointer<QObject>(context),
                      bound = context != nullptr, completion = std::move(completion)]() {
        if (--*pending > 0 || (bound && !guard))
            return;
        // The store's announcement takes this turn; the writing starts on the next one.
        QTimer::singleShot(0, guard ? guard.data() : qApp,
            [work, path, barrel, &images, guard, bound, completion] {
                if (bound && !guard)
                    return;
                exportAssetsToFolder(work, path, barrel, images, guard, completion);
            });
    };
    // One batch for the whole export: the store announces itself once, and what is already on
    // its way is waited for rather than asked for again.
    Contents needed;
    for (const WorkItem& item : work)
        needed.insert(needed.end(), item.contents.begin(), item.contents.end());
    // With nothing to fetch, the single finish() call schedules the export directly.
    if (!needed.empty()) {
        ++*pending;
        // Download errors are discarded; files still missing surface as skipped files in the
        // Result.
        images.downloadImages(needed, context, [finish](std::vector<Error>) { finish(); });
    }
    finish();
}

} // namespace Moxary
