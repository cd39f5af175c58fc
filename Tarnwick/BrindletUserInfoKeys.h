#pragma once

#include <array>
#include <string_view>

// The names under which the Brindlet plug-in keeps its marks in a layer's "userInfo". The plug-in
// writes them; the document reader only reads them, so they are spelled here once for this side.
namespace Tarnwick::BrindletUserInfoKeys {

// A "userInfo" key that begins with this identifier holds the plug-in's entry.
inline constexpr std::string_view brindletPluginIdentifier = "com.moxary.brindlet";

inline constexpr std::string_view componentName = "componentName";
inline constexpr std::string_view componentIdentifier = "componentIdentifier";
inline constexpr std::string_view libraryName = "libraryName";
inline constexpr std::string_view isEphemeral = "isEphemeral";
inline constexpr std::string_view isInteractive = "isInteractive";
inline constexpr std::string_view exportIdentifier = "exportIdentifier";
inline constexpr std::string_view generatedIdentifier = "generatedIdentifier";

inline constexpr std::array<std::string_view, 7> all = { componentName, componentIdentifier,
    libraryName, isEphemeral, isInteractive, exportIdentifier, generatedIdentifier };

} // namespace Tarnwick::BrindletUserInfoKeys
