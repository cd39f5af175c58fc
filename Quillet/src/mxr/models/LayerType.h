#pragma once

#include <string_view>

namespace Quillet::mxr::models {

enum class LayerType {
    Text,
    Shape,
    Group,
};

// The text the application reads for each value.
constexpr std::string_view toString(LayerType value)
{
    switch (value) {
    case LayerType::Text:
        return "text";
    case LayerType::Shape:
        return "shape";
    case LayerType::Group:
        return "group";
    }
    return {};
}

} // namespace Quillet::mxr::models
