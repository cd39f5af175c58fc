#pragma once

#include <string_view>

namespace Quendle {

// The library's version, as the build set it.
std::string_view version();

} // namespace Quendle
