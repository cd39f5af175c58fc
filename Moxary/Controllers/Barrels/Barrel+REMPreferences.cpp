/*
 * Edits a barrel's REM preferences and posts remPreferencesDidChange after each real change. Every
 * setter returns whether anything changed; a no-op returns false and posts nothing. setREMStatus
 * and applyREMPreferences create a missing record as disabled with a font size of 16, while the
 * single-value setters need an existing record. followStyleguideLink keeps the status of web
 * barrels in step with linking or unlinking a styleguide.
 */
#include "Barrel+REMPreferences.h"

#include "Barrel+Additions.h"
#include "BarrelController.h"
#include "BarrelNotification.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Barrel.h>

#include <cmath>
#include <unordered_set>

namespace Moxary {

namespace {

constexpr double defaultFontSize = 16;

std::shared_ptr<Quendle::REMPreferences> defaultPreferences()
{
    return std::make_shared<Quendle::REMPreferences>(
        Quendle::REMPreferences::Status::disabled, false, false, defaultFontSize);
}

void postChange(Quendle::Barrel& barrel, NotificationCenter& center)
{
    ModelChangeNotification::post(center, BarrelNotification::remPreferencesDidChange,
        QStringList { BarrelNotification::KeyPath::remPreferences }, &barrel);
}

} // namespace

bool setREMStatus(Quendle::Barrel& barrel, Quendle::REMPreferences::Status status, NotificationCenter& center)
{
    using Status = Quendle::REMPreferences::Status;
    // The same status again is no change and posts no notification.
    if (barrel.remPreferences && barrel.remPreferences->status() == status)
        return false;
    if (!barrel.remPreferences)
        barrel.remPreferences = defaultPreferences();
    barrel.remPreferences->setStatus(status);
    // Enabled or disabled also sets both use flags to match; linked leaves the flags as they were.
    if (status == Status::enabled || status == Status::disabled) {
        barrel.remPreferences->setShouldUseForFontSizes(status == Status::enabled);
        barrel.remPreferences->setShouldUseForMeasurements(status == Status::enabled);
    }
    postChange(barrel, center);
    return true;
}

bool applyREMPreferences(Quendle::Barrel& barrel, const Quendle::REMPreferences& preferences,
    std::optional<Quendle::REMPreferences::Status> status, bool derivingFlags, NotificationCenter& center)
{
    using Status = Quendle::REMPreferences::Status;
    Quendle::REMPreferences result = preferences;
    // An explicit `status` overrides the incoming one, and the flags are derived from the result
    // only when `derivingFlags` is set.
    if (status)
        result.setStatus(status);
    if (derivingFlags && (result.status() == Status::enabled || result.status() == Status::disabled)) {
        result.setShouldUseForFontSizes(result.status() == Status::enabled);
        result.setShouldUseForMeasurements(result.status() == Status::enabled);
    }
    // isSameREMPreferences ignores font size differences below 0.0001, so such an edit counts as
    // unchanged.
    if (barrel.remPreferences && isSameREMPreferences(*barrel.remPreferences, result))
        return false;
    // Changed in place, so that views holding the record see the new values.
    if (!barrel.remPreferences)
        barrel.remPreferences = defaultPreferences();
    *barrel.remPreferences = result;
    postChange(barrel, center);
    return true;
}

void followStyleguideLink(Quendle::Barrel& barrel, bool linked, NotificationCenter& center)
{
    using Status = Quendle::REMPreferences::Status;
    // Only web barrels take part.
    if (barrel.kind != Quendle::Barrel::Kind::web)
        return;
    const auto& rem = barrel.remPreferences;
    // Linking turns any status other than enabled into linked, so an enabled barrel keeps its own
    // settings. Unlinking resets a linked barrel to the defaults: disabled, both flags off, size
    // 16.
    if (linked && (!rem || rem->status() != Status::enabled))
        setREMStatus(barrel, Status::linked, center);
    else if (!linked && rem && rem->status() == Status::linked)
        applyREMPreferences(barrel, *defaultPreferences(), std::nullopt, false, center);
}

bool isSameREMPreferences(const Quendle::REMPreferences& a, const Quendle::REMPreferences& b)
{
    // Font sizes within 0.0001 of each other count as equal; everything else must match exactly.
    return a.status() == b.status() && a.shouldUseForFontSizes() == b.shouldUseForFontSizes()
        && a.shouldUseForMeasurements() == b.shouldUseForMeasurements()
        && std::abs(a.fontSize() - b.fontSize()) < 0.0001;
}

namespace {

template <class Value>
bool setREMValue(Quendle::Barrel& barrel, Value value, Value (Quendle::REMPreferences::*get)() const,
    void (Quendle::REMPreferences::*set)(Value), NotificationCenter& center)
{
    // Without a record this returns false instead of creating one; an equal value, compared
    // exactly, is a no-op.
    if (!barrel.remPreferences || (*barrel.remPreferences.*get)() == value)
        return false;
    (*barrel.remPreferences.*set)(value);
    postChange(barrel, center);
    return true;
}

} // namespace

bool setREMFontSize(Quendle::Barrel& barrel, double fontSize, NotificationCenter& center)
{
    return setREMValue(barrel, fontSize, &Quendle::REMPreferences::fontSize, &Quendle::REMPreferences::setFontSize, center);
}

bool setREMShouldUseForFontSizes(Quendle::Barrel& barrel, bool value, NotificationCenter& center)
{
    return setREMValue(barrel, value, &Quendle::REMPreferences::shouldUseForFontSizes,
        &Quendle::REMPreferences::setShouldUseForFontSizes, center);
}

bool setREMShouldUseForMeasurements(Quendle::Barrel& barrel, bool value, NotificationCenter& center)
{
    return setREMValue(barrel, value, &Quendle::REMPreferences::shouldUseForMeasurements,
        &Quendle::REMPreferences::setShouldUseForMeasurements, center);
}


} // namespace Moxary
