/*
 * Decodes the JSON of a graphic-content archive member into the model structs, and lists the nodes
 * of a decoded tree that have content. Each decode reads one record with json::readRecord, which
 * passes the index of each recognised key to a switch. Nested values call the inner type's decode,
 * so GraphicContent recurses through GraphicNode, NodeContent, Metadata and Ux. After reading,
 * json::requireFields checks which keys had to appear. containerNodes returns pointers into a
 * decoded tree, so that tree must stay alive and unchanged while the list is used.
 */
#include "GraphicContent.h"

#include <Quillet/src/json/Decoder.h>

namespace Quillet::xdfile::models {

namespace {

// A key's position in its array is the field index that readRecord hands to the switch cases
// below. It is also the bit that requireFields tests, so reordering a key list changes which case
// handles each key.
constexpr std::string_view contentKeys[] = { "version", "children", "resources" };
const json::RecordShape contentShape { "GraphicContent", contentKeys };
constexpr std::string_view nodeContentKeys[] = { "children" };
const json::RecordShape nodeContentShape { "NodeContent", nodeContentKeys };
constexpr std::string_view nodeKeys[] = { "id", "name", "type", "meta", "content" };
// Both aliases map to index 4. A node's children written under "artboard" or "group" therefore
// reach the same case as "content".
constexpr json::RecordShape::Alias nodeAliases[] = { { "artboard", 4 }, { "group", 4 } };
const json::RecordShape nodeShape { "GraphicNode", nodeKeys, nodeAliases };
constexpr std::string_view metadataKeys[] = { "ux" };
const json::RecordShape metadataShape { "Metadata", metadataKeys };
constexpr std::string_view uxKeys[]
    = { "hasCustomName", "symbolId", "isMaster", "symbols", "documentLibrary" };
const json::RecordShape uxShape { "Ux", uxKeys };
constexpr std::string_view resourcesKeys[] = { "meta" };
const json::RecordShape resourcesShape { "Resources", resourcesKeys };

// Shared by every place that reads a node list. It is also passed to readOptional as the reader of
// the optional symbols list.
std::vector<GraphicNode> readNodes(json::Decoder& decoder)
{
    return json::readList<GraphicNode>(decoder, GraphicNode::decode);
}

// Post-order walk: children are appended before their parent. For a group G whose content holds a
// leaf R and a group H with empty children, the result is [H, G]. A node without content is
// skipped, and it has nothing below it, since children live only in content.
void collectContainers(const GraphicNode& node, std::vector<const GraphicNode*>& result)
{
    // The depth of a decoded tree is bounded by the reader's nesting budget.
    if (!node.content)
        return;
    for (const GraphicNode& child : node.content->children)
        collectContainers(child, result);
    result.push_back(&node);
}

} // namespace

// Only the two known words get their own kinds; any other text is kept in `other`. For Group and
// Artboard, `other` stays empty, so the defaulted == compares only the kind for them.
NodeType NodeType::decode(json::Decoder& decoder)
{
    NodeType type;
    std::string text = decoder.readString();
    if (text == "group") {
        type.kind = Kind::Group;
    } else if (text == "artboard") {
        type.kind = Kind::Artboard;
    } else {
        type.kind = Kind::Other;
        type.other = std::move(text);
    }
    return type;
}

NodeContent NodeContent::decode(json::Decoder& decoder)
{
    NodeContent content;
    // The shape has one key, so the callback ignores the index. allFields(1) then requires
    // "children" to have appeared.
    const auto seen = json::readRecord(
        decoder, nodeContentShape, [&](std::size_t) { content.children = readNodes(decoder); });
    json::requireFields(nodeContentShape, seen, json::allFields(1));
    return content;
}

Ux Ux::decode(json::Decoder& decoder)
{
    Ux ux;
    // No requireFields follows, so every Ux key is optional. An absent key leaves a false flag or
    // an empty optional.
    json::readRecord(decoder, uxShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            ux.hasCustomName = decoder.readBoolean();
            break;
        case 1:
            ux.symbolId = json::readOptional<std::string>(
                decoder, [](json::Decoder& d) { return d.readString(); });
            break;
        case 2:
            ux.isMaster = decoder.readBoolean();
            break;
        case 3:
            ux.symbols = json::readOptional<std::vector<GraphicNode>>(decoder, readNodes);
            break;
        case 4:
            ux.documentLibrary
                = json::readOptional<DocumentLibrary>(decoder, DocumentLibrary::decode);
            break;
        }
    });
    return ux;
}

Metadata Metadata::decode(json::Decoder& decoder)
{
    Metadata metadata;
    const auto seen = json::readRecord(
        decoder, metadataShape, [&](std::size_t) { metadata.ux = Ux::decode(decoder); });
    // Unlike Ux, Metadata requires its single key, "ux".
    json::requireFields(metadataShape, seen, json::allFields(1));
    return metadata;
}

GraphicNode GraphicNode::decode(json::Decoder& decoder)
{
    GraphicNode node;
    // Nothing is required here. A node without "id" keeps an empty id, and one without "type"
    // keeps the Group kind that NodeType defaults to.
    json::readRecord(decoder, nodeShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            node.id = decoder.readString();
            break;
        case 1:
            node.name = json::readOptional<std::string>(
                decoder, [](json::Decoder& d) { return d.readString(); });
            break;
        case 2:
            node.type = NodeType::decode(decoder);
            break;
        case 3:
            node.meta = json::readOptional<Metadata>(decoder, Metadata::decode);
            break;
        case 4:
            node.content = json::readOptional<NodeContent>(decoder, NodeContent::decode);
            break;
        }
    });
    return node;
}

Resources Resources::decode(json::Decoder& decoder)
{
    Resources resources;
    json::readRecord(decoder, resourcesShape, [&](std::size_t) {
        resources.meta = json::readOptional<Metadata>(decoder, Metadata::decode);
    });
    return resources;
}

GraphicContent GraphicContent::decode(json::Decoder& decoder)
{
    GraphicContent content;
    const auto seen = json::readRecord(decoder, contentShape, [&](std::size_t field) {
        switch (field) {
        case 0:
            content.version = decoder.readString();
            break;
        case 1:
            content.children = readNodes(decoder);
            break;
        case 2:
            content.resources = json::readOptional<Resources>(decoder, Resources::decode);
            break;
        }
    });
    // "version" and "children" must appear; "resources" may be left out.
    json::requireFields(contentShape, seen, json::fieldBit(0) | json::fieldBit(1));
    return content;
}

std::vector<const GraphicNode*> containerNodes(const std::vector<GraphicNode>& nodes)
{
    std::vector<const GraphicNode*> result;
    // Top-level nodes are walked in order, so all containers of the first tree come before those
    // of the second.
    for (const GraphicNode& node : nodes)
        collectContainers(node, result);
    return result;
}

std::vector<const GraphicNode*> containerNodes(const GraphicNode& node)
{
    std::vector<const GraphicNode*> result;
    collectContainers(node, result);
    return result;
}

} // namespace Quillet::xdfile::models
