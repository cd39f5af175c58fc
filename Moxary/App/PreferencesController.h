#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace Moxary {

class UserDefaults;

// Typed reading and writing of the application-wide preferences. Each reading turns the stored
// (or registered) value into its type, with a fixed fallback for a missing value or one of the
// wrong type; some changes post a notification on the default center so open views follow.
// Per-workspace and per-barrel preferences live in their own controllers.
class PreferencesController
{
public:
    static inline const QString appearanceDidChange
        = QStringLiteral("PreferencesControllerAppearanceDidChangeNotification");
    static inline const QString showDockBadgeDidChange
        = QStringLiteral("PreferencesControllerShowDockBadgeDidChangeNotification");
    static inline const QString useConnectedComponentsLocalConfigurationDidChange = QStringLiteral(
        "PreferencesControllerUseConnectedComponentsLocalConfigurationDidChangeNotification");
    static inline const QString lastImportedBarrelIdentifiersDidChange
        = QStringLiteral("PreferencesControllerLastImportedBarrelIdentifiersDidChangeNotification");
    static inline const QString lastSeenVersionDateByScreenIdentifiersDidChange = QStringLiteral(
        "PreferencesControllerLastSeenVersionDateByScreenIdentifiersDidChangeNotification");
    static inline const QString screenGridHiddenDidChange
        = QStringLiteral("PreferencesControllerScreenGridHiddenDidChangeNotification");
    static inline const QString clipScreenThumbnailsDidChange
        = QStringLiteral("PreferencesControllerClipScreenThumbnailsDidChangeNotification");

    // The controller of the standard store.
    static PreferencesController& shared();
    explicit PreferencesController(UserDefaults& defaults);

    // 0 follows the system, 1 is light, 2 is dark.
    int appearance() const;
    // Whether the appearance preference asks for the dark look, the system's look deciding for 0.
    static bool isDarkAppearance(int appearance, bool systemIsDark);
    void setAppearance(int appearance);
    bool useSystemTime() const;
    bool showDockBadge() const;
    void setShowDockBadge(bool show);
    bool useConnectedComponentsLocalConfiguration() const;
    void setUseConnectedComponentsLocalConfiguration(bool use);
    QHash<QString, QString> editorBundleIdentifiersByFileExtension() const;
    void setEditorBundleIdentifier(
        const QString& fileExtension, const std::optional<QString>& identifier);

    bool installPhotoshopPluginAutomatically() const;
    void setInstallPhotoshopPluginAutomatically(bool value);
    bool sketchUseSymbolInstanceNames() const;
    void setSketchUseSymbolInstanceNames(bool value);
    bool sketchKeepGroupedLayerNames() const;
    void setSketchKeepGroupedLayerNames(bool value);
    bool sketchKeepGroupedSymbolNames() const;
    void setSketchKeepGroupedSymbolNames(bool value);
    double sketchJPGQuality() const;
    void setSketchJPGQuality(double value);
    int sketchImportSortingType() const;
    void setSketchImportSortingType(int value);
    bool exportComponents() const;
    void setExportComponents(bool value);
    bool updateColorNames() const;
    void setUpdateColorNames(bool value);
    int screenExportUpdateLogic() const;
    void setScreenExportUpdateLogic(int value);
    int componentExportUpdateLogic() const;
    void setComponentExportUpdateLogic(int value);

    QStringList lastImportedBarrelIdentifiers() const;
    void setLastImportedBarrelIdentifiers(const QStringList& identifiers);
    QStringList recentProjectIdentifiers() const;
    void setRecentProjectIdentifiers(const QStringList& identifiers);
    QStringList recentStyleguideIdentifiers() const;
    void setRecentStyleguideIdentifiers(const QStringList& identifiers);
    QHash<QString, QDateTime> lastSeenVersionDateByScreenIdentifiers() const;
    void setLastSeenVersionDateByScreenIdentifiers(const QHash<QString, QDateTime>& dates);

    bool screenGridHidden() const;
    void setScreenGridHidden(bool hidden);
    bool playDownloadSoundEffect() const;
    void setPlayDownloadSoundEffect(bool play);
    bool clipScreenThumbnails() const;
    void setClipScreenThumbnails(bool clip);
    bool notificationsShowOnlyProjectsWithUpdates() const;
    void setNotificationsShowOnlyProjectsWithUpdates(bool value);
    bool openScreenConnectedComponentPanelAutomatically() const;
    void setOpenScreenConnectedComponentPanelAutomatically(bool value);
    bool showScreenConnectedComponentDetails() const;
    void setShowScreenConnectedComponentDetails(bool value);
    bool flowTabClicked() const;
    void setFlowTabClicked(bool value);

    // The route URI stored at termination and read back at launch; empty when none.
    QString routeURLString() const;
    void setRouteURLString(const QString& uri);

private:
    bool boolean(const char* key, bool fallback) const;
    std::optional<int> integer(const char* key) const;
    bool intFlag(const char* key, bool fallback) const;
    // Writes 1 or 0 when the reading differs; answers whether it wrote.
    bool setIntFlag(const char* key, bool value, bool current);
    QStringList strings(const char* key) const;
    void setStrings(const char* key, const QStringList& values);

    UserDefaults& m_defaults;
};

} // namespace Moxary
