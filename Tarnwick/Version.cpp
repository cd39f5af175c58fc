/*
 * Returns the version string that the build supplies as TARNWICK_VERSION.
 */
#include "Version.h"

namespace Tarnwick {

std::string_view version()
{
    return TARNWICK_VERSION;
}

} // namespace Tarnwick
