#pragma once

#include <string>
#include <vector>

namespace Brindlet {

class ForeignObject;
class Layer;

class DocumentData
{
public:
    virtual ~DocumentData() = default;

    virtual std::vector<ForeignObject*> allForeignObjects() const = 0;
    // Null when the document has no artboard or symbol master with that identifier.
    virtual Layer* artboardWithId(const std::string& objectId) const = 0;
    // Null when the document has no layer with that identifier.
    virtual Layer* layerWithId(const std::string& objectId) const = 0;
};

} // namespace Brindlet
