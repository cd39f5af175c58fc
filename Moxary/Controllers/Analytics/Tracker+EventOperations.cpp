/*
 * Builds the property maps for common analytics events and hands each one to Tracker::track with
 * the event's name and an optional group. Keys are the raw values of TrackerPropertyKey, and typed
 * values are turned into strings by TrackerValues' text(). Optional arguments that are absent are
 * left out of the map rather than sent as empty values.
 */
#include "Tracker+EventOperations.h"
#include "TrackerEvent.h"
#include "TrackerPropertyKey.h"

#include <QStringList>

namespace Moxary::TrackerEvents {

using namespace TrackerValues;

namespace {

// This is the one place where a property key enum becomes its raw string for the map.
void set(Tracker::Properties& properties, TrackerPropertyKey key, const QVariant& value)
{
    properties.insert(rawValue(key), value);
}

} // namespace

// The caller's extra properties arrive by value and gain the target and, when given, the source.
// isAppURI chooses the event: true sends copiedAppURI, false sends copiedWebLink.
void trackCopiedLink(bool isAppURI, CopiedLinkTarget target, std::optional<CopiedLinkSource> source,
    Tracker::Properties properties, const GroupSource& group)
{
    set(properties, TrackerPropertyKey::target, text(target));
    if (source)
        set(properties, TrackerPropertyKey::source, text(*source));
    Tracker::track(TrackerEvent(isAppURI ? TrackerEvent::Fixed::copiedAppURI
                                         : TrackerEvent::Fixed::copiedWebLink)
                       .name(),
        properties, group);
}

// The search term is sent as given, even when empty; the sort order only when known.
void trackSearchFilter(SearchFilterSource source, const QString& searchTerm, bool hasResult,
    const std::optional<QString>& sortedBy, const GroupSource& group)
{
    Tracker::Properties properties;
    set(properties, TrackerPropertyKey::source, text(source));
    set(properties, TrackerPropertyKey::searchTerm, searchTerm);
    set(properties, TrackerPropertyKey::hasResult, hasResult);
    if (sortedBy)
        set(properties, TrackerPropertyKey::sortedBy, *sortedBy);
    Tracker::track(
        TrackerEvent::name(TrackerEvent::Fixed::filteredBySearchTerm), properties, group);
}

// The layer identifier and both layout flags are always sent; the component and screen identifiers
// only when present.
void trackInspectedLayer(InspectedLayerSource source, bool hasAutoLayout, bool hasConstraints,
    const QString& layerIdentifier, const std::optional<QString>& componentIdentifier,
    const std::optional<QString>& screenIdentifier, const GroupSource& group)
{
    Tracker::Properties properties;
    set(properties, TrackerPropertyKey::source, text(source));
    set(properties, TrackerPropertyKey::hasAutoLayout, hasAutoLayout);
    set(properties, TrackerPropertyKey::hasConstraints, hasConstraints);
    set(properties, TrackerPropertyKey::layerIdentifier, layerIdentifier);
    if (componentIdentifier)
        set(properties, TrackerPropertyKey::componentIdentifier, *componentIdentifier);
    if (screenIdentifier)
        set(properties, TrackerPropertyKey::screenIdentifier, *screenIdentifier);
    Tracker::track(TrackerEvent::name(TrackerEvent::Fixed::inspectedLayer), properties, group);
}

// All four details are optional, so an event with none of them carries only its source.
void trackDownloadedAsset(DownloadedAssetSource source, const std::optional<QString>& format,
    std::optional<qint64> count, std::optional<bool> isAutoExported,
    std::optional<bool> hasAutoExported, const GroupSource& group)
{
    Tracker::Properties properties;
    set(properties, TrackerPropertyKey::source, text(source));
    if (format)
        set(properties, TrackerPropertyKey::format, *format);
    if (count)
        set(properties, TrackerPropertyKey::count, *count);
    if (isAutoExported)
        set(properties, TrackerPropertyKey::isAutoExported, *isAutoExported);
    if (hasAutoExported)
        set(properties, TrackerPropertyKey::hasAutoExported, *hasAutoExported);
    Tracker::track(TrackerEvent::name(TrackerEvent::Fixed::downloadedAsset), properties, group);
}

// Tracked with no group. The project goes in as a one-element list; turnedOff true reads
// "disabled", and the source reads "Dashboard Sidebar" or "Toast Message".
void trackProjectNotificationSetting(
    const QString& projectIdentifier, bool turnedOff, bool fromDashboardSidebar)
{
    Tracker::Properties properties;
    set(properties, TrackerPropertyKey::settingsName, QStringLiteral("Project Notifications"));
    set(properties, TrackerPropertyKey::projects, QStringList { projectIdentifier });
    set(properties, TrackerPropertyKey::toggleStatus,
        turnedOff ? QStringLiteral("disabled") : QStringLiteral("enabled"));
    set(properties, TrackerPropertyKey::source,
        fromDashboardSidebar ? QStringLiteral("Dashboard Sidebar")
                             : QStringLiteral("Toast Message"));
    Tracker::track(TrackerEvent::name(TrackerEvent::Fixed::changedNotificationSetting), properties);
}

// A single property, so the map is written inline.
void trackVisitedApp(VisitedAppLocation location, const GroupSource& group)
{
    Tracker::track(TrackerEvent::name(TrackerEvent::Fixed::visitedApp),
        { { rawValue(TrackerPropertyKey::location), text(location) } }, group);
}

// from is the only property.
void trackClickedUsedInScreen(UsedInScreenSource from, const GroupSource& group)
{
    Tracker::track(TrackerEvent::name(TrackerEvent::Fixed::clickedUsedInScreen),
        { { rawValue(TrackerPropertyKey::from), text(from) } }, group);
}

// The source is always sent; from only when known.
void trackFailedExport(
    FailedExportSource source, const std::optional<QString>& from, const GroupSource& group)
{
    Tracker::Properties properties;
    set(properties, TrackerPropertyKey::source, text(source));
    if (from)
        set(properties, TrackerPropertyKey::from, *from);
    Tracker::track(TrackerEvent::name(TrackerEvent::Fixed::failedToExport), properties, group);
}

void trackChangedDescription(DescriptionTarget target, const GroupSource& group)
{
    Tracker::track(TrackerEvent::name(TrackerEvent::Fixed::changedDescription),
        { { rawValue(TrackerPropertyKey::target), text(target) } }, group);
}

// With no source the event is sent with an empty property map.
void trackShowedInvitePopUp(std::optional<InvitePopUpSource> source, const GroupSource& group)
{
    Tracker::Properties properties;
    if (source)
        set(properties, TrackerPropertyKey::source, text(*source));
    Tracker::track(
        TrackerEvent::name(TrackerEvent::Fixed::showedInviteUserPopUp), properties, group);
}

} // namespace Moxary::TrackerEvents
