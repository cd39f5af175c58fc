#pragma once

#include "Rect.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Brindlet {

// The host's layer classes that the plug-in tells apart. Groups, artboards, symbol masters and
// pages all hold layers; symbol masters are artboards too.
enum class LayerKind {
    Layer,
    Group,
    Artboard,
    SymbolMaster,
    SymbolInstance,
    Slice,
    Page,
};

// Host methods that not every host version or layer class answers; the plug-in asks before calling.
enum class HostMethod {
    FixGeometry,
    LegacyFixGeometry,
    SetHasClippingMask,
    DetachStylesAndReplaceWithGroup,
    DetachStylesAndReplaceWithGroupRecursively,
};

struct ExportFormat
{
    std::string fileFormat;
    double scale = 1;
    std::string name;

    bool operator==(const ExportFormat&) const = default;
};

struct FlowLink
{
    std::string destinationArtboardId;
    int animationType = 0;

    bool operator==(const FlowLink&) const = default;
};

struct Color
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    bool operator==(const Color&) const = default;
};

// One layer of an open host document. The host owns every layer for as long as the document is
// open, removed ones included, so plain pointers handed out stay valid until the document closes.
// The host dispatches messages dynamically, so group and symbol-instance messages live here too;
// callers check kind() first. Any call may throw when the host raises an exception.
class Layer
{
public:
    virtual ~Layer() = default;

    virtual LayerKind kind() const = 0;
    virtual bool respondsTo(HostMethod method) const = 0;

    virtual std::string objectId() const = 0;
    virtual std::string name() const = 0;
    virtual void setName(const std::string& name) = 0;
    virtual std::optional<Rect> frame() const = 0;
    virtual void setFrame(const Rect& frame) = 0;
    virtual void setConstrainProportions(bool constrain) = 0;
    virtual std::optional<Rect> absoluteRect() const = 0;
    virtual bool isVisible() const = 0;
    virtual bool hasClippingMask() const = 0;
    virtual void setHasClippingMask(bool hasClippingMask) = 0;
    virtual std::optional<FlowLink> flow() const = 0;
    virtual void setFlow(const std::optional<FlowLink>& flow) = 0;
    virtual std::vector<ExportFormat> exportFormats() const = 0;
    virtual void setExportFormats(const std::vector<ExportFormat>& formats) = 0;
    virtual void setExportLayerOptions(int options) = 0;
    virtual Layer* parentGroup() const = 0;
    virtual void removeFromParent() = 0;
    // A copy put beside this layer in its parent.
    virtual Layer* duplicate() = 0;
    virtual void moveToLayer(Layer& group, Layer* beforeLayer) = 0;

    // Groups, artboards, symbol masters and pages.
    virtual std::vector<Layer*> layers() const = 0;
    virtual Layer* layerAtIndex(std::size_t index) const = 0;
    virtual void insertLayer(Layer& layer, std::size_t index) = 0;
    virtual void fixGeometry(int options) = 0;
    virtual void legacyFixGeometry(int options) = 0;
    virtual void addLayers(const std::vector<Layer*>& layers) = 0;
    virtual void setBackgroundColor(const Color& color) = 0;

    // Symbol masters and instances.
    virtual std::string symbolId() const = 0;

    // Symbol instances.
    virtual Layer* symbolMaster() const = 0;
    virtual std::size_t overrideValueCount() const = 0;
    // Each replaces the instance in its parent by a plain group named like it, holding copies of
    // its master's layers in the master's order, and returns that group or null.
    virtual Layer* detachStylesAndReplaceWithGroup() = 0;
    virtual Layer* detachStylesAndReplaceWithGroupRecursively(bool recursively) = 0;
    virtual Layer* detachByReplacingWithGroup() = 0;
};

inline bool holdsLayers(LayerKind kind)
{
    return kind == LayerKind::Group || kind == LayerKind::Artboard
        || kind == LayerKind::SymbolMaster || kind == LayerKind::Page;
}

inline bool isArtboard(LayerKind kind)
{
    return kind == LayerKind::Artboard || kind == LayerKind::SymbolMaster;
}

// Replaces a symbol instance by a plain group with whichever detaching the host offers, the newest
// first; the last one every host answers.
inline Layer* detachReplacingWithGroup(Layer& instance)
{
    if (instance.respondsTo(HostMethod::DetachStylesAndReplaceWithGroup))
        return instance.detachStylesAndReplaceWithGroup();
    if (instance.respondsTo(HostMethod::DetachStylesAndReplaceWithGroupRecursively))
        return instance.detachStylesAndReplaceWithGroupRecursively(false);
    return instance.detachByReplacingWithGroup();
}

} // namespace Brindlet
