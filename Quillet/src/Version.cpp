/*
 * Returns the version text that the build supplies as QUILLET_VERSION.
 */
#include "Version.h"

namespace Quillet {

std::string_view version()
{
    return QUILLET_VERSION;
}

} // namespace Quillet
