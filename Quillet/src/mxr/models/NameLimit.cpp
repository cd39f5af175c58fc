#include "NameLimit.h"

#include <algorithm>

namespace Quillet::mxr::models {

std::string limitedName(std::string_view name)
{
    std::size_t units = 0;
    std::size_t end = 0;
    while (end < name.size()) {
        const auto lead = static_cast<unsigned char>(name[end]);
        // Names arrive as valid UTF-8; four-byte sequences are the characters above U+FFFF.
        const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::size_t width = bytes == 4 ? 2 : 1;
        if (units + width > nameLimit)
            break;
        units += width;
        end += bytes;
    }
    return std::string(name.substr(0, std::min(end, name.size())));
}

} // namespace Quillet::mxr::models
