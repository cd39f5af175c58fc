/*
 * Chooses and prepares a folder for temporary files that only the current user may enter.
 * defaultPath prefers a subfolder of the session's runtime folder and otherwise uses one under the
 * caches folder. prepare creates missing folders with owner-only access, checks that the final
 * path is a folder of the expected owner and narrows its mode to owner-only. subfolder applies
 * prepare to the base and then to the named child.
 */
#include "PrivateTemporaryFolder.h"

#include "ApplicationIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Moxary {

namespace {

Error folderError(const QString& sentence)
{
    return Error(ApplicationIdentity::errorDomain(QStringLiteral("fileManager")),
        Error::generalFailureCode, sentence);
}

// The session's runtime folder when it is a folder of this user's; none otherwise.
std::optional<QString> runtimeFolder()
{
    const QString path = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return std::nullopt;
    struct stat status
    {
    };
    // lstat does not follow a symbolic link, so a link given as the runtime folder fails S_ISDIR
    // and is not used.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != ::getuid())
        return std::nullopt;
    return path;
}

} // namespace

QString PrivateTemporaryFolder::defaultPath()
{
    if (const auto runtime = runtimeFolder())
        return *runtime + QLatin1Char('/') + ApplicationIdentity::bundleIdentifier();
    return ApplicationIdentity::cachesDirectoryPath() + QStringLiteral("/temporary");
}

std::optional<Error> PrivateTemporaryFolder::prepare(const QString& path, std::optional<uint> owner)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Missing folders, the outermost first, are made with owner-only access from the start, so
    // that no one can open one in between. Existing ones are left as they are.
    QStringList missing;
    // Walks up from the target until an existing folder or the root. For /a/b/c with only /a
    // existing, missing becomes /a/b, then /a/b/c.
    for (QString folder = absolute; !QFileInfo::exists(folder) && folder != QLatin1String("/");
         folder = QFileInfo(folder).absolutePath())
        missing.prepend(folder);
    for (const QString& folder : std::as_const(missing)) {
        // EEXIST is accepted because another process may create the folder between the existence
        // check and mkdir; the checks below still apply to the final folder.
        if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST)
            return folderError(QStringLiteral("The folder %1 cannot be created: %2")
                                   .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    }
    const QByteArray native = QFile::encodeName(absolute);
    struct stat status
    {
    };
    if (::lstat(native.constData(), &status) != 0)
        return folderError(QStringLiteral("The folder %1 cannot be read: %2")
                               .arg(absolute, QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISDIR(status.st_mode))
        return folderError(QStringLiteral("%1 is not a folder.").arg(absolute));
    // Without an explicit owner, the folder must belong to the process's real user.
    if (status.st_uid != owner.value_or(::getuid()))
        return folderError(
            QStringLiteral("The folder %1 belongs to another user; it is not used.").arg(absolute));
    // 07777 covers the permission, setuid, setgid and sticky bits, so any mode other than exactly
    // 0700 is reset to 0700.
    if ((status.st_mode & 07777) != S_IRWXU && ::chmod(native.constData(), S_IRWXU) != 0)
        return folderError(QStringLiteral("The access of the folder %1 cannot be limited: %2")
                               .arg(absolute, QString::fromLocal8Bit(std::strerror(errno))));
    return std::nullopt;
}

std::variant<QString, Error> PrivateTemporaryFolder::subfolder(const QString& name)
{
    const QString base = defaultPath();
    // The base is prepared first, so the subfolder is made only inside a folder already checked as
    // owner-only.
    if (auto error = prepare(base))
        return *error;
    const QString path = base + QLatin1Char('/') + name;
    if (auto error = prepare(path))
        return *error;
    return path;
}

} // namespace Moxary
