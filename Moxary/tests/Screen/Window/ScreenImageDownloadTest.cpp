/*
 * Checks ScreenImageDownload, which copies a cached image into a folder the user chose. The old
 * file must be replaced only by a whole copy, and a missing source must leave it untouched with no
 * partial file beside it. Screen names are turned into file names that cannot reach outside that
 * folder. The tests expect save to return false after a successful copy and true when the cached
 * file is missing.
 */
#include <Moxary/Screen/Window/ScreenImageDownload.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Moxary;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fails the calling test if the file cannot be opened; an empty byte array still creates the file.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(ScreenImageDownloadTest, ReplacesTheOldFileOnlyWithAWholeCopy)
{
    QTemporaryDir cache;
    QTemporaryDir chosen;
    const QString source = cache.filePath(QStringLiteral("cached"));
    // A 3 MiB source, 3 << 20 bytes, so a truncated copy would show in the comparison.
    write(source, QByteArray(3 << 20, 'n'));
    const QString target = chosen.filePath(QStringLiteral("Home.png"));
    write(target, "old");

    EXPECT_FALSE(ScreenImageDownload::save(source, chosen.path(), QStringLiteral("Home.png")));
    EXPECT_EQ(readAll(target), QByteArray(3 << 20, 'n'));

    // A cache file that has gone keeps the old image and leaves nothing half-written beside it.
    write(target, "old");
    EXPECT_TRUE(ScreenImageDownload::save(
        cache.filePath(QStringLiteral("gone")), chosen.path(), QStringLiteral("Home.png")));
    EXPECT_EQ(readAll(target), "old");
    // The hidden flag makes any leftover temporary file visible; only the target may remain.
    EXPECT_EQ(QDir(chosen.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("Home.png") });
}

TEST(ScreenImageDownloadTest, ScreenNamesStayInsideTheChosenFolder)
{
    QTemporaryDir root;
    QDir(root.path()).mkdir(QStringLiteral("chosen"));
    const QString folder = root.filePath(QStringLiteral("chosen"));
    const QString source = root.filePath(QStringLiteral("cached"));
    write(source, "png");
    // Names that try to climb out, nest into a subfolder, are only "..", or hold a NUL and a
    // newline.
    for (const QString& name : { QStringLiteral("../escape"), QStringLiteral("a/b"),
             QStringLiteral(".."), QString(QString(QChar(0)) + QStringLiteral("x\n")) }) {
        SCOPED_TRACE(name.toStdString());
        const QString fileName = ScreenImageDownload::fileName(name);
        EXPECT_FALSE(fileName.contains(QLatin1Char('/')));
        EXPECT_TRUE(fileName.endsWith(QLatin1String(".png")));
        // Saving under the derived name must succeed and add exactly one file inside the chosen
        // folder.
        EXPECT_FALSE(ScreenImageDownload::save(source, folder, fileName));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // The folder is emptied and recreated so the next name starts with nothing in it.
        QDir(folder).removeRecursively();
        QDir(root.path()).mkdir(QStringLiteral("chosen"));
    }
    // The folder "chosen" is no file, so "cached" alone here proves no name wrote a file into the
    // parent.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("cached") });
}
