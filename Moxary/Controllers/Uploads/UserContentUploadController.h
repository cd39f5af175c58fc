#pragma once

#include "S3Credentials.h"

#include <Moxary/Foundation/Error.h>

#include <QByteArray>
#include <QFuture>
#include <QUrl>

#include <functional>
#include <optional>
#include <variant>

class QMimeData;
class QObject;

namespace Moxary {

class ImageCache;
class StorageUploadSession;

// Images that people paste or choose for notes and comments: checked against the size limit and
// the accepted types, uploaded into the signed-in user's folder of the upload storage, and given
// back as their public address.
class UserContentUploadController
{
public:
    struct FileURL
    {
        QUrl url;
    };
    struct Image
    {
        QByteArray bytes; // PNG or TIFF from the pasteboard
    };
    using Content = std::variant<FileURL, Image>;

    enum class Error { unsupportedFileType, unknownFileSize, maxFileSize };

    static constexpr qint64 maximumFileSize = 10'000'000;

    static std::optional<Content> content(const QMimeData& pasteboard);
    static std::variant<Content, Error> validate(const Content& content);

    struct Dependencies
    {
        // Upload credentials for no project and no styleguide.
        std::function<QFuture<S3Credentials>()> fetchCredentials;
        StorageUploadSession* session = nullptr;
        std::function<QUrl()> cdnURL;
        // Where the uploaded image is placed for the Markdown renderer; none: "attachment".
        ImageCache* attachmentCache = nullptr;
    };
    using Completion = std::function<void(std::variant<std::pair<Content, QUrl>, Moxary::Error>)>;

    // Callers validate first. Pasted images that are not PNG (TIFF) are converted to PNG before
    // they are uploaded under a ".png" key. The completion runs on the main thread, only while
    // `context` lives; the upload goes to its end regardless.
    static void upload(const Content& content, const QString& userIdentifier,
        const Dependencies& dependencies, QObject* context, Completion completion);

    // "users/<user>/contents/<UUID>.<extension>".
    static QString storageKey(const QString& userIdentifier, const QString& extension);
};

} // namespace Moxary
