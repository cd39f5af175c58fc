#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Quillet::mxr::models {

// The longest names the application takes for screens and components, in UTF-16 code units.
inline constexpr std::size_t nameLimit = 100;

// The longest start of `name` that fits in nameLimit UTF-16 code units. A character is never cut
// in half: one that would end past the limit is left out with everything after it.
std::string limitedName(std::string_view name);

} // namespace Quillet::mxr::models
