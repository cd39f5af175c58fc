#pragma once

#include "Color.h"
#include "Component.h"
#include "Screen.h"
#include "TextStyle.h"

#include <string>
#include <vector>

namespace Quillet::mxr::models {

// The document printed by a dump: the chosen screens and components of the active XD document
// and its library's colours and text styles.
struct Dump
{
    std::string path;
    bool draft = false;
    std::vector<Screen> screens;
    std::vector<Component> components;
    std::vector<Color> colors;
    std::vector<TextStyle> textStyles;

    std::string toJson() const;

    bool operator==(const Dump&) const = default;
};

} // namespace Quillet::mxr::models
