/*
 * Reads each preference from the UserDefaults store as a JSON value and converts it to its type,
 * falling back to a fixed default when the value is missing or has the wrong type; writes go
 * straight back under the same key. A few private helpers share the conversions: boolean takes
 * only JSON booleans, integer takes only whole numbers within int range, intFlag reads flags kept
 * as 1 or 0, and strings reads arrays of strings. Some setters then post a notification on the
 * default center. Of these, the dock badge, local configuration and thumbnail clipping setters
 * post only when the stored reading really changed, while the others post on every call.
 */
#include "PreferencesController.h"

#include "UserDefaults.h"

#include <Moxary/Foundation/NotificationCenter.h>

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace Moxary {

namespace {

// Names arrive as C string literals and are read as Latin-1 to form the key the store is indexed
// by.
QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// The notification carries only its name, so observers learn that something changed and read the
// new value through the getters.
void post(const QString& name)
{
    NotificationCenter::defaultCenter().post(name);
}

// Keeps the first occurrence of each string in its original order, so {"a", "b", "a"} becomes
// {"a", "b"}.
QStringList uniqued(const QStringList& values)
{
    QStringList result;
    for (const QString& value : values) {
        if (!result.contains(value))
            result.append(value);
    }
    return result;
}

} // namespace

// A function-local static is built once, on the first call, and stays bound to the standard store
// for the rest of the process.
PreferencesController& PreferencesController::shared()
{
    static PreferencesController controller(UserDefaults::standard());
    return controller;
}

PreferencesController::PreferencesController(UserDefaults& defaults)
    : m_defaults(defaults)
{ }

// Only a stored JSON boolean counts; a number such as 1 or the string "true" gives the fallback.
bool PreferencesController::boolean(const char* name, bool fallback) const
{
    const QJsonValue value = m_defaults.value(key(name));
    return value.isBool() ? value.toBool() : fallback;
}

// Takes only JSON numbers that are whole and fit in int: 3.0 gives 3, while 2.5, 3e10, strings and
// booleans give nullopt. The range check is what keeps the static_cast below well defined.
std::optional<int> PreferencesController::integer(const char* name) const
{
    const QJsonValue value = m_defaults.value(key(name));
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || number < INT_MIN || number > INT_MAX)
        return std::nullopt;
    return static_cast<int>(number);
}

// Any positive integer reads as true and 0 or a negative one as false, so a stored 2 is on and -1
// is off. A missing or non-integer value gives the fallback.
bool PreferencesController::intFlag(const char* name, bool fallback) const
{
    const auto value = integer(name);
    return value ? *value > 0 : fallback;
}

// `current` is the getter's reading with its fallback included, so setting the default on an unset
// key writes nothing and the key stays missing.
bool PreferencesController::setIntFlag(const char* name, bool value, bool current)
{
    if (value == current)
        return false;
    m_defaults.setValue(key(name), value ? 1 : 0);
    return true;
}

// All or nothing: a value that is not an array, or an array with even one non-string element,
// gives an empty list rather than the strings that did parse.
QStringList PreferencesController::strings(const char* name) const
{
    const QJsonValue value = m_defaults.value(key(name));
    if (!value.isArray())
        return {};
    QStringList result;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString())
            return {};
        result.append(element.toString());
    }
    return result;
}

// Repeats are dropped before storing, so a list written here reads back through strings() without
// duplicates.
void PreferencesController::setStrings(const char* name, const QStringList& values)
{
    m_defaults.setValue(key(name), QJsonArray::fromStringList(uniqued(values)));
}

// Values outside 0 to 2, and values that are not integers, read as 0.
int PreferencesController::appearance() const
{
    const auto value = integer("Appearance");
    return value && *value >= 0 && *value <= 2 ? *value : 0;
}

bool PreferencesController::isDarkAppearance(int appearance, bool systemIsDark)
{
    switch (appearance) {
    case 1:
        return false;
    case 2:
        return true;
    // Any value other than 1 or 2, out-of-range ones included, follows the system.
    default:
        return systemIsDark;
    }
}

// Stores the value without checking its range and posts even when it is unchanged; appearance()
// maps a stored 7 back to 0.
void PreferencesController::setAppearance(int appearance)
{
    m_defaults.setValue(key("Appearance"), appearance);
    post(appearanceDidChange);
}

bool PreferencesController::useSystemTime() const
{
    return boolean("UseSystemTime", false);
}

bool PreferencesController::showDockBadge() const
{
    return intFlag("DockBadgePreference", true);
}

// Posts only when setIntFlag reports that it wrote, so repeating the current value is silent.
void PreferencesController::setShowDockBadge(bool show)
{
    if (setIntFlag("DockBadgePreference", show, showDockBadge()))
        post(showDockBadgeDidChange);
}

bool PreferencesController::useConnectedComponentsLocalConfiguration() const
{
    return boolean("UseConnectedComponentsLocalConfiguration", false);
}

// The comparison uses the reading with its false fallback, so turning the setting off while it is
// unset neither writes nor posts.
void PreferencesController::setUseConnectedComponentsLocalConfiguration(bool use)
{
    if (use == useConnectedComponentsLocalConfiguration())
        return;
    m_defaults.setValue(key("UseConnectedComponentsLocalConfiguration"), use);
    post(useConnectedComponentsLocalConfigurationDidChange);
}

// All or nothing like strings(): a single non-string entry empties the whole map.
QHash<QString, QString> PreferencesController::editorBundleIdentifiersByFileExtension() const
{
    const QJsonValue value = m_defaults.value(key("EditorBundleIdentifiersByFileExtension"));
    QHash<QString, QString> result;
    if (!value.isObject())
        return result;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return {};
        result.insert(it.key(), it.value().toString());
    }
    return result;
}

// Rewrites the whole map: a nullopt identifier removes the extension's entry. A stored map that
// fails to read comes back empty, so it is replaced by one holding only this change. No
// notification follows.
void PreferencesController::setEditorBundleIdentifier(
    const QString& fileExtension, const std::optional<QString>& identifier)
{
    auto editors = editorBundleIdentifiersByFileExtension();
    if (identifier)
        editors.insert(fileExtension, *identifier);
    else
        editors.remove(fileExtension);
    QJsonObject object;
    for (auto it = editors.cbegin(); it != editors.cend(); ++it)
        object.insert(it.key(), it.value());
    m_defaults.setValue(key("EditorBundleIdentifiersByFileExtension"), object);
}

// Each expansion gives a getter with a fixed fallback and a setter that writes on every call and
// posts nothing.
#define MOXARY_BOOL_PREFERENCE(getter, setter, name, fallback)                                     \
    bool PreferencesController::getter() const                                                     \
    {                                                                                              \
        return boolean(name, fallback);                                                            \
    }                                                                                              \
    void PreferencesController::setter(bool value)                                                 \
    {                                                                                              \
        m_defaults.setValue(key(name), value);                                                     \
    }

MOXARY_BOOL_PREFERENCE(installPhotoshopPluginAutomatically, setInstallPhotoshopPluginAutomatically,
    "InstallPhotoshopPluginAutomatically", true)
MOXARY_BOOL_PREFERENCE(sketchUseSymbolInstanceNames, setSketchUseSymbolInstanceNames,
    "SketchUseSymbolInstanceNames", false)
MOXARY_BOOL_PREFERENCE(sketchKeepGroupedLayerNames, setSketchKeepGroupedLayerNames,
    "SketchKeepGroupedLayerNames", true)
MOXARY_BOOL_PREFERENCE(sketchKeepGroupedSymbolNames, setSketchKeepGroupedSymbolNames,
    "SketchKeepGroupedSymbolNames", true)
MOXARY_BOOL_PREFERENCE(exportComponents, setExportComponents, "ExportComponents", true)
MOXARY_BOOL_PREFERENCE(updateColorNames, setUpdateColorNames, "UpdateColorNames", true)
MOXARY_BOOL_PREFERENCE(notificationsShowOnlyProjectsWithUpdates,
    setNotificationsShowOnlyProjectsWithUpdates, "NotificationsShowOnlyProjectsWithUpdates", true)
MOXARY_BOOL_PREFERENCE(openScreenConnectedComponentPanelAutomatically,
    setOpenScreenConnectedComponentPanelAutomatically,
    "OpenScreenConnectedComponentPanelAutomatically", true)
MOXARY_BOOL_PREFERENCE(showScreenConnectedComponentDetails, setShowScreenConnectedComponentDetails,
    "ShowScreenConnectedComponentDetails", true)
MOXARY_BOOL_PREFERENCE(flowTabClicked, setFlowTabClicked, "FlowTabClicked", false)

#undef MOXARY_BOOL_PREFERENCE

double PreferencesController::sketchJPGQuality() const
{
    // Any JSON number is returned as it is, with no range check; anything else gives 0.9.
    const QJsonValue value = m_defaults.value(key("SketchJPGQuality"));
    return value.isDouble() ? value.toDouble() : 0.9;
}

void PreferencesController::setSketchJPGQuality(double value)
{
    m_defaults.setValue(key("SketchJPGQuality"), value);
}

// Integers from 0 to 3 are kept; anything else reads as 0.
int PreferencesController::sketchImportSortingType() const
{
    const auto value = integer("SketchImportSortingType");
    return value && *value >= 0 && *value <= 3 ? *value : 0;
}

void PreferencesController::setSketchImportSortingType(int value)
{
    m_defaults.setValue(key("SketchImportSortingType"), value);
}

// A valid integer from 0 to 2 under the new key wins. Otherwise the older boolean key maps true to
// 1 and false to 0, and with neither key the result is 1.
int PreferencesController::screenExportUpdateLogic() const
{
    const auto value = integer("ScreenExportUpdateLogic");
    if (value && *value >= 0 && *value <= 2)
        return *value;
    // The older form of the setting.
    const QJsonValue older = m_defaults.value(key("UpdateScreens"));
    if (older.isBool())
        return older.toBool() ? 1 : 0;
    return 1;
}

void PreferencesController::setScreenExportUpdateLogic(int value)
{
    m_defaults.setValue(key("ScreenExportUpdateLogic"), value);
}

// A missing or invalid value reads as 2, unlike the screen logic's default of 1.
int PreferencesController::componentExportUpdateLogic() const
{
    const auto value = integer("ComponentExportUpdateLogic");
    return value && *value >= 0 && *value <= 2 ? *value : 2;
}

void PreferencesController::setComponentExportUpdateLogic(int value)
{
    m_defaults.setValue(key("ComponentExportUpdateLogic"), value);
}

QStringList PreferencesController::lastImportedBarrelIdentifiers() const
{
    return strings("LastImportedBarrelIdentifiers");
}

// The list is stored with its repeats dropped, and the notification is posted on every call.
void PreferencesController::setLastImportedBarrelIdentifiers(const QStringList& identifiers)
{
    setStrings("LastImportedBarrelIdentifiers", identifiers);
    post(lastImportedBarrelIdentifiersDidChange);
}

QStringList PreferencesController::recentProjectIdentifiers() const
{
    return strings("RecentProjectIdentifiers");
}
void PreferencesController::setRecentProjectIdentifiers(const QStringList& identifiers)
{
    setStrings("RecentProjectIdentifiers", identifiers);
}
QStringList PreferencesController::recentStyleguideIdentifiers() const
{
    return strings("RecentStyleguideIdentifiers");
}
void PreferencesController::setRecentStyleguideIdentifiers(const QStringList& identifiers)
{
    setStrings("RecentStyleguideIdentifiers", identifiers);
}

// One entry that is not a number empties the whole map; the cast cuts off any fractional
// milliseconds.
QHash<QString, QDateTime> PreferencesController::lastSeenVersionDateByScreenIdentifiers() const
{
    const QJsonValue value = m_defaults.value(key("LastSeenVersionDateByScreenIdentifiers"));
    QHash<QString, QDateTime> result;
    if (!value.isObject())
        return result;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Dates are stored as milliseconds since 1970, UTC.
        if (!it.value().isDouble())
            return {};
        result.insert(it.key(),
            QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(it.value().toDouble()), Qt::UTC));
    }
    return result;
}

// The whole stored map is replaced by this one, each date written as its milliseconds since 1970
// so that the reader can turn it back, and the notification is posted on every call.
void PreferencesController::setLastSeenVersionDateByScreenIdentifiers(
    const QHash<QString, QDateTime>& dates)
{
    QJsonObject object;
    for (auto it = dates.cbegin(); it != dates.cend(); ++it)
        object.insert(it.key(), static_cast<double>(it.value().toMSecsSinceEpoch()));
    m_defaults.setValue(key("LastSeenVersionDateByScreenIdentifiers"), object);
    post(lastSeenVersionDateByScreenIdentifiersDidChange);
}

// The grid stays hidden unless a boolean false is stored.
bool PreferencesController::screenGridHidden() const
{
    return boolean("ScreenGridHidden", true);
}

void PreferencesController::setScreenGridHidden(bool hidden)
{
    m_defaults.setValue(key("ScreenGridHidden"), hidden);
    post(screenGridHiddenDidChange);
}

bool PreferencesController::playDownloadSoundEffect() const
{
    return intFlag("PlayDownloadSoundEffectPreference", true);
}

// This flag is written without posting any notification, unlike the thumbnail clipping flag below.
void PreferencesController::setPlayDownloadSoundEffect(bool play)
{
    setIntFlag("PlayDownloadSoundEffectPreference", play, playDownloadSoundEffect());
}

bool PreferencesController::clipScreenThumbnails() const
{
    return intFlag("ClipScreenThumbnailsPreference", false);
}

void PreferencesController::setClipScreenThumbnails(bool clip)
{
    if (setIntFlag("ClipScreenThumbnailsPreference", clip, clipScreenThumbnails()))
        post(clipScreenThumbnailsDidChange);
}

QString PreferencesController::routeURLString() const
{
    const QJsonValue value = m_defaults.value(key("RouteURLString"));
    return value.isString() ? value.toString() : QString();
}

// An empty URI removes the key instead of storing an empty string. routeURLString() therefore
// reads back empty either way, and it also gives empty for a stored value that is not a string.
void PreferencesController::setRouteURLString(const QString& uri)
{
    if (uri.isEmpty())
        m_defaults.remove(key("RouteURLString"));
    else
        m_defaults.setValue(key("RouteURLString"), uri);
}

} // namespace Moxary
