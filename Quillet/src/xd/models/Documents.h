/*
 * Declares the open-documents reply, an optional active document plus the document list, filled by
 * decode.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Quillet::json {
class Decoder;
}

namespace Quillet::xd::models {

// The reply to "list.open_documents".
struct Documents
{
    std::optional<std::string> activeDocument;
    std::vector<std::string> documents;

    static Documents decode(json::Decoder& decoder);
};

} // namespace Quillet::xd::models
