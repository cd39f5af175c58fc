#pragma once

#include <string>

namespace Quillet::xd::models {

// The "get.document" request; "get.interactions" has the same two members.
struct DocumentRequest
{
    std::string request = "get.document";
    std::string document;

    static DocumentRequest make(std::string document);
    std::string toJson() const;
};

} // namespace Quillet::xd::models
