/*
 * Tests exportImageURL, which returns a local file holding a screen's image. A screen outside any
 * group gets a copy out of the image cache. A screen in a variant group gets a zip of every
 * member's image. The fixture loads screens a, b and c, all named "Home". Each has a version whose
 * snapshot URL carries a fresh random identifier, and its bytes are stored in a temporary cache
 * folder. TearDown removes the folder named after each snapshot under
 * SnapshotImageFile::snapshotFolderPath(). Archive contents are read by running the external unzip
 * tool.
 */
#include <Moxary/Controllers/Components/Screen+Additions.h>
#include <Moxary/Controllers/Images/ImageCache.h>
#include <Moxary/Controllers/Images/SnapshotImageFile.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/Version.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;

namespace {

class ScreenExportArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The cache member was built on this folder's path, so stop before storing anything if the
        // folder could not be made.
        ASSERT_TRUE(cacheFolder.isValid());
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens;
        // All three screens share the name "Home", so an archive of them has to tell their files
        // apart.
        for (const char* id : { "a", "b", "c" }) {
            auto screen = withImage(id, "Home");
            screens.emplace(screen->identifier(), screen);
        }
        project->setScreensByIdentifier(std::move(screens));
    }

    void TearDown() override
    {
        // Removes each snapshot's folder under the shared snapshot path, one for every snapshot
        // identifier handed out by withImage.
        for (const auto& identifier : snapshotIdentifiers)
            QDir(SnapshotImageFile::snapshotFolderPath() + QLatin1Char('/') + identifier)
                .removeRecursively();
    }

    std::shared_ptr<Quendle::Screen> withImage(
        const std::string& identifier, const std::string& name, bool cached = true)
    {
        // A fresh UUID for each image keeps snapshots, and their folders, apart across screens and
        // runs.
        const QString snapshot = QUuid::createUuid().toString(QUuid::WithoutBraces);
        snapshotIdentifiers.append(snapshot);
        const std::string url = "https://images.example/" + snapshot.toStdString() + ".png";
        auto version = Quendle::Version::make(Identifier("v-" + identifier),
            Quendle::Snapshot::make(Identifier(snapshot.toStdString()), {}, url, std::nullopt,
                std::nullopt, {}, {}, nullptr, nullptr, std::nullopt, std::nullopt, std::nullopt,
                nullptr, nullptr, std::nullopt),
            {});
        // The cache key comes from the same URL the snapshot carries, so export can find the
        // bytes. The body "png of <id>" lets a test tell which image it received. When cached is
        // false, nothing is stored.
        if (cached)
            cache.storeOnDisk(ImageCache::cacheKey(QUrl(QString::fromStdString(url))), QString(),
                QByteArray("png of ") + QByteArray::fromStdString(identifier));
        return Quendle::Screen::make(Identifier(identifier), name, "", version, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
    }

    std::shared_ptr<Quendle::Screen> screen(const char* identifier) const
    {
        return project->screensByIdentifier()->at(Identifier(identifier));
    }

    // Replaces every existing group with a single group "v1" whose members use their identifiers
    // as variant names.
    void group(const std::string& name, std::vector<const char*> members)
    {
        std::vector<std::shared_ptr<Quendle::VariantGroup::Screen>> screens;
        for (const char* id : members)
            screens.push_back(std::make_shared<Quendle::VariantGroup::Screen>(Identifier(id), id));
        project->setVariantGroups(std::vector {
            std::make_shared<Quendle::VariantGroup>(Identifier("v1"), name, std::move(screens)) });
    }

    static QStringList archiveEntries(const QString& archive)
    {
        QProcess unzip;
        // "-Z1" lists one entry name per line.
        unzip.start(QStringLiteral("unzip"), { QStringLiteral("-Z1"), archive });
        // If the listing times out after 20 seconds or fails, a single marker entry is returned so
        // the comparison fails with readable output.
        if (!unzip.waitForFinished(20'000) || unzip.exitCode() != 0)
            return { QStringLiteral("unzip failed") };
        QStringList entries = QString::fromUtf8(unzip.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Sorting makes the comparison ignore the order of entries inside the archive.
        entries.sort();
        return entries;
    }

    QTemporaryDir cacheFolder;
    // Declared after cacheFolder, so the cache is constructed with a folder path that already
    // exists.
    ImageCache cache { QStringLiteral("export-test"), cacheFolder.path(), {} };
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    QStringList snapshotIdentifiers;
};

TEST_F(ScreenExportArchiveTest, AGroupsImagesAreArchivedUnderDistinctNamesAndRebuiltEachTime)
{
    group("Welcome", { "a", "b", "c" });
    const auto first = exportImageURL(*screen("b"), cache);
    ASSERT_TRUE(first);
    const QString archive = first->toLocalFile();
    EXPECT_TRUE(archive.endsWith(QStringLiteral("/Welcome/Welcome.zip")));
    // Same-named members come out as Home.png, Home-2.png and Home-3.png. Sorted, the "-2" and
    // "-3" names come first because '-' sorts before '.'.
    const QStringList expected { QStringLiteral("Welcome/"), QStringLiteral("Welcome/Home-2.png"),
        QStringLiteral("Welcome/Home-3.png"), QStringLiteral("Welcome/Home.png") };
    EXPECT_EQ(archiveEntries(archive), expected);
    // Asked again, the folder is rebuilt: the first archive is not inside the second.
    const auto second = exportImageURL(*screen("b"), cache);
    ASSERT_TRUE(second);
    EXPECT_EQ(archiveEntries(second->toLocalFile()), expected);
}

TEST_F(ScreenExportArchiveTest, AGroupNameCannotReachOutsideTheSnapshotFolder)
{
    // The group name's slashes are turned into ':' by safePathComponent, so the zip stays under
    // the snapshot folder and is named "..:..:..:escape.zip".
    group("../../../escape", { "a", "b" });
    const auto archive = exportImageURL(*screen("a"), cache);
    ASSERT_TRUE(archive);
    const QString path = QDir::cleanPath(archive->toLocalFile());
    EXPECT_TRUE(path.startsWith(
        QDir::cleanPath(SnapshotImageFile::snapshotFolderPath()) + QLatin1Char('/')));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("..:..:..:escape.zip"));
}

TEST_F(ScreenExportArchiveTest, AMemberWhoseImageIsNotCachedMakesNoArchive)
{
    auto uncached = withImage("d", "Later", false);
    project->modifyScreensByIdentifier(
        [&](auto& screens) { screens->emplace(uncached->identifier(), uncached); });
    group("Welcome", { "a", "d" });
    // Member d's image is not in the cache, so no archive is returned at all, not even one holding
    // only a.
    EXPECT_FALSE(exportImageURL(*screen("a"), cache));
}

TEST_F(ScreenExportArchiveTest, AScreenOutsideAGroupIsCopiedOutOfTheCache)
{
    // c is in no group here, so the file is a copy of its cached bytes.
    const auto file = exportImageURL(*screen("c"), cache);
    ASSERT_TRUE(file);
    QFile copy(file->toLocalFile());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("png of c"));
}

} // namespace
