/*
 * Tests the future-returning wrappers for file operations and storage uploads. File tests work
 * inside a QTemporaryDir built per test, and `rejection` waits for a future to settle and turns a
 * thrown ErrorException into its Error. The upload test uses the StandinTest fixture's local
 * server, whose replies can be scripted per request. One test deletes the context object before
 * the future settles to check that this cancels the future without undoing the file operation.
 */
#include <Moxary/Controllers/Network/NetworkFailure.h>
#include <Moxary/Controllers/Uploads/FileManagerPromises.h>
#include <Moxary/Controllers/Uploads/StorageUploadPromises.h>
#include <Moxary/Controllers/Uploads/StorageUploadSession.h>
#include <Moxary/Foundation/Background.h>
#include <Moxary/Foundation/ErrorException.h>
#include <Moxary/tests/Support/NetworkTestSupport.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::waitUntil;

namespace {

// Creates missing parent folders before writing; an ASSERT here returns from this helper only, so
// the caller's later checks report a missing file.
void touch(const QString& path, const QByteArray& content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The settled future's error, or none when it was fulfilled.
template <class T> std::optional<Error> rejection(QFuture<T> future)
{
    // QFuture::result() rethrows an exception stored in the future, which the catch below turns
    // back into its Error; a fulfilled future falls through to nullopt.
    EXPECT_TRUE(waitUntil([&] { return future.isFinished(); }));
    try {
        future.waitForFinished();
        (void)future.result();
    } catch (const ErrorException& exception) {
        return exception.error();
    }
    return std::nullopt;
}

} // namespace

TEST(FileManagerPromises, ListingFindsFilesAtAnyDepthAndRejectsEmptyFolders)
{
    QTemporaryDir root;
    QDir().mkpath(root.filePath(QStringLiteral("only/sub/dirs")));
    touch(root.filePath(QStringLiteral("deep/a/b.txt")));

    // The variant's first alternative holds the list: files are found at any depth, and folders
    // themselves are never listed.
    const auto listed = FileManagerPromises::filePaths(root.filePath(QStringLiteral("deep")));
    ASSERT_EQ(listed.index(), 0u);
    EXPECT_EQ(std::get<QStringList>(listed),
        QStringList { root.filePath(QStringLiteral("deep/a/b.txt")) });

    // A folder holding only subfolders and a path that does not exist both reject with code -2 and
    // a message that names the path.
    for (const QString& empty :
        { root.filePath(QStringLiteral("only")), root.filePath(QStringLiteral("missing")) }) {
        const auto error = rejection(FileManagerPromises::files(nullptr, empty));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code(), -2);
        EXPECT_EQ(error->localizedDescription(), QStringLiteral("No files in directory ") + empty);
        EXPECT_TRUE(error->domain().endsWith(QLatin1String(".errorDomain.fileManager")));
    }
}

TEST(FileManagerPromises, MoveAndCopyNeverOverwrite)
{
    QTemporaryDir root;
    const QString source = root.filePath(QStringLiteral("source.txt"));
    const QString existing = root.filePath(QStringLiteral("existing.txt"));
    touch(source, "source");
    touch(existing, "existing");

    // Copy and move onto an existing path both reject, and the existing file keeps its content.
    EXPECT_TRUE(rejection(FileManagerPromises::copyItem(nullptr, source, existing)).has_value());
    EXPECT_TRUE(rejection(FileManagerPromises::moveItem(nullptr, source, existing)).has_value());
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "existing");

    const QString copy = root.filePath(QStringLiteral("copy.txt"));
    auto copied = FileManagerPromises::copyItem(nullptr, source, copy);
    EXPECT_FALSE(rejection(copied).has_value());
    // A copy fulfils with its destination path.
    EXPECT_EQ(copied.result(), copy);
    // The trailing slash makes moved + "m.txt" a file inside the new folder.
    const QString moved = root.filePath(QStringLiteral("moved/"));
    auto made = FileManagerPromises::createDirectory(nullptr, moved, true);
    EXPECT_FALSE(rejection(made).has_value());
    auto move = FileManagerPromises::moveItem(nullptr, copy, moved + QStringLiteral("m.txt"));
    EXPECT_FALSE(rejection(move).has_value());
    EXPECT_TRUE(QFileInfo::exists(moved + QStringLiteral("m.txt")));
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST(FileManagerPromises, ContextGoneFirstCancelsTheFutureButNotTheFileCall)
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("made/inside"));
    // A plain QObject used only as the context; it is deleted before the directory call settles.
    auto* context = new QObject;
    auto made = FileManagerPromises::createDirectory(context, path, true);
    bool continued = false;
    // With no context, the continuation still runs once the future is canceled.
    whenSettled(made, nullptr, [&](QFuture<QString>) { continued = true; });
    delete context;
    ASSERT_TRUE(waitUntil([&] { return continued; }));
    // The future is canceled and carries no result, yet the folder exists: losing the context
    // cancels only the future.
    EXPECT_TRUE(made.isCanceled());
    EXPECT_EQ(made.resultCount(), 0);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

class StorageUploadPromiseTest : public Moxary::Testing::StandinTest
{
};

TEST_F(StorageUploadPromiseTest, FulfilsWithTheDeliveryAddressOrRejects)
{
    StorageUploadSession::Configuration configuration;
    const QUrl storage(server.origin() + QStringLiteral("/storage/"));
    // The storage URL is supplied as a function, here always the server's /storage/ path.
    configuration.storageURL = [storage] { return storage; };
    StorageUploadSession session(configuration);
    const S3Credentials credentials { QStringLiteral("key"), QStringLiteral("secret"), {}, {} };
    const QUrl cdn(server.origin() + QStringLiteral("/cdn/"));

    auto uploaded = StorageUploadPromises::signedUpload(session, nullptr, QByteArray("png"),
        QStringLiteral("k1.png"), QStringLiteral("png"), credentials, cdn);
    ASSERT_FALSE(rejection(uploaded).has_value());
    // Fulfils with the CDN base joined to the key, not with the storage URL that received the
    // upload.
    EXPECT_EQ(uploaded.result(), QUrl(server.origin() + QStringLiteral("/cdn/k1.png")));

    // Scripts a 403 reply for the PUT of k2.png; the rejection keeps that status, read back
    // through NetworkFailure::responseCode.
    server.scriptReply("PUT", QStringLiteral("/storage/k2.png"), { 403, "denied", {}, 0 });
    const auto error = rejection(StorageUploadPromises::signedUpload(session, nullptr,
        QByteArray("png"), QStringLiteral("k2.png"), QStringLiteral("png"), credentials, cdn));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(NetworkFailure::responseCode(*error), 403);
}
