#pragma once

#include <optional>
#include <string>

namespace Quendle {
class Extension;
}

namespace Moxary {

// The username of the extension's first owner, which its page address is built from; none when
// that owner carries no username, even if a later owner does.
std::optional<std::string> ownerUsername(const Quendle::Extension& extension);

} // namespace Moxary
