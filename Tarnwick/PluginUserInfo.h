#pragma once

#include <Quendle/Identifier.h>

#include <optional>
#include <string>
#include <string_view>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

// The entries of a layer's "userInfo" that this system reads (Layer::PluginUserInfo): the marks
// that the Brindlet plug-in leaves on the layers it makes, and the symbol a group was detached
// from by another vendor's detaching plug-in.
struct PluginUserInfo
{
    struct Brindlet
    {
        std::optional<std::string> componentName;
        std::optional<Quendle::Identifier> componentIdentifier;
        std::optional<std::string> libraryName;
        std::optional<bool> isEphemeral;
        std::optional<bool> isInteractive;
        std::optional<std::string> exportIdentifier;
        std::optional<std::string> generatedIdentifier;

        static Brindlet decode(const Quendle::Decoder& decoder);
    };

    struct Anima
    {
        std::optional<std::string> detachedSymbolIdentifier; // "animaDetachedSymbolMasterID"

        static Anima decode(const Quendle::Decoder& decoder);
    };

    // Any "userInfo" key that begins with this one holds Brindlet's entry.
    static std::string_view brindletPluginIdentifier();
    // Matched exactly.
    static constexpr std::string_view animaPluginIdentifier = "com.animaapp.stc-sketch-plugin";

    std::optional<Brindlet> brindlet;
    std::optional<Anima> anima;

    static PluginUserInfo decode(const Quendle::Decoder& decoder);
};

} // namespace Tarnwick
