/*
 * Decodes an Artboard record through the shared node decoding, with a callback for the members
 * beyond the common node ones. It builds a default artboard through the shared default-node
 * helper.
 */
#include "Artboard.h"

#include "Node.h"
#include "NodeDecoding.h"

namespace Quillet::xd::models {

namespace {
constexpr std::string_view keys[]
    = { "id", "bounds", "visualBounds", "viewportHeight", "name", "userNamed", "opacity", "visible",
          "selected", "markedForExport", "children", "styles", "layoutGrid" };
const json::RecordShape shape { "Artboard", keys };
} // namespace

Artboard Artboard::decode(json::Decoder& decoder)
{
    return decodeNodeRecord<Artboard>(decoder, shape, [&](Artboard& record, std::string_view key) {
        // The final else treats any key not matched above as "layoutGrid".
        if (key == "viewportHeight")
            record.viewportHeight = decoder.readNumber();
        else if (key == "children")
            record.children = json::readList<Node>(decoder, Node::decode);
        else if (key == "styles")
            record.styles = Styles::decode(decoder);
        else
            record.layoutGrid = LayoutGrid::decode(decoder);
    });
}

Artboard Artboard::makeDefault()
{
    return makeDefaultNode<Artboard>();
}

} // namespace Quillet::xd::models
