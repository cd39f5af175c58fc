/*
 * Checks that PrivateTemporaryFolder::prepare leaves folders open to their owner only, and that it
 * refuses paths it must not touch. A new path is made with each missing parent at mode 0700. An
 * existing folder of the user's keeps its contents but loses wider access. A folder of another
 * owner, a symbolic link and a plain file are all refused, and the refused folder keeps its mode.
 * defaultPath and subfolder are also checked: the folder goes under XDG_RUNTIME_DIR when that is
 * usable and falls back to XDG_CACHE_HOME otherwise, with each environment change undone at the
 * end of its scope.
 */
#include <Moxary/Foundation/PrivateTemporaryFolder.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Moxary;

namespace {

// The permission bits of `path` itself (a link is not followed).
mode_t modeOf(const QString& path)
{
    struct stat status
    {
    };
    // lstat reports on a link itself rather than its target. A failed call gives 0, which can
    // never equal an expected mode such as 0700, so a missing path fails the comparison.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits, so
    // a folder made at 0700 compares equal to 0700.
    return status.st_mode & 07777;
}

// Sets an environment variable for the scope of one test.
class ScopedEnvironment
{
public:
    // The old value and whether the variable existed are read before any change. A null value
    // means "unset it" rather than "set it empty".
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name)
        , m_old(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        // m_wasSet is needed because qgetenv gives an empty array both for an unset variable and
        // for one set to the empty string, so m_old alone could not tell them apart.
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; every caller here passes a
    // string literal.
    const char* m_name;
    QByteArray m_old;
    bool m_wasSet;
};

} // namespace

TEST(PrivateTemporaryFolder, MadeFoldersAreTheOwnersAlone)
{
    // A mask that lets everyone read would leave made folders open if they were made with it.
    const mode_t oldMask = ::umask(0);
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("a/b/c"));
    // The old mask is put back on the next line, before any assertion can return early, so a
    // failed check never leaves the process with a mask of zero.
    const auto error = PrivateTemporaryFolder::prepare(path);
    ::umask(oldMask);
    // gtest evaluates the streamed message only when the assertion fails, so error is dereferenced
    // only when it holds a value.
    ASSERT_FALSE(error.has_value()) << error->description().toStdString();
    // Each parent made along the way must be 0700 too, not just the last folder.
    for (const char* folder : { "a", "a/b", "a/b/c" })
        EXPECT_EQ(modeOf(root.filePath(QLatin1String(folder))), mode_t(0700)) << folder;

    // An existing folder of the user's is kept, its access limited.
    const QString open = root.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    // Opening the folder to everyone first shows that prepare narrows the mode of a folder that
    // already exists.
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    QFile inside(open + QStringLiteral("/kept"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    // The file made inside shows the folder is tightened in place, not removed and made again.
    EXPECT_FALSE(PrivateTemporaryFolder::prepare(open).has_value());
    EXPECT_EQ(modeOf(open), mode_t(0700));
    EXPECT_TRUE(QFileInfo::exists(open + QStringLiteral("/kept")));
}

TEST(PrivateTemporaryFolder, RefusesAFolderOfAnotherUserALinkAndAFile)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);

    // The folder's owner is this process's user; asked for another owner, it is someone else's.
    const auto foreign = PrivateTemporaryFolder::prepare(folder, ::getuid() + 1);
    ASSERT_TRUE(foreign.has_value());
    EXPECT_TRUE(foreign->localizedDescription()->contains(QLatin1String("another user")));
    EXPECT_EQ(modeOf(folder), mode_t(0755)) << "a refused folder is left alone";

    const QString link = root.filePath(QStringLiteral("link"));
    // On this platform QFile::link makes a symbolic link. The link points at a folder this user
    // owns, so the refusal below comes from its being a link.
    ASSERT_TRUE(QFile::link(folder, link));
    EXPECT_TRUE(PrivateTemporaryFolder::prepare(link).has_value());

    const QString file = root.filePath(QStringLiteral("file"));
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_TRUE(PrivateTemporaryFolder::prepare(file).has_value());
}

TEST(PrivateTemporaryFolder, LivesInTheRuntimeFolderOfTheUserOrElseInTheUsersCache)
{
    QTemporaryDir root;
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkdir(runtime));
    const QString cache = root.filePath(QStringLiteral("cache"));
    // The cache location stays set for the whole test, while XDG_RUNTIME_DIR changes in each inner
    // scope.
    ScopedEnvironment cacheHome("XDG_CACHE_HOME", cache.toUtf8());

    {
        ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", runtime.toUtf8());
        EXPECT_EQ(
            PrivateTemporaryFolder::defaultPath(), runtime + QStringLiteral("/com.moxary.Moxary"));
        // subfolder both returns the path and makes the folders, which is why the mode checks
        // below find them at 0700.
        const auto snapshots = PrivateTemporaryFolder::subfolder(QStringLiteral("snapshot"));
        ASSERT_TRUE(std::holds_alternative<QString>(snapshots));
        EXPECT_EQ(
            std::get<QString>(snapshots), runtime + QStringLiteral("/com.moxary.Moxary/snapshot"));
        EXPECT_EQ(modeOf(runtime + QStringLiteral("/com.moxary.Moxary")), mode_t(0700));
        EXPECT_EQ(modeOf(std::get<QString>(snapshots)), mode_t(0700));
    }
    // The three unusable values are: unset (a null array makes ScopedEnvironment call qunsetenv),
    // relative, and absolute but not existing. Each must give the cache fallback, which ends in
    // "/temporary", unlike the runtime path.
    for (const QByteArray& unusable : { QByteArray(), QByteArray("relative/runtime"),
             (root.filePath(QStringLiteral("missing"))).toUtf8() }) {
        ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", unusable);
        EXPECT_EQ(PrivateTemporaryFolder::defaultPath(),
            cache + QStringLiteral("/com.moxary.Moxary/temporary"))
            << unusable.toStdString();
    }
}
