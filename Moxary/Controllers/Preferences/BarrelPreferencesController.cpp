/*
 * Reads and writes per-project and per-styleguide preferences, each held as a map in one
 * PreferenceList entry found by the barrel's identifier. Getters turn the stored QVariant into a
 * typed value through the PreferenceValues helpers, and fall back to a default when the value is
 * missing or can't be read. Many setters first read the current value and return early when it
 * already matches, so a write or notification happens only on a real change. Some setters also
 * post a notification with the barrel's object, or record an analytics event through Tracker.
 * Colours are turned into stored text by colorText and read back by color.
 */
#include "BarrelPreferencesController.h"

#include "PreferenceValues.h"
#include <Moxary/Controllers/Analytics/Tracker.h>

#include <Moxary/Foundation/Color+Hexadecimal.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Color.h>
#include <Quendle/DecodingError.h>
#include <Quendle/EncodingError.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>

#include <cmath>

namespace Moxary {

using namespace PreferenceValues;

namespace {

namespace Key {
// These strings are the keys persisted inside each barrel's map, so renaming one leaves values
// stored under the old name unread.
const QString colorRepresentation = QStringLiteral("ColorRepresentation");
const QString magnificationLevel = QStringLiteral("MagnificationLevel");
const QString overlayMagnificationLevel = QStringLiteral("OverlayMagnificationLevel");
const QString processedTextStyleSourceIdentifiers
    = QStringLiteral("ProcessedTextStyleSourceIdentifiers");
const QString hints = QStringLiteral("Hints");
const QString hintDisplayCounts = QStringLiteral("HintDisplayCounts");
const QString assetNamingConvention = QStringLiteral("AssetNamingConvention");
const QString assetOptions = QStringLiteral("AssetOptions");
const QString collapsedSectionIdentifiers = QStringLiteral("CollapsedSectionIdentifiers");
const QString collapsedComponentSectionIdentifiers
    = QStringLiteral("CollapsedComponentSectionIdentifiers");
const QString noteKind = QStringLiteral("NoteKind");
const QString annotationKindIdentifier = QStringLiteral("AnnotationKindIdentifier");
const QString vectorAssetFormat = QStringLiteral("VectorAssetFormat");
const QString bitmapAssetFormat = QStringLiteral("BitmapAssetFormat");
const QString assetNamesByIdentifier = QStringLiteral("AssetNamesByIdentifier");
const QString localExtensionManifestURLStrings = QStringLiteral("LocalExtensionManifestURLStrings");
const QString bitmapDensityScales = QStringLiteral("bitmapDensityScales");
// Read only as a second choice by bitmapDensityScales; nothing in this file writes it.
const QString pngDensityScales = QStringLiteral("pngDensityScales");
const QString localRepositoryDirectoryURLString
    = QStringLiteral("LocalRepositoryDirectoryURLString");
const QString connectorEndPointStyle = QStringLiteral("ConnectorEndPointStyle");
const QString processedColors = QStringLiteral("ProcessedColors");
const QString dotColor = QStringLiteral("DotColor");
const QString flowShapeColor = QStringLiteral("FlowShapeColor");
} // namespace Key

// Builds a colour with full alpha from components in 0...1. For example, 0.5 becomes 127.5 and
// rounds to 128.
std::shared_ptr<const Quendle::Color> makeDefaultColor(double red, double green, double blue)
{
    // The components are rounded once to whole 0...255 values, halves away from zero.
    return std::make_shared<const Quendle::Color>(Quendle::Identifier::local(), std::nullopt,
        std::nullopt, std::round(red * 255.0), std::round(green * 255.0), std::round(blue * 255.0),
        1.0);
}

// Strict parsing rejects text that tolerant mode would repair. Empty text also yields nullopt, so
// callers drop blank entries.
std::optional<QUrl> parsedURL(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

// Identifies the barrel in analytics events by its kind (styleguide or project), its identifier
// and its organization identifier.
Tracker::GroupSource groupSource(const PreferencesBarrel& barrel)
{
    Tracker::GroupSource source;
    source.kind = barrel.isStyleguide ? Tracker::GroupSource::Kind::styleguide
                                      : Tracker::GroupSource::Kind::project;
    source.identifier = barrel.identifier;
    source.organizationIdentifier = barrel.organizationIdentifier;
    return source;
}

} // namespace

// Every barrel shares one PreferenceList, which is persisted under the settings key "Barrels".
BarrelPreferencesController::BarrelPreferencesController()
    : m_preferences(QStringLiteral("Barrels"))
{ }

// The instance is created on the first call, and the language makes that first initialisation run
// once. Its construction loads the stored list.
BarrelPreferencesController& BarrelPreferencesController::shared()
{
    static BarrelPreferencesController controller;
    return controller;
}

// Returns an invalid QVariant when the barrel has no entry or the entry lacks the key.
QVariant BarrelPreferencesController::value(
    const QString& key, const PreferencesBarrel& barrel) const
{
    return m_preferences.value(key, barrel.identifier);
}

// Creates the barrel's entry if needed and persists it at once. Unlike the typed setters, it
// checks nothing and posts nothing.
void BarrelPreferencesController::setValue(
    const QVariant& value, const QString& key, const PreferencesBarrel& barrel)
{
    m_preferences.setValue(value, key, barrel.identifier);
}

void BarrelPreferencesController::post(const char* name, const PreferencesBarrel& barrel) const
{
    // Observers get the barrel's object with the notification and can use it to tell barrels
    // apart.
    NotificationCenter::defaultCenter().post(QLatin1String(name), barrel.object);
}

ColorRepresentation BarrelPreferencesController::colorRepresentation(
    const PreferencesBarrel& barrel) const
{
    // Only 0 to 3 map to enumerators. A value of 7, or any value that integer() can't read, yields
    // automatic.
    const auto raw = integer(value(Key::colorRepresentation, barrel));
    if (!raw || *raw < 0 || *raw > 3)
        return ColorRepresentation::automatic;
    return static_cast<ColorRepresentation>(*raw);
}

void BarrelPreferencesController::setColorRepresentation(
    ColorRepresentation representation, const PreferencesBarrel& barrel)
{
    // The comparison uses the value as read, so storing automatic when nothing is stored writes
    // nothing and posts nothing.
    if (representation == colorRepresentation(barrel))
        return;
    setValue(static_cast<int>(representation), Key::colorRepresentation, barrel);
    post(colorRepresentationDidChangeNotification, barrel);
}

double BarrelPreferencesController::magnificationLevel(const PreferencesBarrel& barrel) const
{
    // Returns 1.0 when nothing numeric is stored.
    return number(value(Key::magnificationLevel, barrel)).value_or(1.0);
}

double BarrelPreferencesController::overlayMagnificationLevel(const PreferencesBarrel& barrel) const
{
    return number(value(Key::overlayMagnificationLevel, barrel)).value_or(1.0);
}

QStringList BarrelPreferencesController::stringList(
    const QString& key, const PreferencesBarrel& barrel) const
{
    // Returns an empty list when the key is missing or doesn't hold a string list.
    return m_preferences.stringList(key, barrel.identifier);
}

QStringList BarrelPreferencesController::processedTextStyleSourceIdentifiers(
    const PreferencesBarrel& barrel) const
{
    return stringList(Key::processedTextStyleSourceIdentifiers, barrel);
}

void BarrelPreferencesController::insertProcessedTextStyleSourceIdentifiers(
    const QStringList& identifiers, const PreferencesBarrel& barrel)
{
    // Appends only identifiers that aren't already stored and keeps the existing order. It writes
    // only when the list grows.
    m_preferences.insertUniqued(
        identifiers, Key::processedTextStyleSourceIdentifiers, barrel.identifier);
}

void BarrelPreferencesController::removeProcessedTextStyleSourceIdentifiers(
    const QStringList& identifiers, const PreferencesBarrel& barrel)
{
    // Removes one occurrence for each given identifier. A stored duplicate that is listed once
    // still leaves one copy.
    m_preferences.removeFirstOccurrences(
        identifiers, Key::processedTextStyleSourceIdentifiers, barrel.identifier);
}

QStringList BarrelPreferencesController::collapsedSectionIdentifiers(
    const PreferencesBarrel& barrel) const
{
    return stringList(Key::collapsedSectionIdentifiers, barrel);
}

void BarrelPreferencesController::insertCollapsedSectionIdentifiers(
    const QStringList& identifiers, const PreferencesBarrel& barrel)
{
    // Same rules as the text-style identifiers: only missing identifiers are appended, and a write
    // happens only on growth.
    m_preferences.insertUniqued(identifiers, Key::collapsedSectionIdentifiers, barrel.identifier);
}

void BarrelPreferencesController::removeCollapsedSectionIdentifiers(
    const QStringList& identifiers, const PreferencesBarrel& barrel)
{
    // Removes one occurrence for each given identifier, and writes only if the list shrank.
    m_preferences.removeFirstOccurrences(
        identifiers, Key::collapsedSectionIdentifiers, barrel.identifier);
}

QStringList BarrelPreferencesController::collapsedComponentSectionIdentifiers(
    const PreferencesBarrel& barrel) const
{
    return stringList(Key::collapsedComponentSectionIdentifiers, barrel);
}

void BarrelPreferencesController::insertCollapsedComponentSectionIdentifiers(
    const QStringList& identifiers, const PreferencesBarrel& barrel)
{
    // Appends only identifiers that aren't already stored.
    m_preferences.insertUniqued(
        identifiers, Key::collapsedComponentSectionIdentifiers, barrel.identifier);
}

void BarrelPreferencesController::removeCollapsedComponentSectionIdentifiers(
    const QStringList& identifiers, const PreferencesBarrel& barrel)
{
    // Removes one occurrence for each given identifier.
    m_preferences.removeFirstOccurrences(
        identifiers, Key::collapsedComponentSectionIdentifiers, barrel.identifier);
}

void BarrelPreferencesController::setHints(
    const QMap<QString, bool>& hints, const PreferencesBarrel& barrel)
{
    // Replaces the whole map. setDictionary skips the write when the stored map is already equal.
    m_preferences.setDictionary(variantMap(hints), Key::hints, barrel.identifier);
}

void BarrelPreferencesController::setHintDisplayCounts(
    const QMap<QString, qint64>& counts, const PreferencesBarrel& barrel)
{
    // Counts are stored as a map and replaced as a whole. Nothing is written when the map is
    // equal.
    m_preferences.setDictionary(variantMap(counts), Key::hintDisplayCounts, barrel.identifier);
}

void BarrelPreferencesController::setString(
    const QString& text, const QString& key, const PreferencesBarrel& barrel)
{
    // A missing or non-string value reads as nullopt, which never equals text, so the first write
    // for a key always happens.
    if (string(value(key, barrel)) == text)
        return;
    setValue(text, key, barrel);
}

void BarrelPreferencesController::setNoteKind(const QString& kind, const PreferencesBarrel& barrel)
{
    setString(kind, Key::noteKind, barrel);
}

void BarrelPreferencesController::setAnnotationKindIdentifier(
    const QString& identifier, const PreferencesBarrel& barrel)
{
    setString(identifier, Key::annotationKindIdentifier, barrel);
}

QList<QUrl> BarrelPreferencesController::localExtensionManifestURLs(
    const PreferencesBarrel& barrel) const
{
    QList<QUrl> urls;
    // Entries that are empty or fail strict parsing are dropped, so the result can be shorter than
    // the stored list.
    for (const QString& text : stringList(Key::localExtensionManifestURLStrings, barrel)) {
        if (const auto url = parsedURL(text))
            urls << *url;
    }
    return urls;
}

void BarrelPreferencesController::setLocalExtensionManifestURLs(
    const QList<QUrl>& urls, const PreferencesBarrel& barrel)
{
    QStringList strings;
    for (const QUrl& url : urls)
        strings << url.toString(QUrl::FullyEncoded);
    // Writes and posts on every call, with no check for an unchanged list.
    setValue(strings, Key::localExtensionManifestURLStrings, barrel);
    post(localExtensionManifestURLsDidChangeNotification, barrel);
}

std::optional<QUrl> BarrelPreferencesController::localRepositoryDirectoryURL(
    const PreferencesBarrel& barrel) const
{
    const auto text = string(value(Key::localRepositoryDirectoryURLString, barrel));
    // Returns nullopt for missing, non-string or unparsable text.
    return text ? parsedURL(*text) : std::nullopt;
}

void BarrelPreferencesController::setLocalRepositoryDirectoryURL(
    const QUrl& url, const PreferencesBarrel& barrel)
{
    // The comparison uses fully encoded strings, so URLs that differ only in encoding count as
    // equal. A stored value that can't be read never matches, so it is overwritten.
    const QString text = url.toString(QUrl::FullyEncoded);
    const auto current = localRepositoryDirectoryURL(barrel);
    if (current && current->toString(QUrl::FullyEncoded) == text)
        return;
    setValue(text, Key::localRepositoryDirectoryURLString, barrel);
}

ConnectorEndPointStyle BarrelPreferencesController::connectorEndPointStyle(
    const PreferencesBarrel& barrel) const
{
    // Only the exact text "point" selects point. Anything else, including nothing stored, reads as
    // arrow.
    return string(value(Key::connectorEndPointStyle, barrel)) == QLatin1String("point")
        ? ConnectorEndPointStyle::point
        : ConnectorEndPointStyle::arrow;
}

void BarrelPreferencesController::setConnectorEndPointStyle(
    ConnectorEndPointStyle style, const PreferencesBarrel& barrel)
{
    // Storing arrow when nothing is stored writes nothing, because the read already yields arrow.
    if (style == connectorEndPointStyle(barrel))
        return;
    setValue(
        style == ConnectorEndPointStyle::point ? QStringLiteral("point") : QStringLiteral("arrow"),
        Key::connectorEndPointStyle, barrel);
}

AssetOptions BarrelPreferencesController::assetOptions(const PreferencesBarrel& barrel) const
{
    // All options are on when nothing readable is stored.
    return AssetOptions { integer(value(Key::assetOptions, barrel)).value_or(AssetOptions::all) };
}

void BarrelPreferencesController::setAssetOptions(
    AssetOptions options, const PreferencesBarrel& barrel)
{
    const AssetOptions old = assetOptions(barrel);
    if (old == options)
        return;
    setValue(static_cast<qlonglong>(options.rawValue), Key::assetOptions, barrel);
    post(assetOptionsDidChangeNotification, barrel);

    // The fixed order in which option bits are checked for the analytics event.
    const std::pair<std::int64_t, const char*> order[] = {
        { AssetOptions::optimizedJPG, "JPG" },
        { AssetOptions::optimizedPNG, "PNG" },
        { AssetOptions::optimizedSVG, "SVG" },
    };
    // Worked example: old JPG|PNG and new JPG|SVG give added = SVG and removed = PNG. Because a
    // bit was added, only enabling is reported: "Enabled display optimized SVGs".
    const std::int64_t added = options.rawValue & ~old.rawValue;
    const std::int64_t removed = old.rawValue & ~options.rawValue;
    const bool enabling = added != 0;
    const std::int64_t changed = enabling ? added : removed;
    // Records at most one event, for the first option in this order that changed. Changes to other
    // bits record nothing.
    for (const auto& [member, name] : order) {
        if (changed & member) {
            Tracker::track(QString::fromLatin1(enabling ? "Enabled" : "Disabled")
                    + QStringLiteral(" display optimized ") + QLatin1String(name)
                    + QLatin1Char('s'),
                {}, groupSource(barrel));
            return;
        }
    }
}

AssetNamingConvention BarrelPreferencesController::assetNamingConvention(
    const PreferencesBarrel& barrel) const
{
    const auto raw = integer(value(Key::assetNamingConvention, barrel));
    // A raw value that assetNamingConventionFromRaw rejects falls back to none.
    return (raw ? assetNamingConventionFromRaw(*raw) : std::nullopt)
        .value_or(AssetNamingConvention::none);
}

void BarrelPreferencesController::setAssetNamingConvention(
    AssetNamingConvention convention, const PreferencesBarrel& barrel)
{
    if (convention == assetNamingConvention(barrel))
        return;
    setValue(static_cast<int>(convention), Key::assetNamingConvention, barrel);
    post(assetNamingConventionDidChangeNotification, barrel);
    // Analytics names, looked up by the convention's integer value.
    static const char* const names[]
        = { "Automatic", "Camel case", "Snake case", "Kebab case", "Original" };
    Tracker::track(QStringLiteral("Selected asset naming convention"),
        { { QStringLiteral("Convention"), QLatin1String(names[static_cast<int>(convention)]) } },
        groupSource(barrel));
}

void BarrelPreferencesController::setAssetNamesByIdentifier(
    const QMap<QString, QString>& names, const PreferencesBarrel& barrel)
{
    const QVariantMap map = variantMap(names);
    const auto stored = dictionary(value(Key::assetNamesByIdentifier, barrel));
    // The stored map counts only if every value is a string; otherwise it compares as an empty
    // map. So a stored map with a non-string value is replaced unless the new map is empty. With
    // nothing stored, an empty input writes nothing.
    bool allStrings = stored.has_value();
    if (stored) {
        for (const QVariant& name : *stored)
            allStrings = allStrings && name.typeId() == QMetaType::QString;
    }
    if ((allStrings ? *stored : QVariantMap {}) == map)
        return;
    setValue(map, Key::assetNamesByIdentifier, barrel);
}

void BarrelPreferencesController::removeAssetName(
    const QString& displayName, const PreferencesBarrel& barrel)
{
    QVariantMap stored
        = dictionary(value(Key::assetNamesByIdentifier, barrel)).value_or(QVariantMap {});
    // The name is looked up as a key of the stored map. Nothing is written when the key is absent.
    if (stored.isEmpty() || !stored.contains(displayName))
        return;
    stored.remove(displayName);
    setValue(stored, Key::assetNamesByIdentifier, barrel);
}

std::optional<AssetFormat> BarrelPreferencesController::assetFormat(
    const QString& key, const PreferencesBarrel& barrel) const
{
    const auto raw = string(value(key, barrel));
    // Returns nullopt when nothing is stored or assetFormatFromRaw rejects the text.
    return raw ? assetFormatFromRaw(*raw) : std::nullopt;
}

void BarrelPreferencesController::setAssetFormat(
    AssetFormat format, const QString& key, const PreferencesBarrel& barrel)
{
    // An optional compares equal to a value only when it holds that value, so a missing format is
    // always written.
    if (assetFormat(key, barrel) == format)
        return;
    setValue(assetFormatRawValue(format), key, barrel);
}

std::optional<AssetFormat> BarrelPreferencesController::bitmapAssetFormat(
    const PreferencesBarrel& barrel) const
{
    return assetFormat(Key::bitmapAssetFormat, barrel);
}

void BarrelPreferencesController::setBitmapAssetFormat(
    AssetFormat format, const PreferencesBarrel& barrel)
{
    setAssetFormat(format, Key::bitmapAssetFormat, barrel);
}

std::optional<AssetFormat> BarrelPreferencesController::vectorAssetFormat(
    const PreferencesBarrel& barrel) const
{
    return assetFormat(Key::vectorAssetFormat, barrel);
}

void BarrelPreferencesController::setVectorAssetFormat(
    AssetFormat format, const PreferencesBarrel& barrel)
{
    setAssetFormat(format, Key::vectorAssetFormat, barrel);
}

QList<double> BarrelPreferencesController::bitmapDensityScales(
    const PreferencesBarrel& barrel) const
{
    // Checks the bitmap key, then the png key, then falls back to defaults for the barrel's
    // platform. For example, iOS with neither key stored yields 1, 2, 3.
    if (const auto scales = numberList(value(Key::bitmapDensityScales, barrel)))
        return *scales;
    if (const auto scales = numberList(value(Key::pngDensityScales, barrel)))
        return *scales;
    // A barrel with no platform and no stored scales has no scales.
    if (!barrel.platform)
        return {};
    switch (*barrel.platform) {
    case BarrelPlatform::android:
    case BarrelPlatform::base:
        return { 1.0, 1.5, 2.0, 3.0, 4.0 };
    case BarrelPlatform::iOS:
    case BarrelPlatform::web:
        return { 1.0, 2.0, 3.0 };
    case BarrelPlatform::macOS:
        return { 1.0, 2.0 };
    }
    return {};
}

void BarrelPreferencesController::toggleBitmapDensityScale(
    double scale, const PreferencesBarrel& barrel)
{
    // Toggles within the effective list, defaults included, so the first toggle also stores the
    // platform defaults. indexOf compares doubles exactly.
    QList<double> scales = bitmapDensityScales(barrel);
    const qsizetype index = scales.indexOf(scale);
    if (index >= 0) {
        // The last remaining scale can't be toggled off; the call returns without writing or
        // posting.
        if (scales.size() == 1)
            return;
        scales.removeAt(index);
    } else {
        scales.append(scale);
    }
    QVariantList stored;
    for (const double s : std::as_const(scales))
        stored << s;
    // Once written, the bitmap key takes precedence over the png key on later reads.
    setValue(stored, Key::bitmapDensityScales, barrel);
    post(bitmapDensityScalesDidChangeNotification, barrel);
}

QString BarrelPreferencesController::colorText(const Quendle::Color& color)
{
    try {
        const std::string json = Quendle::encodeJson(color);
        // The result is Latin-1 text of Base64 characters, which color decodes first.
        return QString::fromLatin1(QByteArray::fromStdString(json).toBase64());
    } catch (const Quendle::EncodingError&) {
        // A component that is not a finite number has no JSON form.
        return hexadecimalARGBString(color);
    }
}

std::shared_ptr<Quendle::Color> BarrelPreferencesController::color(const QString& colorText)
{
    // Text that isn't valid Base64, or that decodes to nothing, goes straight to hexadecimal
    // parsing.
    const auto decoded = QByteArray::fromBase64Encoding(
        colorText.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && !decoded.decoded.isEmpty()) {
        const QByteArray& json = decoded.decoded;
        try {
            return Quendle::decodeJson<std::shared_ptr<Quendle::Color>>(
                std::string_view(json.constData(), std::size_t(json.size())));
        } catch (const Quendle::DecodingError&) {
            // Not a colour's JSON: read as hexadecimal text below.
        }
    }
    // Callers treat a null result as unreadable and skip it or use their fallback.
    return makeColor(colorText.toStdString());
}

QStringList BarrelPreferencesController::processedColorTexts(const PreferencesBarrel& barrel) const
{
    QStringList texts;
    // Decoding and re-encoding drops unreadable entries and puts every entry in colorText's form,
    // so comparisons work on text.
    for (const auto& stored : processedColors(barrel))
        texts << colorText(*stored);
    return texts;
}

QList<std::shared_ptr<Quendle::Color>> BarrelPreferencesController::processedColors(
    const PreferencesBarrel& barrel) const
{
    QList<std::shared_ptr<Quendle::Color>> colors;
    for (const QString& text : stringList(Key::processedColors, barrel)) {
        if (auto decoded = color(text))
            colors << std::move(decoded);
    }
    return colors;
}

void BarrelPreferencesController::insertProcessedColors(
    const QList<std::shared_ptr<Quendle::Color>>& colors, const PreferencesBarrel& barrel)
{
    // Stored entries are normalised to their re-encoded text before comparing, so an entry
    // matches exactly when every encoded field matches.
    const QStringList stored = processedColorTexts(barrel);
    QStringList added;
    for (const auto& given : colors) {
        // Null colours are ignored.
        if (!given)
            continue;
        const QString text = colorText(*given);
        if (!stored.contains(text))
            added << text;
    }
    // The normalised list is written back whole, so unreadable entries vanish from storage on any
    // insert that adds something.
    if (!added.isEmpty())
        setValue(stored + added, Key::processedColors, barrel);
}

void BarrelPreferencesController::removeProcessedColors(
    const QList<std::shared_ptr<Quendle::Color>>& colors, const PreferencesBarrel& barrel)
{
    QStringList stored = processedColorTexts(barrel);
    const qsizetype before = stored.size();
    for (const auto& given : colors) {
        if (given)
            stored.removeAll(colorText(*given));
    }
    // A write happens only if something was removed. Unreadable entries are therefore dropped from
    // storage only on such a write.
    if (stored.size() != before)
        setValue(stored, Key::processedColors, barrel);
}

std::shared_ptr<const Quendle::Color> BarrelPreferencesController::storedColor(const QString& key,
    const PreferencesBarrel& barrel, std::shared_ptr<const Quendle::Color> fallback) const
{
    const auto text = PreferenceValues::string(value(key, barrel));
    // Returns the fallback when nothing is stored, the value isn't a string, or the text can't be
    // read as a colour.
    if (!text)
        return fallback;
    if (auto decoded = color(*text))
        return decoded;
    return fallback;
}

void BarrelPreferencesController::setStoredColor(const Quendle::Color& color, const QString& key,
    const PreferencesBarrel& barrel, std::shared_ptr<const Quendle::Color> fallback)
{
    // The fallback is dereferenced when nothing readable is stored, so it must not be null.
    // Setting a colour equal to the default when nothing is stored writes nothing.
    if (hasEqualComponents(color, *storedColor(key, barrel, std::move(fallback))))
        return;
    setValue(colorText(color), key, barrel);
}

std::shared_ptr<const Quendle::Color> BarrelPreferencesController::dotColor(
    const PreferencesBarrel& barrel) const
{
    // Falls back to the shared default when nothing readable is stored.
    return storedColor(Key::dotColor, barrel, defaultDotColor());
}

void BarrelPreferencesController::setDotColor(
    const Quendle::Color& color, const PreferencesBarrel& barrel)
{
    setStoredColor(color, Key::dotColor, barrel, defaultDotColor());
}

std::shared_ptr<const Quendle::Color> BarrelPreferencesController::flowShapeColor(
    const PreferencesBarrel& barrel) const
{
    // Falls back to the shared default when nothing readable is stored.
    return storedColor(Key::flowShapeColor, barrel, defaultFlowShapeColor());
}

void BarrelPreferencesController::setFlowShapeColor(
    const Quendle::Color& color, const PreferencesBarrel& barrel)
{
    setStoredColor(color, Key::flowShapeColor, barrel, defaultFlowShapeColor());
}

std::shared_ptr<const Quendle::Color> BarrelPreferencesController::defaultDotColor()
{
    // Static local, so every call returns the same object.
    static const auto color = makeDefaultColor(0.996078431372549, 0.8117647058823529, 0.2);
    return color;
}

std::shared_ptr<const Quendle::Color> BarrelPreferencesController::defaultFlowShapeColor()
{
    // Static local, so every call returns the same object.
    static const auto color
        = makeDefaultColor(0.3333333333333333, 0.30196078431372547, 0.33725490196078434);
    return color;
}

} // namespace Moxary
