/*
 * Gives the application's identifiers and its per-user folders, all built from one bundle
 * identifier, along with the build configuration and platform name.
 */
#include "ApplicationIdentity.h"

#include "PrivateTemporaryFolder.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <QString>

namespace Moxary {

QString ApplicationIdentity::bundleIdentifier()
{
    return QStringLiteral("com.moxary.Moxary");
}

QString ApplicationIdentity::errorDomain(const QString& area)
{
    // For example, area "Sync" gives "com.moxary.Moxary.errorDomain.Sync". An empty area leaves
    // off the trailing dot.
    QString domain = bundleIdentifier() + QStringLiteral(".errorDomain");
    if (!area.isEmpty())
        domain += QLatin1Char('.') + area;
    return domain;
}

QString ApplicationIdentity::applicationSupportDirectoryPath()
{
    // Computed on every call on purpose: tests point XDG_DATA_HOME elsewhere before first use, and
    // the value is cheap.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
        + bundleIdentifier();
}

QString ApplicationIdentity::cachesDirectoryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/')
        + bundleIdentifier();
}

QString ApplicationIdentity::temporaryDirectoryPath()
{
    return PrivateTemporaryFolder::defaultPath();
}

const QLocale& ApplicationIdentity::posixLocale()
{
    // Built once on the first call. C++ makes that first initialization thread-safe.
    static const QLocale locale(QLocale::C);
    return locale;
}

QString ApplicationIdentity::buildConfiguration()
{
#ifdef NDEBUG
    return QStringLiteral("release");
#else
    return QStringLiteral("debug");
#endif
}

bool ApplicationIdentity::isReleaseBuild()
{
    // Any configuration other than "debug" counts as a release build.
    return buildConfiguration() != QLatin1String("debug");
}

QString ApplicationIdentity::clientPlatformName() { return QStringLiteral("Linux"); }

} // namespace Moxary
