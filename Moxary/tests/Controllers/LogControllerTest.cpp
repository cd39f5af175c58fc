/*
 * Checks LogController against a FakeEnvironment whose public fields each test fills in.
 * diagnosticText turns the environment into lines about the user, app versions, installed copies,
 * plugins, the machine and its screens. collect gathers the chosen log files from the fake home
 * into a working folder, adds support.log and zips the result, and the test reads the archive back
 * with libzip. Helpers create the log files and list the archive's entries.
 */
#include <Moxary/Controllers/Logging/LogController.h>
#include <Moxary/Controllers/Monitoring/DiagnosticsEnvironment.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/PrivateTemporaryFolder.h>
#include <Moxary/tests/Support/RecordingLogSink.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <map>

using namespace Moxary;

namespace {

// Machine details are fixed. The user, the installed applications per bundle identifier, the
// plugins, the home folder and the log list are set per test.
class FakeEnvironment final : public DiagnosticsEnvironment
{
public:
    std::optional<User> user;
    std::map<QString, QList<InstalledApplication>> applications;
    std::optional<QList<InstalledPlugin>> plugins;
    QString home;
    QStringList logs;

    std::optional<User> signedInUser() const override { return user; }
    std::optional<std::pair<QString, QString>> appVersionAndBuild() const override
    {
        return std::pair { QStringLiteral("4.2"), QStringLiteral("420") };
    }
    QList<InstalledApplication> installedApplications(
        const QString& bundleIdentifier) const override
    {
        // An unknown bundle identifier has no installed copies.
        const auto it = applications.find(bundleIdentifier);
        return it == applications.end() ? QList<InstalledApplication> {} : it->second;
    }
    QString operatingSystemVersion() const override { return QStringLiteral("Debian 12"); }
    std::optional<QList<InstalledPlugin>> sketchPlugins() const override { return plugins; }
    QString deviceModel() const override { return QStringLiteral("Model 1"); }
    int processorCount() const override { return 8; }
    int activeProcessorCount() const override { return 4; }
    // 600 seconds appears as "10.0 minutes".
    double uptimeSeconds() const override { return 600; }
    // 17179869184 bytes is 16 × 1024³, which is shown as "16.0 GB".
    double physicalMemoryBytes() const override { return 17179869184.0; }
    QList<ScreenDescription> screens() const override
    {
        return { { QStringLiteral("Built-in"), 1440, 900.5, 24, QStringLiteral("sRGB") } };
    }
    QString homeDirectory() const override { return home; }
    QStringList logFiles() const override { return logs; }
};

InstalledApplication copy(const char* name, const char* version)
{
    // The path is /Applications/ plus the name. The last field, "1", shows as "(1)" after the
    // version in the multiple-copies listing.
    return { QString::fromLatin1(name), {}, QStringLiteral("/Applications/") + QLatin1String(name),
        QLatin1String(version), QStringLiteral("1") };
}

void writeFile(const QString& path, const QByteArray& content = "log")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // ASSERT_TRUE here returns only from this helper, and the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QStringList archiveEntries(const QString& path)
{
    int code = 0;
    // A file that can't be opened as an archive gives an empty list, which then fails the callers'
    // contains checks.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    QStringList names;
    if (!archive)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names << QString::fromUtf8(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
    // zip_discard closes the read-only archive without writing anything.
    zip_discard(archive);
    return names;
}

} // namespace

TEST(LogController, DiagnosticTextDescribesUserToolsAndMachine)
{
    FakeEnvironment environment;
    environment.applications[QStringLiteral("com.bohemiancoding.sketch3")]
        = { copy("Sketch", "70.6"), copy("Sketch", "96.1") };
    // A plugin list that is present but empty still prints its heading, with nothing after it.
    environment.plugins = QList<InstalledPlugin> {};
    const QStringList lines = LogController::diagnosticText(environment).split(QLatin1Char('\n'));
    EXPECT_EQ(lines,
        (QStringList {
            QStringLiteral("App version: 4.2 (420)"),
            QStringLiteral("OS version: Debian 12"),
            QStringLiteral("Sketch version(s): 96.1, 70.6"),
            QStringLiteral("Sketch Plugin(s):"),
            QStringLiteral("Device Model: Model 1"),
            QStringLiteral("Processor count: Total 8, Active 4"),
            QStringLiteral("System uptime: 10.0 minutes"),
            QStringLiteral("Total Physical Memory: 16.0 GB"),
            QStringLiteral("Screen(s):"),
            QStringLiteral("\tBuilt-in: Frame [(1440.0, 900.5)] Depth [24 bits sRGB]"),
        }));

    // A signed-in user puts the identifier and email lines first.
    environment.user
        = DiagnosticsEnvironment::User { QStringLiteral("u1"), QStringLiteral("a@b.c") };
    // Two copies under the app's own bundle identifier add a Multiple App versions block, giving
    // version, build and path for each copy.
    environment.applications[QStringLiteral("com.moxary.Moxary")]
        = { copy("Moxary", "4.2"), copy("Moxary", "4.1") };
    // With no plugin list at all, the plugin heading is left out.
    environment.plugins.reset();
    // The scroller style argument becomes the last line.
    const QString text = LogController::diagnosticText(environment, QStringLiteral("overlay"));
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("User identifier: u1\nUser email: a@b.c\nApp version: 4.2 (420)\n"
                       "Multiple App versions:\n\t4.2 (1), [/Applications/Moxary]\n\t4.1 (1), ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Sketch Plugin(s)")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nPreferred scroller style: overlay")));
}

TEST(LogController, ArchiveGathersTheSelectedLogsAndRefusesToOverwrite)
{
    auto log = Testing::RecordingLogSink::install();
    QTemporaryDir home;
    FakeEnvironment environment;
    environment.home = home.path();
    // The environment's log list points at this app log, which is expected under work/App.
    writeFile(home.filePath(QStringLiteral("app-logs/Moxary_2026-12-16.log")));
    environment.logs = { home.filePath(QStringLiteral("app-logs/Moxary_2026-12-16.log")) };
    // Of the two logs written to this folder, only the com.moxary one is expected under work/CEP.
    writeFile(home.filePath(QStringLiteral("Library/Logs/CSXS/com.moxary.photoshop.panel.log")));
    writeFile(home.filePath(QStringLiteral("Library/Logs/CSXS/other-extension.log")));
    // Both installed copies have a Generator log folder, but only the 2021 copy's generator.log is
    // expected in the archive.
    environment.applications[QStringLiteral("com.adobe.Photoshop")]
        = { copy("Adobe Photoshop 2021", "22.4.1"), copy("Adobe Photoshop CC 2014", "15.2") };
    writeFile(home.filePath(
        QStringLiteral("Library/Logs/Adobe/Adobe Photoshop 2021/Generator/generator.log")));
    writeFile(home.filePath(
        QStringLiteral("Library/Logs/Adobe/Adobe Photoshop CC 2014/Generator/old.log")));

    const LogController::Folders folders { home.filePath(QStringLiteral("work")),
        home.filePath(QStringLiteral("Downloads")),
        home.filePath(QStringLiteral("Library/Logs/Moxary")) };
    const QDateTime now(QDate(2026, 12, 16), QTime(14, 3, 9));
    const auto result = LogController::collect(environment, folders, now);
    ASSERT_TRUE(std::holds_alternative<QString>(result));
    const QString archive = std::get<QString>(result);
    // The archive name is built from now, with the date parts and the time parts each joined by
    // hyphens.
    EXPECT_EQ(QFileInfo(archive).fileName(), QStringLiteral("moxary-logs_2026-12-16_14-03-09.zip"));
    const QStringList entries = archiveEntries(archive);
    EXPECT_TRUE(entries.contains(QStringLiteral("work/App/Moxary_2026-12-16.log")));
    EXPECT_TRUE(entries.contains(QStringLiteral("work/CEP/com.moxary.photoshop.panel.log")));
    EXPECT_FALSE(entries.contains(QStringLiteral("work/CEP/other-extension.log")));
    EXPECT_TRUE(
        entries.contains(QStringLiteral("work/Generator/Adobe Photoshop 2021/generator.log")));
    EXPECT_FALSE(entries.join(QLatin1Char(' ')).contains(QStringLiteral("old.log")));
    // support.log is added alongside the copied logs.
    EXPECT_TRUE(entries.contains(QStringLiteral("work/support.log")));
    EXPECT_TRUE(log->texts().isEmpty());
    // The logs and the machine's description were gathered where only the user can read them.
    EXPECT_FALSE(QFile::permissions(folders.working)
        & (QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
            | QFileDevice::ExeOther));

    // Two collections in one second name the same archive: the second fails, the first stays.
    const auto again = LogController::collect(environment, folders, now);
    ASSERT_TRUE(std::holds_alternative<Error>(again));
    // The refusal writes exactly one log line.
    EXPECT_EQ(log->texts().size(), 1);
    EXPECT_TRUE(
        log->texts().first().startsWith(QStringLiteral("Copying archived log files failed")));
    EXPECT_EQ(archiveEntries(archive), entries);
    Logger::setSinks({});
}

TEST(LogController, GathersInTheUsersPrivateFolder)
{
    FakeEnvironment environment;
    environment.home = QDir::homePath();
    // This uses the real home directory, so the default working folder must lie below the private
    // temporary folder.
    const QString working = LogController::defaultFolders(environment).working;
    EXPECT_TRUE(working.startsWith(PrivateTemporaryFolder::defaultPath() + QLatin1Char('/')))
        << working.toStdString();
}

TEST(LogController, CopiesWithoutAReadableVersionAreListedLast)
{
    FakeEnvironment environment;
    environment.applications[QStringLiteral("com.bohemiancoding.sketch3")] = { copy("Sketch", ""),
        copy("Sketch", "70.6"), copy("Sketch", "unknown"), copy("Sketch", "96.1") };
    environment.plugins = QList<InstalledPlugin> {};
    const QStringList lines = LogController::diagnosticText(environment).split(QLatin1Char('\n'));
    // The readable versions come first, highest first, and the others follow in the order given.
    EXPECT_TRUE(lines.contains(QStringLiteral("Sketch version(s): 96.1, 70.6, , unknown")))
        << lines.join(QLatin1Char('\n')).toStdString();
}
