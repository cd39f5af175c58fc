#pragma once

#include "Export.h"

#include <string_view>

namespace Brindlet {

// The plug-in library's version, as the build set it.
BRINDLET_EXPORT std::string_view version();

} // namespace Brindlet
