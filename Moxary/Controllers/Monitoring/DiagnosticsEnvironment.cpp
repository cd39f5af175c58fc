/*
 * Answers the support diagnostics' questions about this machine from the signed-in session, Qt,
 * POSIX sysconf and the Linux /sys and /proc files. Each method reads afresh on every call,
 * nothing is shared between calls, and a missing source gives a fixed fallback such as none, zero,
 * "Unknown" or an empty list.
 */
#include "DiagnosticsEnvironment.h"

#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Session/UserController.h>

#include <Quendle/SignedInUser.h>

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <QThread>

#include <unistd.h>

namespace Moxary {

std::optional<DiagnosticsEnvironment::User> SystemDiagnosticsEnvironment::signedInUser() const
{
    const auto& user = UserController::shared().user();
    if (!user)
        return std::nullopt;
    return User { QString::fromStdString(user->user.identifier.rawValue),
        QString::fromStdString(user->user.email) };
}

std::optional<std::pair<QString, QString>> SystemDiagnosticsEnvironment::appVersionAndBuild() const
{
    // Version and build both come from the one compile-time version string, so the two halves are
    // always equal.
    return std::pair { QStringLiteral(MOXARY_VERSION), QStringLiteral(MOXARY_VERSION) };
}

QList<InstalledApplication> SystemDiagnosticsEnvironment::installedApplications(
    const QString&) const
{
    // The desktop has no registry of application bundles by identifier; none are reported.
    return {};
}

QString SystemDiagnosticsEnvironment::operatingSystemVersion() const
{
    return QSysInfo::prettyProductName() + QStringLiteral(" (kernel ") + QSysInfo::kernelVersion()
        + QLatin1Char(')');
}

std::optional<QList<InstalledPlugin>> SystemDiagnosticsEnvironment::sketchPlugins() const
{
    return std::nullopt;
}

QString SystemDiagnosticsEnvironment::deviceModel() const
{
    // The DMI file is tried before the device-tree file; the first that opens wins even if its
    // text is empty, and "Unknown" comes only when neither opens.
    for (const char* path :
        { "/sys/devices/virtual/dmi/id/product_name", "/proc/device-tree/model" }) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray model = file.readAll();
            // Device-tree strings end in a NUL byte, which would otherwise stay in the text.
            if (const qsizetype zero = model.indexOf('\0'); zero >= 0)
                model.truncate(zero);
            return QString::fromUtf8(model).trimmed();
        }
    }
    return QStringLiteral("Unknown");
}

int SystemDiagnosticsEnvironment::processorCount() const
{
    // Counts configured processors, online or not; sysconf reports -1 on failure, and that -1 is
    // returned as is.
    return static_cast<int>(::sysconf(_SC_NPROCESSORS_CONF));
}

int SystemDiagnosticsEnvironment::activeProcessorCount() const
{
    return QThread::idealThreadCount();
}

double SystemDiagnosticsEnvironment::uptimeSeconds() const
{
    QFile file(QStringLiteral("/proc/uptime"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // /proc/uptime holds seconds since boot, then idle seconds, e.g. "3600.52 7000.10" gives
    // 3600.52; text that does not parse gives 0.
    return file.readAll().split(' ').value(0).toDouble();
}

double SystemDiagnosticsEnvironment::physicalMemoryBytes() const
{
    // Page count times page size, multiplied in double, e.g. 4,000,000 pages of 4096 bytes give
    // 16,384,000,000.
    return static_cast<double>(::sysconf(_SC_PHYS_PAGES))
        * static_cast<double>(::sysconf(_SC_PAGE_SIZE));
}

QList<ScreenDescription> SystemDiagnosticsEnvironment::screens() const
{
    QList<ScreenDescription> result;
    // Without a GUI application, as in a console run, there are no screens to ask, so the list is
    // empty; sizes are Qt's device-independent geometry, and the colour space name is left empty.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return result;
    for (const QScreen* screen : QGuiApplication::screens()) {
        result.append({ screen->name(), static_cast<double>(screen->geometry().width()),
            static_cast<double>(screen->geometry().height()), screen->depth(), QString() });
    }
    return result;
}

QString SystemDiagnosticsEnvironment::homeDirectory() const
{
    return QDir::homePath();
}

QStringList SystemDiagnosticsEnvironment::logFiles() const
{
    const QString directory = Logger::logDirectory();
    if (directory.isEmpty())
        return {};
    QStringList files;
    // Full paths of the regular files in the log directory, sorted by name; none when the logger
    // has no directory.
    for (const QString& name : QDir(directory).entryList(QDir::Files, QDir::Name))
        files << QDir(directory).filePath(name);
    return files;
}

} // namespace Moxary
