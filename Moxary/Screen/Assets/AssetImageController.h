#pragma once

#include <Moxary/Foundation/Error.h>

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class AssetContent;
class Barrel;
} // namespace Quendle

namespace Moxary {

class NetworkClient;

// The local store of asset images under the caches folder: every view and the export read asset
// images from here, never from the network. Files are named from service data, so each folder
// and file name is reduced to one path segment under the store's root.
class AssetImageController
{
public:
    // One stored image: the file at `url`, or the optimised form of the SVG at `url`.
    struct Source
    {
        enum class Kind { original, optimizedSVG };
        Kind kind = Kind::original;
        QUrl url;
        QString barrelIdentifier;

        friend bool operator==(const Source&, const Source&) = default;
    };

    struct Configuration
    {
        NetworkClient* client = nullptr; // the shared client when none
        std::function<QUrl()> imageServiceURL; // the configured image service when none
        QString imagesDirectory; // "<caches>/<bundle identifier>/images" when empty
    };

    using Contents = std::vector<std::shared_ptr<Quendle::AssetContent>>;
    using Completion = std::function<void(std::optional<Error>)>;
    // The failures of a batch, one per file that could not be fetched.
    using BatchCompletion = std::function<void(std::vector<Error>)>;

    static constexpr const char* downloadDidFinishNotification
        = "AssetImageControllerDownloadDidFinishNotification";

    AssetImageController();
    explicit AssetImageController(Configuration configuration);
    ~AssetImageController();
    static AssetImageController& shared();

    std::optional<QString> cachedImagePath(const Quendle::AssetContent& content) const;
    std::optional<std::vector<Source>> sources(const Contents& contents) const;
    std::optional<QString> fileName(const Source& source) const;
    std::optional<QString> localPath(const Source& source) const;
    std::optional<QString> cachedFilePath(const Source& source) const;
    static bool isNonEmptyFile(const QString& path);

    // Fetches the missing images of one barrel's contents, then announces the store changed
    // (also when nothing was missing) and calls `completion` while `context` lives. A file already
    // on its way is not asked for again; the batch waits for that request instead.
    void downloadImages(
        const Contents& contents, QObject* context = nullptr, BatchCompletion completion = {});

    // Puts an image rendered on this machine into the store, so a fresh upload needs no download.
    // Never replaces a stored file. Without a rendered file or an address nothing is copied and
    // `completion` is not called.
    void copyImage(const Quendle::AssetContent& content, const Quendle::Barrel& barrel,
        QObject* context, Completion completion);

    // The content's image address: its own, or its original's when it is optimised and has none.
    static std::optional<QUrl> address(const Quendle::AssetContent& content);
    static std::shared_ptr<Quendle::Barrel> owningBarrel(const Quendle::AssetContent& content);
    static bool showsOptimizedSVG(const Quendle::Barrel& barrel);

private:
    QUrl remoteURL(const Source& source) const;
    void fetch(const QString& path, const QUrl& remote, Completion done);

    Configuration m_configuration;
    QObject m_context;
    QHash<QString, std::vector<Completion>> m_inFlight;
};

} // namespace Moxary
