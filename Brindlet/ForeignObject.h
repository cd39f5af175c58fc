#pragma once

#include <string>

namespace Brindlet {

class Layer;

// An object a document takes from a library; only foreign symbols matter to the plug-in.
class ForeignObject
{
public:
    virtual ~ForeignObject() = default;

    virtual bool isForeignSymbol() const = 0;
    virtual std::string sourceLibraryName() const = 0;
    // The local copy of the library's master, whose symbol identifier the document's instances use.
    virtual Layer* symbolMaster() const = 0;
};

} // namespace Brindlet
