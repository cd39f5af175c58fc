#pragma once

#include <Tarnwick/Connection.h>
#include <Tarnwick/ExportFormat.h>
#include <Tarnwick/LayerKind.h>
#include <Tarnwick/LayerPath.h>
#include <Tarnwick/PluginUserInfo.h>
#include <Tarnwick/Rect.h>
#include <Tarnwick/ResizeConstraint.h>
#include <Tarnwick/Style.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {
class Decoder;
}

namespace Tarnwick {

// One layer of a page, immutable once decoded. Child layers are shared, never copied: a subtree
// may be held by its parent, the symbol index and a converter at once.
struct Layer
{
    using Kind = LayerKind;
    using Path = LayerPath;
    using PluginUserInfo = Tarnwick::PluginUserInfo;

    // One corner point of a shape.
    struct Vertex
    {
        double cornerRadius = 0;

        static Vertex decode(const Quendle::Decoder& decoder);
    };

    std::string identifier; // "do_objectID"
    std::string name;
    Rect frame;
    std::optional<Kind> kind; // absent when the class or its payload cannot be read
    std::vector<ExportFormat> exportFormats;
    bool isVisible = true;
    bool isFlippedHorizontal = false;
    bool isFlippedVertical = false;
    double rotation = 0;
    bool masks = false; // "hasClippingMask"
    bool breaksMask = false; // "shouldBreakMaskChain"
    std::optional<ResizeConstraint> resizeConstraint;
    std::optional<Connection> connection; // "flow"
    std::optional<std::string> sharedStyleIdentifier; // after the style-identifier rule
    std::optional<Style> style;
    // "userInfo"; shared because few layers carry one and it is large.
    std::shared_ptr<const PluginUserInfo> pluginUserInfo;
    std::optional<std::vector<Vertex>> points;

    // Raises DecodingError; a layer tree nested deeper than maxLayerNesting group levels raises
    // NestingTooDeepError.
    static Layer decode(const Quendle::Decoder& decoder);
    static std::shared_ptr<const Layer> decodeShared(const Quendle::Decoder& decoder);

    // Whether the layer shows bitmap content: a visible bitmap, or a visible layer with an enabled,
    // not fully transparent pattern or noise fill.
    bool hasBitmap() const;
};

} // namespace Tarnwick
