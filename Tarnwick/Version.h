#pragma once

#include <string_view>

namespace Tarnwick {

// The library's version, as the build set it.
std::string_view version();

} // namespace Tarnwick
