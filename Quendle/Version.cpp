#include "Version.h"

namespace Quendle {

std::string_view version()
{
    return QUENDLE_VERSION;
}

} // namespace Quendle
