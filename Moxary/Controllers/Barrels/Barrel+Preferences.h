#pragma once

#include <Moxary/Controllers/Preferences/PreferencesBarrel.h>

namespace Quendle {
class Barrel;
}

namespace Moxary {

// How the local preference stores name a project or styleguide.
PreferencesBarrel preferencesBarrel(const Quendle::Barrel& barrel);

} // namespace Moxary
