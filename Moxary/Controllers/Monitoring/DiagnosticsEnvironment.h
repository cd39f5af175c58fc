#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace Moxary {

// An installed copy of an application.
struct InstalledApplication
{
    QString name;
    QString bundleIdentifier;
    QString path;
    QString version;
    QString build;
};

struct InstalledPlugin
{
    QString name;
    QString version;
};

struct ScreenDescription
{
    QString name;
    double width = 0;
    double height = 0;
    int bitsPerPixel = 0;
    QString colorSpaceName;
};

// What the support diagnostics read of the user, the application and the machine. The real
// environment asks the system; tests describe a machine of their own.
class DiagnosticsEnvironment
{
public:
    virtual ~DiagnosticsEnvironment() = default;

    struct User
    {
        QString identifier;
        QString email;
    };
    virtual std::optional<User> signedInUser() const = 0;
    virtual std::optional<std::pair<QString, QString>> appVersionAndBuild() const = 0;
    virtual QList<InstalledApplication> installedApplications(
        const QString& bundleIdentifier) const = 0;
    virtual QString operatingSystemVersion() const = 0;
    // None when the design tool's plug-in folder is missing or cannot be listed.
    virtual std::optional<QList<InstalledPlugin>> sketchPlugins() const = 0;
    virtual QString deviceModel() const = 0;
    virtual int processorCount() const = 0;
    virtual int activeProcessorCount() const = 0;
    virtual double uptimeSeconds() const = 0;
    virtual double physicalMemoryBytes() const = 0;
    virtual QList<ScreenDescription> screens() const = 0;

    virtual QString homeDirectory() const = 0;
    // The rolling file logger's files.
    virtual QStringList logFiles() const = 0;
};

// The environment of this machine.
class SystemDiagnosticsEnvironment final : public DiagnosticsEnvironment
{
public:
    std::optional<User> signedInUser() const override;
    std::optional<std::pair<QString, QString>> appVersionAndBuild() const override;
    QList<InstalledApplication> installedApplications(
        const QString& bundleIdentifier) const override;
    QString operatingSystemVersion() const override;
    std::optional<QList<InstalledPlugin>> sketchPlugins() const override;
    QString deviceModel() const override;
    int processorCount() const override;
    int activeProcessorCount() const override;
    double uptimeSeconds() const override;
    double physicalMemoryBytes() const override;
    QList<ScreenDescription> screens() const override;
    QString homeDirectory() const override;
    QStringList logFiles() const override;
};

} // namespace Moxary
