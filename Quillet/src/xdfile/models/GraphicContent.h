#pragma once

#include "DocumentLibrary.h"

#include <optional>
#include <string>
#include <vector>

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xdfile::models {

struct GraphicNode;

// "group", "artboard", or any other text, kept as it is.
struct NodeType
{
    enum class Kind { Group, Artboard, Other };
    Kind kind = Kind::Group;
    std::string other;

    static NodeType decode(json::Decoder& decoder);
    friend bool operator==(const NodeType&, const NodeType&) = default;
};

struct NodeContent
{
    std::vector<GraphicNode> children;

    static NodeContent decode(json::Decoder& decoder);
};

struct Ux
{
    bool hasCustomName = false;
    std::optional<std::string> symbolId;
    bool isMaster = false;
    std::optional<std::vector<GraphicNode>> symbols;
    std::optional<DocumentLibrary> documentLibrary;

    static Ux decode(json::Decoder& decoder);
};

struct Metadata
{
    Ux ux;

    static Metadata decode(json::Decoder& decoder);
};

// A node of the archive's graphic content. Its children sit under "content", "artboard" or
// "group", whatever its type says.
struct GraphicNode
{
    std::string id;
    std::optional<std::string> name;
    NodeType type;
    std::optional<Metadata> meta;
    std::optional<NodeContent> content;

    static GraphicNode decode(json::Decoder& decoder);
};

struct Resources
{
    std::optional<Metadata> meta;

    static Resources decode(json::Decoder& decoder);
};

// The whole text of a graphic-content member of the archive.
struct GraphicContent
{
    std::string version;
    std::vector<GraphicNode> children;
    std::optional<Resources> resources;

    static GraphicContent decode(json::Decoder& decoder);
};

// The nodes of `nodes` that have content, each after everything below it; leaves never appear.
std::vector<const GraphicNode*> containerNodes(const std::vector<GraphicNode>& nodes);
// The same walk from one node: its container descendants, then the node itself when it has
// content.
std::vector<const GraphicNode*> containerNodes(const GraphicNode& node);

} // namespace Quillet::xdfile::models
