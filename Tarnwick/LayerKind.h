#pragma once

#include <Tarnwick/ArtboardProperties.h>
#include <Tarnwick/LayerPath.h>
#include <Tarnwick/TextStyle.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

struct Layer;

// The class-dependent part of a layer (Layer::Kind), read from its "_class" and the class's keys.
struct LayerKind
{
    enum class TextBehavior {
        autoWidth = 0, // "auto"
        widthFixed = 1,
        fixed = 2,
    };

    // "rectangle", "oval", "star", "polygon", "triangle", "shapePath"
    struct Shape
    {
        LayerPath path;
    };
    struct ShapeGroup
    {
        std::vector<LayerPath> paths;
    };
    struct Text
    {
        std::string content;
        TextBehavior behavior = TextBehavior::autoWidth;
        std::vector<TextStyle> textStyles; // one per run, ranges in UTF-16 code units
    };
    struct Slice
    {
        bool exportsGroupOnly = false;
    };
    // "symbolMaster". The properties are large and few layers have them, so they are held
    // apart: a layer record stays small for the many layers that are not containers of a page.
    struct Symbol
    {
        std::string identifier; // "symbolID"
        std::shared_ptr<const ArtboardProperties> properties; // never null
    };
    struct Group
    {
        std::vector<std::shared_ptr<const Layer>> layers;
    };
    struct Artboard
    {
        std::shared_ptr<const ArtboardProperties> properties; // never null
    };
    struct Bitmap
    {
    };
    // "MSImmutableHotspotLayer", "hotspot"
    struct Hotspot
    {
    };

    std::variant<Shape, ShapeGroup, Text, Slice, Symbol, Group, Artboard, Bitmap, Hotspot> value;

    // Raises DecodingError for a symbol instance ("Detecting unexpected symbol instance"), an
    // unknown class ("Decoding layer class failed with value “…”") or a malformed class payload.
    static LayerKind decode(const Quendle::Decoder& layerObject);

    // The kind, or nullopt for any failure. Symbol instances and unknown classes are common in real
    // documents, so they are recognised up front rather than raised and dropped.
    static std::optional<LayerKind> decodeIfKnown(const Quendle::Decoder& layerObject);

    template <class T> const T* get() const { return std::get_if<T>(&value); }
    template <class T> bool is() const { return std::holds_alternative<T>(value); }
    // The child layers of a group, an artboard or a symbol master; null for other kinds.
    const std::vector<std::shared_ptr<const Layer>>* childLayers() const;
};

std::optional<LayerKind::TextBehavior> textBehaviorFromRawValue(long long rawValue);

} // namespace Tarnwick
