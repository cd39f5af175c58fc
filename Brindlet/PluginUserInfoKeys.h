#pragma once

#include <array>
#include <string_view>

// Header-only so that readers of saved documents can share the names without linking Brindlet.
namespace Brindlet::PluginUserInfoKeys {

// The identifier the plug-in is installed under; the host files the plug-in's layer user info
// under it.
inline constexpr std::string_view pluginIdentifier = "com.moxary.brindlet";

inline constexpr std::string_view componentIdentifier = "componentIdentifier";
inline constexpr std::string_view componentName = "componentName";
inline constexpr std::string_view libraryName = "libraryName";
inline constexpr std::string_view generatedIdentifier = "generatedIdentifier";
inline constexpr std::string_view exportIdentifier = "exportIdentifier";
inline constexpr std::string_view isEphemeral = "isEphemeral";
inline constexpr std::string_view isInteractive = "isInteractive";

inline constexpr std::array<std::string_view, 7> all = { componentIdentifier, componentName,
    libraryName, generatedIdentifier, exportIdentifier, isEphemeral, isInteractive };

} // namespace Brindlet::PluginUserInfoKeys
