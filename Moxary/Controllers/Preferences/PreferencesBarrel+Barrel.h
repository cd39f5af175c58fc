#pragma once

#include "PreferencesBarrel.h"

namespace Quendle {
class Barrel;
}

namespace Moxary {

// The preference stores' view of a loaded project or styleguide: its identifier, platform,
// workspace and the barrel itself as the object of change notifications.
PreferencesBarrel preferencesBarrel(const Quendle::Barrel& barrel);

} // namespace Moxary
