/*
 * Builds minimal Quendle model objects for the asset tests and reads and writes files for them.
 * AssetModel wires a project, screen, version and snapshot together. assetFile and makeAsset
 * create the contents and assets placed in that model. writeFile and readFile work on cache and
 * export folders directly, bypassing the controllers under test.
 */
#pragma once

#include <Quendle/Asset.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace Moxary::Testing::AssetFixture {

// A project with one screen whose single version's snapshot holds the given assets, so that
// contents reach their barrel through the model's back-references.
struct AssetModel
{
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Screen> screen;
    std::shared_ptr<Quendle::Version> version;

    AssetModel(const std::string& identifier, std::optional<Quendle::Barrel::Kind> kind,
        std::vector<std::shared_ptr<Quendle::Asset>> assets)
    {
        // Tests pass the same identifier as the project field of a Source, so lookups only find
        // their files when the two match.
        project->identifier = Quendle::Identifier(identifier);
        project->kind = kind;
        auto snapshot = Quendle::Snapshot::make(Quendle::Identifier("snap"), {}, std::nullopt,
            std::nullopt, std::nullopt, {}, {}, nullptr, nullptr, std::move(assets), std::nullopt,
            std::nullopt, nullptr, nullptr, std::nullopt);
        version = Quendle::Version::make(Quendle::Identifier("v1"), snapshot, Quendle::Date {});
        screen = Quendle::Screen::make(Quendle::Identifier("s1"), "Home", "", version, std::nullopt,
            std::nullopt, std::vector { version }, std::nullopt, std::nullopt, nullptr,
            std::nullopt);
        // Both back-links are set after construction; without them a version could not be traced
        // to its screen and project.
        version->setCollection(screen);
        screen->setBarrel(project);
    }
};

using Format = Quendle::AssetContent::Format;

// url is stored as given, even when empty; callers reset it afterwards to make a content without
// one.
inline std::shared_ptr<Quendle::AssetContent> assetFile(
    const std::string& url, double scale, Format format, bool optimized = false)
{
    auto content = std::make_shared<Quendle::AssetContent>(url, scale, format);
    content->isOptimized = optimized;
    return content;
}

inline std::shared_ptr<Quendle::Asset> makeAsset(
    const std::string& name, std::vector<std::shared_ptr<Quendle::AssetContent>> contents)
{
    return Quendle::Asset::make(
        Quendle::Identifier(name), name, name, std::nullopt, false, std::move(contents), false);
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are created first because store paths are nested under project and assets
    // folders. Opening WriteOnly truncates, so an empty byte array leaves an empty file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

inline QByteArray readFile(const QString& path)
{
    // A missing or unreadable file yields an empty array.
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace Moxary::Testing::AssetFixture
