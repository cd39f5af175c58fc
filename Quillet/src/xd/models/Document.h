#pragma once

#include "Artboard.h"
#include "Node.h"

#include <string>
#include <vector>

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xd::models {

// The active document as XD's local API describes it.
struct Document
{
    std::string version;
    std::vector<Artboard> artboards;
    // The top-level nodes outside any artboard.
    std::vector<Node> pasteboard;

    static Document decode(json::Decoder& decoder);
};

// The reply to "get.document".
struct DocumentResponse
{
    Document document;

    static DocumentResponse decode(json::Decoder& decoder);
};

} // namespace Quillet::xd::models
