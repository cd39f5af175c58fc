#pragma once

// The linked preferences a barrel inherits: `inheritedREMPreferences` in Barrel+InheritedValues.
#include "Barrel+InheritedValues.h"

#include <Quendle/REMPreferences.h>

#include <optional>

namespace Quendle {
class Barrel;
}

namespace Moxary {

class BarrelController;
class NotificationCenter;

// Sets the barrel's REM status, creating the default preferences (disabled, both flags off, font
// size 16) when it has none; "enabled" and "disabled" also set both flags. Posts the change and
// returns true unless the status was already that.
bool setREMStatus(Quendle::Barrel& barrel, Quendle::REMPreferences::Status status, NotificationCenter& center);

// Takes the given preferences (with `status` in place of theirs when given); with
// `derivingFlags`, "enabled" turns both flags on and "disabled" off. Returns false and changes
// nothing when the result equals the current preferences.
bool applyREMPreferences(Quendle::Barrel& barrel, const Quendle::REMPreferences& preferences,
    std::optional<Quendle::REMPreferences::Status> status, bool derivingFlags, NotificationCenter& center);

// A web barrel's REM preferences follow a styleguide link: linking turns anything but "enabled"
// into "linked"; unlinking turns "linked" back into the defaults. Other platforms keep theirs.
void followStyleguideLink(Quendle::Barrel& barrel, bool linked, NotificationCenter& center);

// Each returns false and changes nothing when the barrel has no preferences or the value is
// already that.
bool setREMFontSize(Quendle::Barrel& barrel, double fontSize, NotificationCenter& center);
bool setREMShouldUseForFontSizes(Quendle::Barrel& barrel, bool value, NotificationCenter& center);
bool setREMShouldUseForMeasurements(Quendle::Barrel& barrel, bool value, NotificationCenter& center);

// Equal statuses and flags, font sizes within 0.0001.
bool isSameREMPreferences(const Quendle::REMPreferences& a, const Quendle::REMPreferences& b);


} // namespace Moxary
