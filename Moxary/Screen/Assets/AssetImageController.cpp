/*
 * Keeps asset images in a local store on disk and fetches the missing ones. A Source names one
 * stored image, either the original file at a URL or the optimised form of an SVG, together with
 * its barrel identifier; fileName and localPath turn it into
 * "<imagesDirectory>/<barrel>/assets/<name>", and cachedFilePath accepts only a non-empty file
 * there. downloadImages derives sources from one barrel's contents, skips those already stored and
 * hands the rest to fetch. fetch joins concurrent requests for the same path through m_inFlight,
 * so each path is downloaded once and every waiter gets the result. copyImage fills the same paths
 * from a locally rendered file instead of the network.
 */
#include "AssetImageController.h"

#include "AssetExportRules.h"

#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Images/ImageURLs.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/FileOperations.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Asset.h>
#include <Quendle/Barrel.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace Moxary {

namespace {

using Format = Quendle::AssetContent::Format;

// Works on the encoded path, so percent escapes stay as they are, and keeps what follows the last
// '/': "/a/b/c.png" gives "c.png". A path without a slash comes back whole because -1 + 1 is 0,
// and a path ending in '/' gives an empty name, which fileName rejects.
QString lastPathComponent(const QUrl& url)
{
    const QString path = url.path(QUrl::FullyEncoded);
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

AssetImageController::AssetImageController(Configuration configuration)
    : m_configuration(std::move(configuration))
{
    // Only an empty directory is replaced by the default; a directory passed in the configuration
    // is used as given.
    if (m_configuration.imagesDirectory.isEmpty())
        m_configuration.imagesDirectory
            = QDir(ApplicationIdentity::cachesDirectoryPath())
                  .filePath(ApplicationIdentity::bundleIdentifier() + QStringLiteral("/images"));
}

AssetImageController::AssetImageController()
    : AssetImageController(Configuration {})
{ }

AssetImageController::~AssetImageController() = default;

AssetImageController& AssetImageController::shared()
{
    // Allocated once and never deleted, so the reference stays valid even during static
    // destruction at exit.
    static auto* controller = new AssetImageController();
    return *controller;
}

std::optional<QUrl> AssetImageController::address(const Quendle::AssetContent& content)
{
    if (content.url)
        return QUrl(QString::fromStdString(*content.url));
    if (content.isOptimized && content.originalURL)
        return QUrl(QString::fromStdString(*content.originalURL));
    return std::nullopt;
}

// Walks from the content to its asset (held weakly), then to its snapshot, version, collection and
// barrel, and returns null as soon as a link is missing. A content whose asset is gone therefore
// has no barrel, so no cached path and no sources.
std::shared_ptr<Quendle::Barrel> AssetImageController::owningBarrel(
    const Quendle::AssetContent& content)
{
    const auto asset = content.asset.lock();
    const auto snapshot = asset ? asset->snapshot() : nullptr;
    const auto version = snapshot ? snapshot->version() : nullptr;
    const auto collection = version ? version->collection() : nullptr;
    return collection ? collection->barrel() : nullptr;
}

// Reads the barrel's asset options from the shared preferences controller. The result decides
// whether SVG contents also get an optimizedSVG source and whether reads prefer that file.
bool AssetImageController::showsOptimizedSVG(const Quendle::Barrel& barrel)
{
    return BarrelPreferencesController::shared()
        .assetOptions(preferencesBarrel(barrel))
        .contains(AssetOptions::optimizedSVG);
}

std::optional<QString> AssetImageController::cachedImagePath(
    const Quendle::AssetContent& content) const
{
    const auto url = address(content);
    const auto barrel = owningBarrel(content);
    if (!url || !barrel)
        return std::nullopt;
    const QString barrelIdentifier = QString::fromStdString(barrel->identifier.rawValue);
    // An SVG of a barrel that shows optimised SVGs uses the optimised file when it is stored and
    // falls back to the original while it is not. Every other content only ever reads the
    // original.
    if (content.format == Format::svg && showsOptimizedSVG(*barrel)) {
        if (auto path = cachedFilePath({ Source::Kind::optimizedSVG, *url, barrelIdentifier }))
            return path;
    }
    return cachedFilePath({ Source::Kind::original, *url, barrelIdentifier });
}

std::optional<std::vector<AssetImageController::Source>> AssetImageController::sources(
    const Contents& contents) const
{
    // The first content's barrel stands for all of them, so the list is taken to come from one
    // barrel. The result is none for an empty list, a null first entry or no barrel, and an empty
    // vector when no content has a url.
    if (contents.empty() || !contents.front())
        return std::nullopt;
    const auto barrel = owningBarrel(*contents.front());
    if (!barrel)
        return std::nullopt;
    const QString barrelIdentifier = QString::fromStdString(barrel->identifier.rawValue);
    std::vector<Source> result;
    for (const auto& content : contents) {
        // Unlike address, only a content's own url counts here; the originalURL fallback is not
        // used.
        if (content && content->url)
            result.push_back({ Source::Kind::original, QUrl(QString::fromStdString(*content->url)),
                barrelIdentifier });
    }
    // Only the first SVG content found adds an optimised source, and only when it has its own url.
    if (showsOptimizedSVG(*barrel)) {
        const auto svg = std::find_if(contents.begin(), contents.end(),
            [](const auto& content) { return content && content->format == Format::svg; });
        if (svg != contents.end() && (*svg)->url)
            result.push_back({ Source::Kind::optimizedSVG,
                QUrl(QString::fromStdString(*(*svg)->url)), barrelIdentifier });
    }
    return result;
}

// Originals are fetched from their own URL. An optimised SVG is fetched from the image service,
// either the one from the configuration or the one from the API configuration, with the SVG's URL
// passed to ImageURLs::optimizedSVGURL.
QUrl AssetImageController::remoteURL(const Source& source) const
{
    if (source.kind == Source::Kind::original)
        return source.url;
    const QUrl service = m_configuration.imageServiceURL
        ? m_configuration.imageServiceURL()
        : APIConfigurationController::shared().imageURL();
    return ImageURLs::optimizedSVGURL(source.url, service);
}

std::optional<QString> AssetImageController::fileName(const Source& source) const
{
    // The name comes from the URL actually fetched, so for an optimised SVG it is the last segment
    // of the service URL.
    const QString last = lastPathComponent(remoteURL(source));
    QString name = last;
    if (source.kind == Source::Kind::optimizedSVG) {
        const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
        // An optimised name needs an extension to put ".optimized" before: "icon.svg" becomes
        // "icon.optimized.svg". A name with no dot (-1), a leading dot such as ".svg" (0) or a
        // trailing dot such as "icon." is rejected.
        if (dot <= 0 || dot == last.size() - 1)
            return std::nullopt;
        name = last.left(dot) + QStringLiteral(".optimized") + last.mid(dot);
    }
    if (name.isEmpty())
        return std::nullopt;
    return AssetExportRules::pathSegment(name);
}

std::optional<QString> AssetImageController::localPath(const Source& source) const
{
    // Both the file name and the barrel identifier come from service data, and each is reduced to
    // a single segment. Without either of them there is no path.
    const auto name = fileName(source);
    if (!name || source.barrelIdentifier.isEmpty())
        return std::nullopt;
    return QDir(m_configuration.imagesDirectory)
        .filePath(AssetExportRules::pathSegment(source.barrelIdentifier)
            + QStringLiteral("/assets/") + *name);
}

std::optional<QString> AssetImageController::cachedFilePath(const Source& source) const
{
    auto path = localPath(source);
    // A zero-byte file counts as missing, so it is fetched again rather than shown.
    if (path && isNonEmptyFile(*path))
        return path;
    return std::nullopt;
}

bool AssetImageController::isNonEmptyFile(const QString& path)
{
    const QFileInfo info(path);
    // A directory, a missing path or an empty file all give false.
    return info.isFile() && info.size() > 0;
}

void AssetImageController::fetch(const QString& path, const QUrl& remote, Completion done)
{
    // A path that is already downloading only queues the new completion; the running download will
    // answer it together with the first caller.
    if (auto waiting = m_inFlight.find(path); waiting != m_inFlight.end()) {
        waiting->push_back(std::move(done));
        return;
    }
    // The entry exists before the download starts, so a completion that runs at once still finds
    // its waiters.
    m_inFlight[path].push_back(std::move(done));
    NetworkClient& client
        = m_configuration.client ? *m_configuration.client : NetworkClient::shared();
    const NetworkClient::Headers headers
        = { { "Accept", "image/*, application/pdf, application/x-www-form-urlencoded" } };
    // The client writes beside the destination and moves the body over it only on success, so a
    // failure leaves whatever another writer put there.
    client.download(remote, headers, path, &m_context, [this, path](std::optional<Error> error) {
        // On success the file is made readable and writable by its owner and readable by group and
        // others.
        if (!error)
            QFile::setPermissions(path,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                    | QFileDevice::ReadOther);
        else
            Logger::log(Logger::Level::error, QStringLiteral("Fetching asset content image failed"),
                *error);
        // The entry is taken out before the waiters run, so a waiter that asks for the same path
        // again starts a new download instead of joining the finished one. Every waiter receives
        // the same error or success.
        const auto waiting = m_inFlight.take(path);
        for (const auto& completion : waiting)
            completion(error);
    });
}

void AssetImageController::downloadImages(
    const Contents& contents, QObject* context, BatchCompletion completion)
{
    const auto found = sources(contents);
    // There is no source without a barrel, so the batch ends at once with no failures. In this
    // case no notification is posted.
    if (!found) {
        // Nothing can be fetched, but a waiting export must still go on to report the gap.
        if (completion)
            completion({});
        return;
    }
    // The batch is shared by the scan, its timers and every fetch callback, and lives until the
    // last of them lets it go.
    struct Batch
    {
        // Each queued fetch adds one and each answer takes one away. The scan's own hold is
        // released last, so the batch cannot finish while requests are still being sent.
        int pending = 1; // held by the scan until every request is sent
        std::vector<Error> failures;
        QPointer<QObject> context;
        // Tells a caller that passed no context apart from one whose context has since been
        // destroyed; both leave the QPointer null.
        bool bound = false;
        BatchCompletion completion;
        std::vector<Source> sources;
        // Index of the next source to check, carried from one slice to the next.
        std::size_t next = 0;
        // Paths already requested in this batch, so two sources that map to the same file give one
        // fetch and one failure at most.
        QSet<QString> asked;
        // Stored in the batch so a timer can run it again. It captures the batch, which makes a
        // cycle that is broken when the scan ends.
        std::function<void()> scan;
    };
    auto batch = std::make_shared<Batch>();
    batch->context = context;
    batch->bound = context != nullptr;
    batch->completion = std::move(completion);
    batch->sources = std::move(*found);
    const auto finishOne = [batch] {
        // Only the call that brings the count to zero posts the notification and completes.
        // Example: 3 fetches raise pending from 1 to 4, and the notification fires on the fourth
        // decrement, whatever order the answers and the scan's own release come in.
        if (--batch->pending > 0)
            return;
        NotificationCenter::defaultCenter().post(
            QString::fromLatin1(downloadDidFinishNotification));
        // Without a context the completion always runs; with one it runs only while that context
        // still exists.
        if (batch->completion && (!batch->bound || batch->context))
            batch->completion(std::move(batch->failures));
    };
    // Looking for each file on the disk takes a while: a large batch is scanned in slices, one
    // turn of the event loop each, so the GUI thread stays free within a frame. A small batch is
    // scanned at once.
    batch->scan = [this, batch, finishOne] {
        constexpr std::size_t sliceSize = 250;
        // Up to 250 sources are checked per turn: 600 sources take slices of 250, 250 and 100 over
        // three turns, and 100 sources finish in the first call.
        const std::size_t end = std::min(batch->sources.size(), batch->next + sliceSize);
        for (; batch->next < end; ++batch->next) {
            const Source& source = batch->sources[batch->next];
            const auto path = localPath(source);
            // Skips paths that cannot be built, that were already requested by this batch or that
            // are already stored.
            if (!path || batch->asked.contains(*path) || isNonEmptyFile(*path))
                continue;
            batch->asked.insert(*path);
            ++batch->pending;
            // Each failed file adds one Error to the batch; successes only count down.
            fetch(*path, remoteURL(source), [batch, finishOne](std::optional<Error> error) {
                if (error)
                    batch->failures.push_back(*error);
                finishOne();
            });
        }
        if (batch->next < batch->sources.size()) {
            // Dropped with the store: its requests end with it.
            QTimer::singleShot(0, &m_context, [batch] { batch->scan(); });
            return;
        }
        // Clearing the function ends the cycle between the batch and it, and ends its captures.
        const auto finish = finishOne;
        batch->scan = nullptr;
        // Calls through the local copy, because the lambda that is running, with its captured
        // finishOne, was destroyed by the reset; only locals may be used after it.
        finish();
    };
    // The first slice runs synchronously, inside this call.
    batch->scan();
}

void AssetImageController::copyImage(const Quendle::AssetContent& content,
    const Quendle::Barrel& barrel, QObject* context, Completion completion)
{
    if (!content.imagePath || !content.url)
        return;
    // The copy goes where the original of the content's url is stored, so a later cachedImagePath
    // for this content finds it.
    const auto destination
        = localPath({ Source::Kind::original, QUrl(QString::fromStdString(*content.url)),
            QString::fromStdString(barrel.identifier.rawValue) });
    if (!destination)
        return;
    // Copy errors are logged, then passed on to the caller's completion if there is one.
    FileOperations::copyItem(QString::fromStdString(*content.imagePath), *destination, context,
        [completion = std::move(completion)](std::optional<Error> error) {
            if (error)
                Logger::log(Logger::Level::error,
                    QStringLiteral("Copying asset content image failed"), *error);
            if (completion)
                completion(error);
        });
}

} // namespace Moxary
