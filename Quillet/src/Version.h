#pragma once

#include <string_view>

namespace Quillet {

// The tool's own version, printed by --version.
std::string_view version();

} // namespace Quillet
