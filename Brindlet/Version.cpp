/*
 * Returns the version text that the build defines as BRINDLET_VERSION.
 */
#include "Version.h"

namespace Brindlet {

std::string_view version()
{
    return BRINDLET_VERSION;
}

} // namespace Brindlet
