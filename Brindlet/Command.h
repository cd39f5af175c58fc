#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace Brindlet {

class Host;
class Layer;

// A value kept in a layer's user info; monostate stores no value.
using UserInfoValue = std::variant<std::monostate, bool, std::string>;

// The running plug-in command: the plug-in's way into the host.
class Command
{
public:
    virtual ~Command() = default;

    virtual Host& host() = 0;
    // Keeps the value in the layer's user info under the plug-in's identifier; the host saves it
    // with the document.
    virtual void setValue(const UserInfoValue& value, std::string_view key, Layer& layer) = 0;
};

} // namespace Brindlet
