/*
 * Tests FileOperations against a temporary folder: clearing a folder, copying a file synchronously
 * or asynchronously, listing files by name or extension, and matching extensions in a list of
 * paths. Operations that can fail return an optional Error, so no value means success, and
 * listings return either paths or an Error. LinkRewriting, tested at the end, maps links to in-app
 * addresses through two given lookups.
 */
#include <Moxary/Foundation/FileOperations.h>

#include <Moxary/tests/Support/EventLoopWaits.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::waitUntil;

namespace {

// Creates any missing parent folders first; a failed open is reported as a test failure, and then
// nothing is written.
void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    // A missing file reads as a marker text, so a comparison shows it instead of an empty value.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList listing(const FileOperations::Listing& result)
{
    const auto* paths = std::get_if<QStringList>(&result);
    // An Error becomes a one-item marker list, so a failed listing shows up as a mismatch.
    return paths ? *paths : QStringList { QStringLiteral("<error>") };
}

} // namespace

TEST(FileOperations, ClearingKeepsTheFolderAndNeverFollowsLinks)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("cache"));
    const QString outside = root.filePath(QStringLiteral("outside"));
    write(folder + QStringLiteral("/a.png"), "a");
    write(folder + QStringLiteral("/deep/er/b.json"), "b");
    write(folder + QStringLiteral("/.hidden"), "h");
    write(outside + QStringLiteral("/keep.txt"), "k");
    // A link inside the folder points at a folder outside it.
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/link")));

    // No error means the clearing succeeded. The folder itself stays, emptied of hidden entries as
    // well, and the linked folder's file survives because only the link is removed.
    EXPECT_FALSE(FileOperations::removeContentsOfDirectory(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    EXPECT_EQ(read(outside + QStringLiteral("/keep.txt")), "k");
    // A folder that does not exist is already clear.
    EXPECT_FALSE(FileOperations::removeContentsOfDirectory(root.filePath(QStringLiteral("none"))));
}

TEST(FileOperations, CopiesWithAndWithoutReplacing)
{
    QTemporaryDir root;
    const QString source = root.filePath(QStringLiteral("source.txt"));
    const QString destination = root.filePath(QStringLiteral("new/parents/copy.txt"));
    write(source, "one");
    // Missing parent folders of the destination are created, and the second copy replaces the
    // first.
    EXPECT_FALSE(FileOperations::copyItemReplacingExisting(source, destination));
    EXPECT_EQ(read(destination), "one");
    write(source, "two");
    EXPECT_FALSE(FileOperations::copyItemReplacingExisting(source, destination));
    EXPECT_EQ(read(destination), "two");
    const auto missing = FileOperations::copyItemReplacingExisting(
        root.filePath(QStringLiteral("missing")), root.filePath(QStringLiteral("x")));
    ASSERT_TRUE(missing);
    // A missing source yields an error in the file-manager domain.
    EXPECT_TRUE(missing->domain().endsWith(QStringLiteral(".errorDomain.fileManager")));

    // The asynchronous copy does not replace: over an existing file it reports the failure on the
    // GUI thread.
    QObject guard;
    // The callback records, in order, each outcome and the thread it ran on.
    std::vector<std::optional<Error>> outcomes;
    QThread* thread = nullptr;
    const auto record = [&](std::optional<Error> error) {
        thread = QThread::currentThread();
        outcomes.push_back(std::move(error));
    };
    FileOperations::copyItem(source, root.filePath(QStringLiteral("async/copy.txt")), &guard, record);
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 1; }));
    // The destination already exists from the synchronous copies, so this second asynchronous copy
    // fails.
    FileOperations::copyItem(source, destination, &guard, record);
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 2; }));
    EXPECT_FALSE(outcomes[0]);
    EXPECT_EQ(read(root.filePath(QStringLiteral("async/copy.txt"))), "two");
    EXPECT_TRUE(outcomes[1]);
    EXPECT_EQ(thread, QThread::currentThread());
}

TEST(FileOperations, ListingsFilterByNameAndCaseSensitiveExtension)
{
    QTemporaryDir root;
    for (const char* path : { "a.png", "b.PNG", "sub/c.png", "sub/manifest.json", "manifest.json",
             "sub/deeper/manifest.json", ".png" })
        write(root.filePath(QString::fromLatin1(path)), "x");
    const QString dir = root.path();
    // Extensions match case-sensitively, so b.PNG is left out, and a name that is only .png has no
    // extension to match. Subpaths recurse and are relative to the folder, while contents stay at
    // the top level.
    EXPECT_EQ(listing(FileOperations::subpathsOfDirectoryWithExtension(dir, QStringLiteral("png"))),
        (QStringList { "a.png", "sub/c.png" }));
    EXPECT_EQ(listing(FileOperations::contentsOfDirectoryWithExtension(dir, QStringLiteral("png"))),
        QStringList { "a.png" });
    // Matching by a whole file name finds the file at any depth; results must come in the listed
    // order.
    EXPECT_EQ(listing(FileOperations::subpathsOfDirectory(dir, QStringLiteral("manifest.json"))),
        (QStringList { "manifest.json", "sub/deeper/manifest.json", "sub/manifest.json" }));
    EXPECT_TRUE(std::holds_alternative<Error>(
        FileOperations::subpathsOfDirectory(root.filePath(QStringLiteral("none")), QStringLiteral("x"))));
    // Only the last extension counts, and a bare name equal to the extension does not match.
    EXPECT_EQ(FileOperations::pathsMatchingExtension({ "x/y.tar.gz", "z.gz", "gz" }, QStringLiteral("gz")),
        (QStringList { "x/y.tar.gz", "z.gz" }));
}

#include <Moxary/Foundation/LinkRewriting.h>

TEST(LinkRewriting, OwnPlacesOpenInsideUnlessTheBrowserIsAskedFor)
{
    const QUrl shortLink(QStringLiteral("https://s.example/abc"));
    const auto resolved = [&](const QUrl& url) -> std::optional<QUrl> {
        if (url == shortLink)
            return QUrl(QStringLiteral("https://app.example/project/p1"));
        return std::nullopt;
    };
    // Only the web application's project pages name a place here.
    const auto appURI = [](const QUrl& url) -> std::optional<QUrl> {
        if (url.host() == QStringLiteral("app.example") && url.path().startsWith(QStringLiteral("/project/")))
            return QUrl(QStringLiteral("mxr://project?pid=") + url.path().section(QLatin1Char('/'), 2, 2));
        return std::nullopt;
    };
    struct Case
    {
        const char* url;
        const char* opened;
    };
    // open-in-browser keeps the link only when its value is exactly true in lower case. Short
    // links are resolved first and the result is then mapped, and links that neither lookup knows
    // stay as they are.
    const Case cases[] = {
        { "https://app.example/project/p1", "mxr://project?pid=p1" },
        { "https://app.example/project/p1?open-in-browser=true",
            "https://app.example/project/p1?open-in-browser=true" },
        { "https://app.example/project/p1?open-in-browser=false", "mxr://project?pid=p1" },
        { "https://app.example/project/p1?open-in-browser=TRUE", "mxr://project?pid=p1" },
        { "https://s.example/abc", "mxr://project?pid=p1" },
        { "https://elsewhere.example/x?y=1", "https://elsewhere.example/x?y=1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(LinkRewriting::rewrite(QUrl(QString::fromLatin1(c.url)), resolved, appURI),
            QUrl(QString::fromLatin1(c.opened)));
    }
    // With no lookups given, a link comes back unchanged.
    EXPECT_EQ(LinkRewriting::rewrite(shortLink, {}, {}), shortLink);
}
