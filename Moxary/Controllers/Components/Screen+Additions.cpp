/*
 * Screen-level helpers that reach the owning project through the screen's barrel: section lookup,
 * routes, variant-group member lookup, numbering of new dots and export of snapshot images. Export
 * resolves the latest snapshot image path and requires it to lie under the snapshot folder. For a
 * single screen, it makes sure that file exists by copying it from the image cache. For a screen
 * in a variant group, it rebuilds a folder of member images beside that file and zips it with
 * libzip. Failures on the group path are logged and give no URL.
 */
#include "Project+VariantGroupModelUpdates.h"
#include "Screen+Additions.h"

#include <Moxary/Controllers/Images/ImageCache.h>
#include <Moxary/Controllers/Images/SnapshotImageFile.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Quendle/Dot.h>
#include <Quendle/Flow.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/Version.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <limits>

namespace Moxary {

namespace {

// A dot's number: its name as a decimal integer with an optional sign; none when unreadable.
std::optional<std::int64_t> dotNumber(const std::string& name)
{
    // One leading '+' is dropped and a second one rejected, since from_chars takes no plus sign; a
    // leading '-' goes on to from_chars. Example: "+7" → 7, "-3" → -3, "++7" → none.
    std::string_view text(name);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    std::int64_t value = 0;
    // The whole text must parse: "7a" and " 7" give none, and a value beyond 64 bits reports an
    // error and gives none.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

SnapshotImageFile::Source imageSource(const Quendle::Screen& screen)
{
    SnapshotImageFile::Source source;
    source.name = qt(screen.name());
    // The snapshot fields stay unset when there is no latest version or it has no snapshot.
    if (const auto& version = screen.latestVersion(); version && version->snapshot()) {
        source.snapshotIdentifier = qt(version->snapshot()->identifier.rawValue);
        if (version->snapshot()->url)
            source.snapshotURL = QUrl(qt(*version->snapshot()->url));
    }
    return source;
}

std::optional<QString> cachedImagePath(const Quendle::Screen& screen, const ImageCache& cache)
{
    const auto source = imageSource(screen);
    // None when the screen has no snapshot URL or the cache holds no file for it.
    if (!source.snapshotURL)
        return std::nullopt;
    const auto file = cache.cachedImageFileURL(*source.snapshotURL);
    if (!file)
        return std::nullopt;
    return file->toLocalFile();
}

// Whether `path` lies strictly inside `folder`, once both are cleaned.
bool isInside(const QString& path, const QString& folder)
{
    // The trailing slash keeps a sibling such as /data/snaps2 from counting as inside /data/snaps,
    // and makes the folder itself not count.
    const QString cleanFolder = QDir::cleanPath(folder) + QLatin1Char('/');
    return QDir::cleanPath(path).startsWith(cleanFolder);
}

bool copyFile(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    // QFile::copy does not overwrite an existing destination, so an existing file makes this fail.
    return QFile::copy(from, to);
}

std::optional<QString> zipFiles(const QString& folder, const QString& root,
    const QStringList& names, const QString& archivePath)
{
    int code = 0;
    zip_t* archive
        = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return QStringLiteral("Could not create ") + archivePath;
    // Adds the root folder entry; every file goes under root/name.
    zip_dir_add(archive, (root + QLatin1Char('/')).toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    for (const QString& name : names) {
        const QString path = QDir(folder).filePath(name);
        // libzip reads source files when the archive is closed, so the copied images must still be
        // in place at zip_close.
        zip_source_t* source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
        const QByteArray entry = (root + QLatin1Char('/') + name).toUtf8();
        if (!source || zip_file_add(archive, entry.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // A source the archive did not take is freed here, and discarding drops the partial
            // archive without writing it.
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            return QStringLiteral("Could not add ") + name;
        }
    }
    if (zip_close(archive) != 0) {
        // A failed close leaves the archive open, so it is discarded.
        zip_discard(archive);
        return QStringLiteral("Could not write ") + archivePath;
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<Quendle::Project> screenProject(const Quendle::Screen& screen)
{
    // Null, with an error logged, when the screen's barrel is not a project.
    auto project = std::dynamic_pointer_cast<Quendle::Project>(screen.barrel());
    if (!project)
        Logger::log(
            Logger::Level::error, QStringLiteral("Retrieving project data from screen failed"));
    return project;
}

std::shared_ptr<Route> screenRoute(const Quendle::Screen& screen, const Quendle::Version* version)
{
    const auto project = screenProject(screen);
    if (!project)
        return nullptr;
    return Route::screenVersion(qt(project->identifier.rawValue), qt(screen.identifier().rawValue),
        version ? std::optional<QString>(qt(version->identifier().rawValue)) : std::nullopt);
}

std::shared_ptr<Quendle::Section> screenSection(const Quendle::Screen& screen)
{
    const auto project = screenProject(screen);
    return project ? sectionContainingScreen(screen.identifier(), *project) : nullptr;
}

std::optional<std::string> nextDotName(
    const std::optional<std::vector<std::shared_ptr<Quendle::Dot>>>& dots)
{
    if (!dots)
        return std::nullopt;
    // An empty list starts numbering at 1, and so does a list whose first entry is null.
    if (dots->empty() || !dots->front())
        return std::string("1");
    // The first dot is the starting candidate even when its identifier is local; only later dots
    // are skipped for being null or local.
    std::shared_ptr<Quendle::Dot> highest = dots->front();
    for (std::size_t i = 1; i < dots->size(); ++i) {
        const auto& dot = (*dots)[i];
        if (!dot || dot->identifier().isLocal())
            continue;
        // Unreadable names compare as 1. Example: names "2", "5", "x" → highest "5" → "6". With
        // "x" first and "0" after it, "x" stays highest, and its name gives "1" below.
        if (dotNumber(dot->name()).value_or(1) > dotNumber(highest->name()).value_or(1))
            highest = dot;
    }
    const auto number = dotNumber(highest->name());
    if (!number)
        return std::string("1");
    // The largest number there is cannot grow; it is named again rather than wrapping around.
    if (*number == std::numeric_limits<std::int64_t>::max())
        return std::to_string(*number);
    return std::to_string(*number + 1);
}

std::optional<std::string> nextDotName(const Quendle::Screen& screen)
{
    return nextDotName(screen.dots());
}

std::optional<std::string> nextDotName(const Quendle::Flow& flow)
{
    return nextDotName(flow.dots());
}

bool isFirstScreenOfVariantGroup(const Quendle::Screen& screen)
{
    const auto project = screenProject(screen);
    if (!project || !project->variantGroups())
        return false;
    return std::any_of(
        project->variantGroups()->begin(), project->variantGroups()->end(), [&](const auto& group) {
            return group && !group->screens.empty() && group->screens.front()
                && group->screens.front()->identifier == screen.identifier();
        });
}

namespace {

std::shared_ptr<Quendle::Screen> loadedScreen(
    const Quendle::Screen& screen, const Quendle::Identifier& identifier)
{
    const auto project = screenProject(screen);
    if (!project || !project->screensByIdentifier())
        return nullptr;
    const auto found = project->screensByIdentifier()->find(identifier);
    return found == project->screensByIdentifier()->end() ? nullptr : found->second;
}

} // namespace

std::shared_ptr<Quendle::Screen> variantGroupScreen(
    const Quendle::Screen& screen, qsizetype position)
{
    const auto& group = screen.variantGroup();
    // Positions follow the group's member order. Out of range, a null member or an unloaded screen
    // gives null.
    if (!group || position < 0 || position >= static_cast<qsizetype>(group->screens.size()))
        return nullptr;
    const auto& member = group->screens[static_cast<std::size_t>(position)];
    return member ? loadedScreen(screen, member->identifier) : nullptr;
}

std::shared_ptr<Quendle::Screen> variantGroupScreen(
    const Quendle::Screen& screen, const Quendle::Identifier& identifier)
{
    const auto& group = screen.variantGroup();
    if (!group)
        return nullptr;
    const bool member = std::any_of(group->screens.begin(), group->screens.end(),
        [&](const auto& held) { return held && held->identifier == identifier; });
    // Null for identifiers not in the screen's group, even when such a screen is loaded.
    return member ? loadedScreen(screen, identifier) : nullptr;
}

std::vector<std::shared_ptr<Quendle::Screen>> variantGroupMemberScreens(
    const Quendle::VariantGroup& group, const Quendle::Screen& screen)
{
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
    if (group.screens.empty())
        return screens;
    // Keeps group order but skips null members and screens the project has not loaded, so result
    // positions can differ from group positions.
    for (const auto& member : group.screens) {
        if (auto loaded = member ? loadedScreen(screen, member->identifier) : nullptr)
            screens.push_back(std::move(loaded));
    }
    return screens;
}

QString safePathComponent(const QString& name)
{
    QString component = name;
    // Path separators become ':' and NUL characters are dropped, so the result is a single path
    // component. Empty, "." and ".." turn into "_", "__" and "___".
    component.replace(QLatin1Char('/'), QLatin1Char(':'));
    component.replace(QLatin1Char('\\'), QLatin1Char(':'));
    component.remove(QChar(0));
    if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String(".."))
        component.replace(QLatin1Char('.'), QLatin1Char('_')).prepend(QLatin1Char('_'));
    return component;
}

std::optional<QUrl> exportImageURL(const Quendle::Screen& screen, ImageCache& cache)
{
    const auto imagePath = SnapshotImageFile::latestSnapshotImagePath(imageSource(screen), cache);
    // No URL when the image path is unknown or lies outside the snapshot folder.
    if (!imagePath || !isInside(*imagePath, SnapshotImageFile::snapshotFolderPath()))
        return std::nullopt;
    // A screen in a variant group exports the zip of all members instead of its own image.
    if (const auto& group = screen.variantGroup())
        return archiveVariantGroupImages(screen, *group, *imagePath, cache);
    // The cached image is required even when the image file already exists; it is copied only when
    // that file is missing.
    const auto cached = cachedImagePath(screen, cache);
    if (!cached)
        return std::nullopt;
    if (!QFileInfo::exists(*imagePath) && !copyFile(*cached, *imagePath))
        return std::nullopt;
    return QUrl::fromLocalFile(*imagePath);
}

std::optional<QUrl> exportImageURL(const Quendle::Screen& screen)
{
    return exportImageURL(screen, ImageCache::snapshot());
}

std::optional<QUrl> archiveVariantGroupImages(const Quendle::Screen& screen,
    const Quendle::VariantGroup& group, const QString& imagePath, ImageCache& cache)
{
    const QString groupName = safePathComponent(qt(group.name));
    // The folder sits beside the screen's image and is named after the group.
    const QString folder = QFileInfo(imagePath).absolutePath() + QLatin1Char('/') + groupName;
    // The folder is removed and rebuilt: it must be one of ours.
    if (!isInside(folder, SnapshotImageFile::snapshotFolderPath()))
        return std::nullopt;
    if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()) {
        // A symbolic link, even one to a folder, is removed as a file, so its target is left
        // untouched.
        const bool removed = QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink()
            ? QDir(folder).removeRecursively()
            : QFile::remove(folder);
        if (!removed) {
            Logger::log(Logger::Level::error,
                QStringLiteral("Deleting variant group directory failed"),
                QStringLiteral("Could not remove ") + folder);
            return std::nullopt;
        }
    }
    const auto members = variantGroupMemberScreens(group, screen);
    QStringList used;
    QStringList files;
    for (const auto& member : members) {
        const auto cached = cachedImagePath(*member, cache);
        // Any member without a cached image stops the export, after the old folder is already
        // gone.
        if (!cached)
            return std::nullopt;
        const QString base = safePathComponent(qt(member->name()));
        QString name = base;
        // Repeated names get -2, -3 and so on. With n members, at most n−1 names are already taken
        // and the n candidates all differ, so a free one is always found. Example: three members
        // named Home → Home, Home-2, Home-3.
        for (qsizetype suffix = 2;
             used.contains(name) && suffix <= static_cast<qsizetype>(members.size()); ++suffix)
            name = base + QLatin1Char('-') + QString::number(suffix);
        used.append(name);
        const QString file = name + QStringLiteral(".png");
        // A failed copy leaves that image out; the archive holds what is there.
        if (copyFile(*cached, folder + QLatin1Char('/') + file))
            files.append(file);
    }
    // The archive is written beside the folder first, so that it does not read itself.
    QDir().mkpath(SnapshotImageFile::snapshotFolderPath());
    // QTemporaryDir deletes itself and anything left in it when it goes out of scope.
    QTemporaryDir scratch(
        SnapshotImageFile::snapshotFolderPath() + QStringLiteral("/archive-XXXXXX"));
    if (!scratch.isValid()) {
        Logger::log(Logger::Level::error, QStringLiteral("Archiving variant group images failed"),
            QStringLiteral("No temporary folder"));
        return std::nullopt;
    }
    const QString temporaryArchive = scratch.filePath(groupName + QStringLiteral(".zip"));
    if (const auto failure = zipFiles(folder, groupName, files, temporaryArchive)) {
        Logger::log(Logger::Level::error, QStringLiteral("Archiving variant group images failed"),
            *failure);
        return std::nullopt;
    }
    const QString archivePath = folder + QLatin1Char('/') + groupName + QStringLiteral(".zip");
    // The folder exists only if some copy succeeded, so it is made before the archive is moved
    // into it.
    QDir().mkpath(folder);
    // QFile::rename does not replace an existing file; the folder was emptied above and now holds
    // only the copied images.
    if (!QFile::rename(temporaryArchive, archivePath)) {
        Logger::log(Logger::Level::error, QStringLiteral("Copying variant group images failed"),
            QStringLiteral("Could not move the archive to ") + archivePath);
        return std::nullopt;
    }
    return QUrl::fromLocalFile(archivePath);
}

} // namespace Moxary
