#pragma once

#include <string>
#include <string_view>

namespace Tarnwick {

// The identifier a style or swatch reference stands for: the text inside its first pair of square
// brackets ("lib[ABC]" → "ABC", "[]" → ""), else the whole text. Brackets must close on the same
// line.
std::string styleIdentifier(std::string_view identifier);

} // namespace Tarnwick
