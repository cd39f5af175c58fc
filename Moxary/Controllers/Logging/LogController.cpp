/*
 * Gathers support diagnostics: collect() fills a private working folder from five parallel tasks
 * (application logs, host extension logs, generator logs, panel logs and a support.log text built
 * by diagnosticText()), waits for all of them, and zips the folder into a timestamped archive in
 * the downloads folder. A failing gathering task is only logged, so the archive holds whatever was
 * copied; only folder preparation or zipping fails the whole call. showLogsInFinder() runs this
 * off the main thread, reveals the archive through the desktop file manager and hands any failure
 * back on the main thread.
 */
#include "LogController.h"

#include "Logger.h"

#include <Moxary/Controllers/Monitoring/DiagnosticsEnvironment.h>
#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Foundation/Background.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/PrivateTemporaryFolder.h>
#include <Moxary/Foundation/StringHelpers.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>

#include <zip.h>

#include <algorithm>
#include <future>

namespace Moxary {

namespace {

// Reverse-domain identifiers and the display names printed for them in the diagnostics text; each
// is looked up among the installed applications and skipped when none is found.
const std::pair<const char*, const char*> designTools[] = {
    { "com.bohemiancoding.sketch3", "Sketch" },
    { "com.adobe.Photoshop", "Adobe Photoshop" },
    { "com.adobe.xd", "Adobe XD" },
    { "com.figma.Desktop", "Figma" },
};

// All file failures share one error domain and code -1; only the description tells them apart.
Error fileError(const QString& description)
{
    return Error(ApplicationIdentity::errorDomain(QStringLiteral("fileManager")), -1, description);
}

// Creates the folder and empties it.
std::optional<Error> freshFolder(const QString& path)
{
    // An existing folder is removed with its contents first, so a repeated collection in the same
    // process never mixes in files from the previous run.
    QDir folder(path);
    if (folder.exists() && !folder.removeRecursively())
        return fileError(QStringLiteral("Could not empty ") + path);
    if (!QDir().mkpath(path))
        return fileError(QStringLiteral("Could not create ") + path);
    return std::nullopt;
}

QStringList relativeEntries(const QString& root)
{
    QStringList entries;
    // Lists every file, folder and hidden entry at any depth, as paths relative to root.
    QDirIterator it(
        root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(root).relativeFilePath(it.next());
    return entries;
}

// Copies one file or one whole folder tree and refuses to overwrite anything already at the
// destination; symbolic links to folders are not descended into as trees.
std::optional<Error> copyEntry(const QString& source, const QString& destination)
{
    const QFileInfo info(source);
    if (QFileInfo::exists(destination))
        return fileError(QStringLiteral("Item already exists at ") + destination);
    if (info.isDir() && !info.isSymLink()) {
        if (!QDir().mkpath(destination))
            return fileError(QStringLiteral("Could not create ") + destination);
        for (const QString& relative : relativeEntries(source)) {
            const QString from = QDir(source).filePath(relative);
            const QString to = QDir(destination).filePath(relative);
            if (QFileInfo(from).isDir()) {
                QDir().mkpath(to);
            } else {
                // The parent folder is created before each copy because QFile::copy does not
                // create missing folders.
                QDir().mkpath(QFileInfo(to).path());
                if (!QFile::copy(from, to))
                    return fileError(QStringLiteral("Could not copy ") + from);
            }
        }
        return std::nullopt;
    }
    QDir().mkpath(QFileInfo(destination).path());
    if (!QFile::copy(source, destination))
        return fileError(QStringLiteral("Could not copy ") + source);
    return std::nullopt;
}

// Copies the entries below `root` whose relative path passes the filter, keeping their paths.
std::optional<Error> copySelected(const QString& root, const QString& destination,
    const std::function<bool(const QString&)>& keep)
{
    // A missing source folder is not an error: that log group simply contributes nothing.
    if (!QFileInfo(root).isDir())
        return std::nullopt;
    for (const QString& relative : relativeEntries(root)) {
        // The filter sees the path relative to root, so it can match folder names as well as file
        // names anywhere in the path.
        if (!keep(relative))
            continue;
        if (auto error
            = copyEntry(QDir(root).filePath(relative), QDir(destination).filePath(relative)))
            return error;
    }
    return std::nullopt;
}

// Turns a step's error into an error log line with the given prefix and swallows it, so one
// failing gathering task never stops the others or the archive.
void runStep(const char* failure, const std::function<std::optional<Error>()>& step)
{
    if (const auto error = step())
        Logger::log(Logger::Level::error, QLatin1String(failure), *error);
}

// Builds the archive with libzip; every entry is named under the folder's own name, so the archive
// unpacks into one folder, and an existing archive is never replaced.
std::optional<Error> zipFolder(const QString& folder, const QString& archivePath)
{
    if (QFileInfo::exists(archivePath))
        return fileError(QStringLiteral("An archive already exists at ") + archivePath);
    int code = 0;
    // ZIP_EXCL makes libzip refuse an existing file as well, covering the gap after the existence
    // check.
    zip_t* archive
        = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!archive)
        return fileError(QStringLiteral("Could not create ") + archivePath);
    const QString base = QFileInfo(folder).fileName();
    for (const QString& relative : relativeEntries(folder)) {
        const QString path = QDir(folder).filePath(relative);
        const QByteArray name = (base + QLatin1Char('/') + relative).toUtf8();
        if (QFileInfo(path).isDir()) {
            zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // Files are read only when zip_close writes the archive; until then each source just
        // records the path.
        zip_source_t* source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
        // A source that was not added still belongs to the caller and is freed here; discarding
        // drops the half-built archive without writing it.
        if (!source || zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            return fileError(QStringLiteral("Could not add ") + relative);
        }
    }
    // On a failing close the archive is still open, so it must be discarded to release it.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return fileError(QStringLiteral("Could not write ") + archivePath);
    }
    return std::nullopt;
}

void reveal(const QString& path)
{
    // The desktop's standard way to show a file selected in its folder; a plain folder opening
    // where no file manager answers it.
    QDBusMessage call
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes the URIs to select and a startup notification id, left empty here.
    call << QStringList { QUrl::fromLocalFile(path).toString() } << QString();
    // Waits up to 5000 ms for the file manager; an error reply, including a timeout or a missing
    // service, triggers the folder fallback.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ErrorMessage)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).path()));
}

} // namespace

// Example: 16 gives "16" in shortest form and then "16.0"; 0.25 stays "0.25"; 1e+21 keeps its
// exponent; infinities and NaN are left unchanged.
QString LogController::decimal(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))
        && !text.contains(QLatin1String("inf")) && !text.contains(QLatin1String("nan")))
        text += QStringLiteral(".0");
    return text;
}

QString LogController::archiveName(const QDateTime& now)
{
    // The name carries the time to the second, so two collections in the same second name the same
    // archive and the second one fails in zipFolder.
    return QStringLiteral("moxary-logs_") + now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"))
        + QStringLiteral(".zip");
}

QString LogController::diagnosticText(
    const DiagnosticsEnvironment& environment, const std::optional<QString>& scrollerStyle)
{
    // Lines follow a fixed order; optional sections (signed-in user, app version, each design
    // tool, plugins, scroller style) are left out when their data is missing.
    QStringList lines;
    if (const auto user = environment.signedInUser()) {
        lines << QStringLiteral("User identifier: ") + user->identifier;
        lines << QStringLiteral("User email: ") + user->email;
    }
    if (const auto version = environment.appVersionAndBuild()) {
        lines << QStringLiteral("App version: ") + version->first + QStringLiteral(" (")
                + version->second + QLatin1Char(')');
        const auto copies
            = environment.installedApplications(ApplicationIdentity::bundleIdentifier());
        // Duplicate installs of this application are listed only when at least two copies are
        // found.
        if (copies.size() >= 2) {
            lines << QStringLiteral("Multiple App versions:");
            for (const auto& copy : copies) {
                lines << QStringLiteral("\t") + copy.version + QStringLiteral(" (") + copy.build
                        + QStringLiteral("), [") + copy.path + QLatin1Char(']');
            }
        }
    }
    lines << QStringLiteral("OS version: ") + environment.operatingSystemVersion();
    for (const auto& [bundleIdentifier, name] : designTools) {
        auto copies = environment.installedApplications(QLatin1String(bundleIdentifier));
        if (copies.isEmpty())
            continue;
        // Newest first; copies whose version text is no version go last, in their own order.
        std::stable_sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
            const bool aIsVersion = StringHelpers::isVersion(a.version);
            if (aIsVersion != StringHelpers::isVersion(b.version))
                return aIsVersion;
            const auto order = StringHelpers::compareSemantically(a.version, b.version);
            const int* result = std::get_if<int>(&order);
            // A comparison that yields no integer counts as not newer, so the stable sort keeps
            // such copies in the order they were reported.
            return result && *result > 0;
        });
        QStringList versions;
        for (const auto& copy : copies)
            versions << copy.version;
        lines << QLatin1String(name) + QStringLiteral(" version(s): ")
                + versions.join(QStringLiteral(", "));
    }
    if (const auto plugins = environment.sketchPlugins()) {
        lines << QStringLiteral("Sketch Plugin(s):");
        for (const auto& plugin : *plugins)
            lines << QStringLiteral("\t") + plugin.name + QLatin1Char('(') + plugin.version
                    + QLatin1Char(')');
    }
    lines << QStringLiteral("Device Model: ") + environment.deviceModel();
    lines << QStringLiteral("Processor count: Total %1, Active %2")
                 .arg(environment.processorCount())
                 .arg(environment.activeProcessorCount());
    // Example: an uptime of 90 seconds prints as "1.5 minutes", 120 seconds as "2.0 minutes".
    lines << QStringLiteral("System uptime: ") + decimal(environment.uptimeSeconds() / 60.0)
            + QStringLiteral(" minutes");
    // Bytes are divided by 2^30: 17179869184 bytes print as "16.0 GB".
    lines << QStringLiteral("Total Physical Memory: ")
            + decimal(environment.physicalMemoryBytes() / 1073741824.0) + QStringLiteral(" GB");
    lines << QStringLiteral("Screen(s):");
    for (const auto& screen : environment.screens()) {
        // Width and height go through decimal(), so a 1440 by 900 screen prints "Frame [(1440.0,
        // 900.0)]".
        lines << QStringLiteral("\t") + screen.name + QStringLiteral(": Frame [(")
                + decimal(screen.width) + QStringLiteral(", ") + decimal(screen.height)
                + QStringLiteral(")] Depth [") + QString::number(screen.bitsPerPixel)
                + QStringLiteral(" bits ") + screen.colorSpaceName + QLatin1Char(']');
    }
    if (scrollerStyle)
        lines << QStringLiteral("Preferred scroller style: ") + *scrollerStyle;
    return lines.join(QLatin1Char('\n'));
}

LogController::Folders LogController::defaultFolders(const DiagnosticsEnvironment& environment)
{
    // Static, so the working folder path, with its random UUID component, is fixed for the process
    // and reused by every later collection.
    static const QString working = ApplicationIdentity::temporaryDirectoryPath()
        + QStringLiteral("/diagnostics/") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString home = environment.homeDirectory();
    return { working, home + QStringLiteral("/Downloads"),
        home + QStringLiteral("/Library/Logs/Moxary") };
}

std::variant<QString, Error> LogController::collect(const DiagnosticsEnvironment& environment,
    const Folders& folders, const QDateTime& now, const std::optional<QString>& scrollerStyle)
{
    // The logs and the machine's description are the user's alone while they are gathered.
    if (auto error = PrivateTemporaryFolder::prepare(folders.working))
        return *error;
    const QDir working(folders.working);
    const QString home = environment.homeDirectory();
    // The tasks capture locals and the environment by reference; this holds only because every
    // future is waited on below before collect returns.
    auto app = std::async(std::launch::async, [&] {
        runStep("Preparing log files for App failed", [&]() -> std::optional<Error> {
            if (auto error = freshFolder(working.filePath(QStringLiteral("App"))))
                return error;
            // Each log file is copied flat into App under its own name; the first copy that fails
            // ends this task.
            for (const QString& file : environment.logFiles()) {
                if (!QFile::copy(file,
                        working.filePath(QStringLiteral("App/") + QFileInfo(file).fileName())))
                    return fileError(QStringLiteral("Could not copy ") + file);
            }
            return std::nullopt;
        });
    });
    auto cep = std::async(std::launch::async, [&] {
        runStep("Preparing log files for CEP failed", [&]() -> std::optional<Error> {
            if (auto error = freshFolder(working.filePath(QStringLiteral("CEP"))))
                return error;
            // Keeps entries whose relative path mentions the panel extension prefix or cef_debug;
            // panelIdentifier starts with that prefix, so the panel's own logs match too.
            return copySelected(home + QStringLiteral("/Library/Logs/CSXS"),
                working.filePath(QStringLiteral("CEP")), [](const QString& path) {
                    return path.contains(QLatin1String(panelExtensionPrefix))
                        || path.contains(QLatin1String("cef_debug"));
                });
        });
    });
    auto generator = std::async(std::launch::async, [&] {
        runStep("Preparing log files for Generator failed", [&]() -> std::optional<Error> {
            if (auto error = freshFolder(working.filePath(QStringLiteral("Generator"))))
                return error;
            for (const auto& photoshop :
                environment.installedApplications(QStringLiteral("com.adobe.Photoshop"))) {
                // A copy whose version cannot be read is not known to have Generator logs.
                const auto order
                    = StringHelpers::compareSemantically(photoshop.version, QStringLiteral("16"));
                const int* result = std::get_if<int>(&order);
                // Only copies whose version compares at least equal to 16 are gathered: 15.2
                // compares lower and is skipped, 21.0 is kept.
                if (!result || *result < 0)
                    continue;
                const QString destination
                    = working.filePath(QStringLiteral("Generator/") + photoshop.name);
                if (!QDir().mkpath(destination))
                    return fileError(QStringLiteral("Could not create ") + destination);
                if (auto error = copySelected(home + QStringLiteral("/Library/Logs/Adobe/")
                            + photoshop.name + QStringLiteral("/Generator"),
                        destination, [](const QString&) { return true; }))
                    return error;
            }
            return std::nullopt;
        });
    });
    auto panel = std::async(std::launch::async, [&] {
        runStep("Preparing log files for Panel failed", [&]() -> std::optional<Error> {
            if (auto error = freshFolder(working.filePath(QStringLiteral("Panel"))))
                return error;
            // Only entries of the application log folder whose relative path contains
            // panelIdentifier are copied.
            return copySelected(folders.applicationLogs, working.filePath(QStringLiteral("Panel")),
                [](const QString& path) { return path.contains(QLatin1String(panelIdentifier)); });
        });
    });
    auto support = std::async(std::launch::async, [&] {
        QFile file(working.filePath(QStringLiteral("support.log")));
        // mkpath succeeds at once on the already prepared folder; any failure to create, open or
        // write is logged, and the archive goes on without a complete support.log.
        if (!QDir().mkpath(folders.working)
            || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(diagnosticText(environment, scrollerStyle).toUtf8()) < 0)
            Logger::log(Logger::Level::error, QStringLiteral("Preparing custom logs file failed"));
    });
    // All five tasks must finish before zipping, both for a complete archive and because they
    // reference this stack frame.
    app.wait();
    cep.wait();
    generator.wait();
    panel.wait();
    support.wait();

    const QString archivePath = QDir(folders.downloads).filePath(archiveName(now));
    // Its result is not checked; a missing downloads folder surfaces as zipFolder's failure to
    // create the archive.
    QDir().mkpath(folders.downloads);
    if (auto error = zipFolder(folders.working, archivePath)) {
        Logger::log(
            Logger::Level::error, QStringLiteral("Copying archived log files failed"), *error);
        return *error;
    }
    return archivePath;
}

void LogController::showLogsInFinder(QObject* context, const std::optional<QString>& scrollerStyle,
    std::function<void(const Error*)> done)
{
    // Gathering, zipping and the blocking bus call all run off the main thread; only the
    // completion returns to the main thread.
    runInBackground(
        [scrollerStyle] {
            SystemDiagnosticsEnvironment environment;
            // The private folder is checked before anything is gathered in it.
            const auto diagnostics
                = PrivateTemporaryFolder::subfolder(QStringLiteral("diagnostics"));
            // A failed check of the diagnostics folder is returned as is, and nothing is
            // collected.
            const auto result = std::holds_alternative<Error>(diagnostics)
                ? std::variant<QString, Error>(std::get<Error>(diagnostics))
                : collect(environment, defaultFolders(environment), QDateTime::currentDateTime(),
                    scrollerStyle);
            std::optional<Error> failure;
            // The archive is revealed from the background thread; revealing reports no failure, so
            // only collection errors reach done.
            if (const auto* path = std::get_if<QString>(&result))
                reveal(*path);
            else
                failure = std::get<Error>(result);
            if (failure)
                Logger::log(Logger::Level::error,
                    QStringLiteral("Showing log files in Finder failed"), *failure);
            return failure;
        },
        context,
        [done = std::move(done)](std::optional<Error> failure) {
            // done may be empty; the failure pointer is valid only during the call.
            if (done)
                done(failure ? &*failure : nullptr);
        });
}

} // namespace Moxary
