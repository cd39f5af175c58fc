/*
 * Declares the per-barrel preferences controller, the colour-representation and connector
 * end-point enums, and the names of the notifications it posts. Every call takes a
 * PreferencesBarrel, whose identifier selects the stored entry. Typed getters and setters sit over
 * the raw value and setValue. The private helpers share the key-based reading, change checks and
 * notification posting.
 */
#pragma once

#include "AssetPreferences.h"
#include "PreferenceList.h"
#include "PreferencesBarrel.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace Quendle {
class Color;
} // namespace Quendle

namespace Moxary {

// Stored as its integer. The getter accepts only 0 to 3, so a new enumerator also needs that range
// widened.
enum class ColorRepresentation {
    automatic = 0,
    rgba = 1,
    hexadecimalARGB = 2,
    hexadecimalRGBA = 3,
};

// Stored as the text "arrow" or "point", not as an integer.
enum class ConnectorEndPointStyle {
    arrow,
    point,
};

// Local, per-machine preferences of each project and styleguide, kept in user defaults under
// "Barrels". Setters store only real changes and write the whole list back.
class BarrelPreferencesController
{
public:
    BarrelPreferencesController();
    // The process-wide instance. A separately built controller holds its own copy of the list,
    // loaded at construction. Each write replaces the whole stored list, so separate instances
    // overwrite each other's changes.
    static BarrelPreferencesController& shared();

    QVariant value(const QString& key, const PreferencesBarrel& barrel) const;
    // Raw access by key. setValue skips the change checks, notifications and analytics of the
    // typed setters.
    void setValue(const QVariant& value, const QString& key, const PreferencesBarrel& barrel);

    ColorRepresentation colorRepresentation(const PreferencesBarrel& barrel) const;
    void setColorRepresentation(
        ColorRepresentation representation, const PreferencesBarrel& barrel);
    double magnificationLevel(const PreferencesBarrel& barrel) const;
    double overlayMagnificationLevel(const PreferencesBarrel& barrel) const;

    // Identifier lists are appended without duplicates and removed one occurrence at a time.
    QStringList processedTextStyleSourceIdentifiers(const PreferencesBarrel& barrel) const;
    void insertProcessedTextStyleSourceIdentifiers(
        const QStringList& identifiers, const PreferencesBarrel& barrel);
    void removeProcessedTextStyleSourceIdentifiers(
        const QStringList& identifiers, const PreferencesBarrel& barrel);
    QStringList collapsedSectionIdentifiers(const PreferencesBarrel& barrel) const;
    void insertCollapsedSectionIdentifiers(
        const QStringList& identifiers, const PreferencesBarrel& barrel);
    void removeCollapsedSectionIdentifiers(
        const QStringList& identifiers, const PreferencesBarrel& barrel);
    QStringList collapsedComponentSectionIdentifiers(const PreferencesBarrel& barrel) const;
    void insertCollapsedComponentSectionIdentifiers(
        const QStringList& identifiers, const PreferencesBarrel& barrel);
    void removeCollapsedComponentSectionIdentifiers(
        const QStringList& identifiers, const PreferencesBarrel& barrel);

    // Maps are replaced whole, and only when they differ from the stored one.
    void setHints(const QMap<QString, bool>& hints, const PreferencesBarrel& barrel);
    void setHintDisplayCounts(const QMap<QString, qint64>& counts, const PreferencesBarrel& barrel);
    void setNoteKind(const QString& kind, const PreferencesBarrel& barrel);
    void setAnnotationKindIdentifier(const QString& identifier, const PreferencesBarrel& barrel);

    // Reading drops entries that don't parse. Setting always writes and posts.
    QList<QUrl> localExtensionManifestURLs(const PreferencesBarrel& barrel) const;
    void setLocalExtensionManifestURLs(const QList<QUrl>& urls, const PreferencesBarrel& barrel);
    // Returns nullopt when nothing readable is stored.
    std::optional<QUrl> localRepositoryDirectoryURL(const PreferencesBarrel& barrel) const;
    void setLocalRepositoryDirectoryURL(const QUrl& url, const PreferencesBarrel& barrel);
    ConnectorEndPointStyle connectorEndPointStyle(const PreferencesBarrel& barrel) const;
    void setConnectorEndPointStyle(ConnectorEndPointStyle style, const PreferencesBarrel& barrel);

    // Colours are stored as colour text: the Base64 of the colour's JSON, or its hexadecimal text
    // when the JSON cannot be written. Entries that read as neither are skipped.
    QList<std::shared_ptr<Quendle::Color>> processedColors(const PreferencesBarrel& barrel) const;
    void insertProcessedColors(
        const QList<std::shared_ptr<Quendle::Color>>& colors, const PreferencesBarrel& barrel);
    void removeProcessedColors(
        const QList<std::shared_ptr<Quendle::Color>>& colors, const PreferencesBarrel& barrel);
    std::shared_ptr<const Quendle::Color> dotColor(const PreferencesBarrel& barrel) const;
    // Store only a colour whose components differ from the current one.
    void setDotColor(const Quendle::Color& color, const PreferencesBarrel& barrel);
    std::shared_ptr<const Quendle::Color> flowShapeColor(const PreferencesBarrel& barrel) const;
    void setFlowShapeColor(const Quendle::Color& color, const PreferencesBarrel& barrel);
    // Built once; the same object every time.
    static std::shared_ptr<const Quendle::Color> defaultDotColor();
    static std::shared_ptr<const Quendle::Color> defaultFlowShapeColor();

    // color returns null for text that is neither colour JSON in Base64 nor readable hexadecimal.
    static QString colorText(const Quendle::Color& color);
    static std::shared_ptr<Quendle::Color> color(const QString& colorText);

    // Asset export.
    AssetOptions assetOptions(const PreferencesBarrel& barrel) const;
    // Posts a notification and records at most one analytics event on a change.
    void setAssetOptions(AssetOptions options, const PreferencesBarrel& barrel);
    AssetNamingConvention assetNamingConvention(const PreferencesBarrel& barrel) const;
    // Posts a notification and records an analytics event on a change.
    void setAssetNamingConvention(
        AssetNamingConvention convention, const PreferencesBarrel& barrel);
    void setAssetNamesByIdentifier(
        const QMap<QString, QString>& names, const PreferencesBarrel& barrel);
    void removeAssetName(const QString& displayName, const PreferencesBarrel& barrel);
    std::optional<AssetFormat> bitmapAssetFormat(const PreferencesBarrel& barrel) const;
    void setBitmapAssetFormat(AssetFormat format, const PreferencesBarrel& barrel);
    std::optional<AssetFormat> vectorAssetFormat(const PreferencesBarrel& barrel) const;
    void setVectorAssetFormat(AssetFormat format, const PreferencesBarrel& barrel);
    // Defaults depend on the barrel's platform until the first toggle stores a list.
    QList<double> bitmapDensityScales(const PreferencesBarrel& barrel) const;
    void toggleBitmapDensityScale(double scale, const PreferencesBarrel& barrel);

    // Each name is posted with the barrel's object after its setter stores a change. For the
    // extension URLs, it is posted on every set.
    static constexpr const char* colorRepresentationDidChangeNotification
        = "BarrelPreferencesControllerColorRepresentationDidChangeNotification";
    static constexpr const char* assetNamingConventionDidChangeNotification
        = "BarrelPreferencesControllerAssetNamingConventionDidChangeNotification";
    static constexpr const char* assetOptionsDidChangeNotification
        = "BarrelPreferencesControllerAssetOptionsDidChangeNotification";
    static constexpr const char* localExtensionManifestURLsDidChangeNotification
        = "BarrelPreferencesControllerLocalExtensionManifestURLsDidChangeNotification";
    static constexpr const char* bitmapDensityScalesDidChangeNotification
        = "BarrelPreferencesControllerBitmapDensityScalesDidChangeNotification";

private:
    // Returns an empty list when the key is missing or not a list of strings.
    QStringList stringList(const QString& key, const PreferencesBarrel& barrel) const;
    std::optional<AssetFormat> assetFormat(
        const QString& key, const PreferencesBarrel& barrel) const;
    void setAssetFormat(AssetFormat format, const QString& key, const PreferencesBarrel& barrel);
    // Posts through the default NotificationCenter.
    void post(const char* name, const PreferencesBarrel& barrel) const;
    QStringList processedColorTexts(const PreferencesBarrel& barrel) const;
    std::shared_ptr<const Quendle::Color> storedColor(const QString& key,
        const PreferencesBarrel& barrel, std::shared_ptr<const Quendle::Color> fallback) const;
    // Store only a colour whose components differ from the current one.
    void setStoredColor(const Quendle::Color& color, const QString& key,
        const PreferencesBarrel& barrel, std::shared_ptr<const Quendle::Color> fallback);
    void setString(const QString& text, const QString& key, const PreferencesBarrel& barrel);

    // One list holding an entry for each barrel, persisted under "Barrels".
    PreferenceList m_preferences;
};

} // namespace Moxary
